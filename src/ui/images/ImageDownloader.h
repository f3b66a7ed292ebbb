#pragma once

#include "ui/images/ImageLoaderBase.h"

#include <cstddef>
#include <string>

namespace engine {
class Button;
class Component;
} // namespace engine

namespace Quel::UI {

/// Shows a picture from a URL, kept in a disk cache: one file per source path in the persistent
/// folder's "image_caching", holding the downloaded bytes as they came. Once a path is cached its
/// file is used for every later load of it, until `clearCaching`. Cached files are read as files.
class ImageDownloader : public ImageLoaderBase {
public:
    bool caching = true; ///< Read the cache, and write it after a download.

    /// Seconds a download may take; settable for tests.
    static inline double timeoutSeconds = 15.0;
    /// The largest download or cached file taken, in bytes.
    static inline std::size_t maxBytes = std::size_t{32} << 20;

    /// The persistent-data folder followed by "/image_caching/".
    static std::string cachingFolder();
    /// The cache file of `path`: the folder and the path's cache name; empty for a path that names
    /// no cache file (see `cacheFileName`).
    static std::string getCachingPath(const std::string& path);
    std::string cachingPath() const { return getCachingPath(path); }
    /// The cache file for `path` exists.
    bool isDownloaded() const { return _isDownloaded(cachingPath()); }
    static bool _isDownloaded(const std::string& cachingPath);

    /// The download on its own: leaves the decoded texture in `texture` (none on failure) and ends
    /// a frame later. `context` names the log entries' component; `texture` must outlive the routine.
    static Routine _doE(std::string path, bool caching, Ref<engine::Component> context,
                        Ref<engine::Texture2D>& texture);

    /// A button on this object that loads again once, then goes.
    engine::Button* initClick2Redownload();
    /// Logs the cache folder and opens it.
    static void openCachingFolder();
    /// Deletes every file directly in the cache folder (folders in it are left).
    static void clearCaching();

    Routine doE() override;

    static void reflect(engine::Type<ImageDownloader>& type);
};

} // namespace Quel::UI
