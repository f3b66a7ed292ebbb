/*
 * Gets a picture from the disk cache or by a web request, decodes it and shows it. `doE` releases
 * the old picture, awaits the static `_doE` and passes the result to `setTexture`. `_doE` picks
 * the source, decodes the bytes, and writes them to the cache only once they have proved to be a
 * picture. An empty cache path means "no caching" throughout, and the helpers for the path, the
 * existence check and the cleanup share one folder.
 */
#include "ui/images/ImageDownloader.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Type.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/Folders.h"
#include "engine/platform/WebRequest.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "foundation/helpers/EntityEx.h"
#include "ui/images/ImageCacheName.h"
#include "ui/panels/MiniLoading.h"

#include <optional>
#include <vector>

REGISTER_TYPE(Quel::UI::ImageDownloader);

namespace Quel::UI {

void ImageDownloader::reflect(engine::Type<ImageDownloader>& type)
{
    type.base<ImageLoaderBase>()
        .field("caching", &ImageDownloader::caching)
        .property("cachingPath", &ImageDownloader::cachingPath)
        .property("isDownloaded", &ImageDownloader::isDownloaded)
        .method("getCachingPath", &ImageDownloader::getCachingPath)
        .method("_isDownloaded", &ImageDownloader::_isDownloaded)
        .method("initClick2Redownload", &ImageDownloader::initClick2Redownload)
        .method("openCachingFolder", &ImageDownloader::openCachingFolder)
        .method("clearCaching", &ImageDownloader::clearCaching);
}

std::string ImageDownloader::cachingFolder()
{
    return engine::Folders::persistentDataPath() + "/image_caching/";
}

std::string ImageDownloader::getCachingPath(const std::string& path)
{
    const std::string name = cacheFileName(path);
    return name.empty() ? std::string() : cachingFolder() + name;
}

bool ImageDownloader::_isDownloaded(const std::string& cachingPath)
{
    return !cachingPath.empty() && engine::files::exists(cachingPath);
}

engine::Routine ImageDownloader::_doE(std::string path, bool caching, Ref<engine::Component> context,
                                      Ref<engine::Texture2D>& texture)
{
    texture = nullptr;
    // With caching off the path stays empty, `_isDownloaded` answers false and the download branch
    // runs.
    const std::string cachePath = caching ? getCachingPath(path) : std::string();
    if (caching && cachePath.empty()) {
        engine::Log::warning("no cache file for this path, loaded without caching  path=" + path, context.get());
    }
    const bool cached = _isDownloaded(cachePath);
    // Refers to one of two strings in the routine's frame, so it stays valid across the waits. It
    // is the path shown as busy and named in the errors.
    const std::string& requestPath = cached ? cachePath : path;
    MiniLoading::Using busy(requestPath, false);

    std::vector<uint8_t> bytes;
    if (cached) {
        // The cap is the same as for a download, by default 32 << 20 = 33554432 bytes. A read that
        // yields nothing leaves `bytes` empty, which the decode check below handles like a broken
        // picture.
        std::optional<std::vector<uint8_t>> read = engine::files::readBytesCapped(cachePath, maxBytes);
        if (read) {
            bytes = std::move(*read);
        }
    } else {
        engine::WebRequest request = engine::WebRequest::get(path, timeoutSeconds, maxBytes);
        while (!request.isDone()) {
            co_await engine::nextFrame();
        }
        if (request.result() != engine::WebRequest::Result::Done) {
            engine::Log::error("www.error=" + request.error() + "\npath=" + requestPath, context.get());
            co_return;
        }
        bytes = request.bytes();
    }

    // Owns the new texture until the hand-over at the end; a failed decode or a stopped routine
    // destroys it.
    PendingTexture decoded;
    decoded.texture = new engine::Texture2D(1, 1);
    if (bytes.empty() || !decoded.texture->loadImage(bytes)) {
        engine::Log::error("texture == null  path=" + requestPath, context.get());
        if (cached) {
            // A cached file that is no picture would fail every later load of this path.
            engine::files::remove(cachePath);
            engine::Log::warning("removed a cached file that is no picture  path=" + cachePath, context.get());
        }
        co_return;
    }

    // Asked again because another load of the same path may have written the file while this one
    // waited. A picture that came from the cache is not written back either.
    if (caching && !cachePath.empty() && !_isDownloaded(cachePath)) {
        const std::string folder = cachingFolder();
        if (!engine::files::isDirectory(folder) && !engine::files::createDirectories(folder)) {
            engine::Log::exception("cannot create the image cache folder  path=" + folder, context.get());
        }
        if (!engine::files::writeBytesAtomic(cachePath, bytes)) {
            engine::Log::exception("cannot write the image cache file  path=" + cachePath, context.get());
        }
    }
    co_await engine::nextFrame();
    // Ownership passes to the caller here. Without clearing `decoded`, its destructor would
    // destroy the texture just handed out.
    texture = decoded.texture;
    decoded.texture = nullptr;
}

engine::Routine ImageDownloader::doE()
{
    // Released before the load, so after a failure this loader owns no picture.
    destroyTexture();
    Ref<engine::Texture2D> got;
    co_await _doE(path, caching, Ref<engine::Component>(this), got);
    if (got) {
        setTexture(got.get());
    }
}

engine::Button* ImageDownloader::initClick2Redownload()
{
    auto* button = object().addComponent<engine::Button>();
    Ref<ImageDownloader> self(this);
    Ref<engine::Button> once(button);
    // The click starts a new load and then removes the button, so a further try needs another call
    // of this method. Both captures are references that may have become none by then.
    button->onClick.addListener([self, once] {
        if (ImageDownloader* loader = self.get()) {
            loader->Do();
        }
        EntityEx::destroy(once.get());
    });
    return button;
}

void ImageDownloader::openCachingFolder()
{
    const std::string folder = cachingFolder();
    engine::Log::log("cachingFolder=" + folder);
    engine::Application::openUrl(folder);
}

void ImageDownloader::clearCaching()
{
    // With an empty data folder the path would be "/image_caching/", a folder at the root of the
    // file system, and its files would be deleted.
    if (engine::Folders::persistentDataPath().empty()) {
        engine::Log::error("clear download images refused: there is no persistent-data folder");
        return;
    }
    const std::string folder = cachingFolder();
    engine::Log::log("clear download images!  cachingFolder=" + folder);
    if (!engine::files::isDirectory(folder)) {
        return;
    }
    for (const std::string& file : engine::files::listFiles(folder)) {
        engine::files::remove(file);
    }
}

} // namespace Quel::UI
