#pragma once

#include "ui/images/ImageLoaderBase.h"

namespace engine {
class Button;
class Component;
} // namespace engine

namespace Quel::UI {

/// Shows the first texture of an asset bundle, loaded through the `AssetBundleManager` by URL or
/// file path; the bundle is let go once the texture is taken.
class ImageABDownloader : public ImageLoaderBase {
public:
    ~ImageABDownloader() override;

    /// A button on this object that loads again once, then goes.
    engine::Button* initClick2Redownload();

    /// The bundle load on its own: leaves the bundle's first texture in `texture` (none when it has
    /// none) and ends a frame later. `texture` must outlive the routine.
    static Routine _doE(std::string path, Ref<engine::Component> context, Ref<engine::Texture2D>& texture);

    Routine doE() override;

    static void reflect(engine::Type<ImageABDownloader>& type);

protected:
    /// A bundle's texture stays loaded as a resource once its bundle is let go: it is unloaded.
    void releaseTexture(engine::Texture2D* texture) override;
};

} // namespace Quel::UI
