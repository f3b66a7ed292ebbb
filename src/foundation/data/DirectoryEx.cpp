/*
 * Creates folders on demand and copies folder trees file by file; files that exist only in the
 * destination stay there.
 */
#include "foundation/data/DirectoryEx.h"

#include "engine/platform/Files.h"

#include <stdexcept>

namespace Quel {

std::string DirectoryEx::autoCreatePath(const std::string& path)
{
    if (!engine::files::isDirectory(path)) {
        engine::files::createDirectories(path);
    }
    return path;
}

void DirectoryEx::directoryCopy(const std::string& sourceDirName, const std::string& destDirName, bool copySubDirs,
                                const std::string& searchPattern)
{
    if (!engine::files::isDirectory(sourceDirName)) {
        throw std::runtime_error("Source directory does not exist or could not be found: " + sourceDirName);
    }
    // Listed before the destination is made, so a destination newly created inside the source is
    // not copied into itself.
    std::vector<std::string> dirs = engine::files::listDirectories(sourceDirName);
    if (!engine::files::isDirectory(destDirName)) {
        engine::files::createDirectories(destDirName);
    }
    for (const std::string& file : engine::files::listFiles(sourceDirName)) {
        // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole
        // name.
        std::string name = file.substr(file.find_last_of('/') + 1);
        // A file that yields no bytes object is passed over and the copying goes on.
        if (auto bytes = engine::files::readBytes(file)) {
            engine::files::writeBytesAtomic(destDirName + "/" + name, *bytes);
        }
    }
    if (copySubDirs) {
        for (const std::string& dir : dirs) {
            std::string name = dir.substr(dir.find_last_of('/') + 1);
            directoryCopy(dir, destDirName + "/" + name, true, searchPattern);
        }
    }
}

} // namespace Quel
