/*
 * Reads a picture file, decodes it and shows it through the base's `setTexture`, with a frame's
 * wait before the read and another before the display. A failure is logged and ends the load with
 * the old picture already released.
 */
#include "ui/images/ImageFileLoader.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Type.h"
#include "engine/platform/Files.h"
#include "engine/render/Texture2D.h"
#include "ui/images/ImageDownloader.h"

#include <optional>
#include <vector>

REGISTER_TYPE(Quel::UI::ImageFileLoader);

namespace Quel::UI {

void ImageFileLoader::reflect(engine::Type<ImageFileLoader>& type)
{
    type.base<ImageLoaderBase>();
}

engine::Routine ImageFileLoader::doE()
{
    destroyTexture();
    co_await engine::nextFrame();
    // A file is bounded like a download.
    std::optional<std::vector<uint8_t>> bytes = engine::files::readBytesCapped(path, ImageDownloader::maxBytes);
    if (!bytes) {
        engine::Log::exception("the picture cannot be read  path=" + path, this);
        co_return;
    }
    PendingTexture decoded;
    decoded.texture = new engine::Texture2D(1, 1);
    if (!decoded.texture->loadImage(*bytes)) {
        engine::Log::exception("the picture cannot be decoded  path=" + path, this);
        co_return;
    }
    co_await engine::nextFrame();
    engine::Texture2D* texture = decoded.texture.get();
    // The raw pointer is taken first, then the guard is cleared, so that `setTexture` is left as
    // the only owner.
    decoded.texture = nullptr;
    setTexture(texture);
}

} // namespace Quel::UI
