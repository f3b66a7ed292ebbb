#pragma once

#include "ui/images/ImageLoaderBase.h"

namespace Quel::UI {

/// Shows a PNG or JPG file read from `path`.
class ImageFileLoader : public ImageLoaderBase {
public:
    Routine doE() override;

    static void reflect(engine::Type<ImageFileLoader>& type);
};

} // namespace Quel::UI
