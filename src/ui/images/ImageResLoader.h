#pragma once

#include "ui/images/ImageLoaderBase.h"

namespace Quel::UI {

/// Shows a built-in resource named `path`: a sprite of that name, else a texture.
class ImageResLoader : public ImageLoaderBase {
public:
    ~ImageResLoader() override;

    bool async = true; ///< Load in the background; otherwise at once.

    Routine doE() override;

    static void reflect(engine::Type<ImageResLoader>& type);

protected:
    /// Resources are unloaded; a sprite made here for an image is destroyed.
    void releaseSprite(engine::Sprite* sprite) override;
    void releaseTexture(engine::Texture2D* texture) override;
};

} // namespace Quel::UI
