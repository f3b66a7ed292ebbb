// The image cache's file name for any source path: empty (not cached) or one plain file name of at
// most 255 bytes, never a folder's own name, the same every time; a path with no separator in it
// that fits is its own name.

#include "FuzzSupport.h"

#include "ui/images/ImageCacheName.h"

#include <string>

using namespace Quel::UI;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path(reinterpret_cast<const char*>(data), size);
    const std::string name = cacheFileName(path);
    fuzz::check(name == cacheFileName(path), "the same path gives the same name");
    if (name.empty()) {
        return 0;
    }
    fuzz::check(name.size() <= kMaxCacheNameBytes, "a name fits a file name");
    fuzz::check(name != "." && name != "..", "a name is no folder's own name");
    fuzz::check(name.find_first_of(std::string("/\\:\0", 4)) == std::string::npos,
                "a name has no separator and no NUL");
    const bool plain = path.find_first_of(std::string("/\\:", 3)) == std::string::npos;
    if (plain && path.size() <= kMaxCacheNameBytes) {
        fuzz::check(name == path, "a plain path that fits is its own name");
    }
    if (plain && path.size() > kMaxCacheNameBytes) {
        const std::size_t kept = name.size() - 17;
        fuzz::check(name.compare(0, kept, path, 0, kept) == 0 && name[kept] == '_',
                    "a long name keeps the path's first bytes, then its hash");
    }
    return 0;
}
