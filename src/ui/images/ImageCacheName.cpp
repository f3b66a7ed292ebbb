#include "ui/images/ImageCacheName.h"

#include <cstdint>
#include <cstdio>

namespace Quel::UI {

namespace {

/// Every `from` in `s` as "_", left to right.
std::string replaceAll(const std::string& s, std::string_view from)
{
    std::string out;
    out.reserve(s.size());
    std::size_t start = 0;
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, start)) {
        out.append(s, start, at - start);
        out += '_';
        start = at + from.size();
    }
    out.append(s, start, std::string::npos);
    return out;
}

/// 64-bit FNV-1a: stable across builds and machines, which a cache on disk needs.
uint64_t fnv1a(std::string_view s)
{
    uint64_t h = 14695981039346656037ull;
    for (unsigned char c : s) {
        h = (h ^ c) * 1099511628211ull;
    }
    return h;
}

} // namespace

std::string cacheFileName(std::string_view path)
{
    std::string name(path);
    for (std::string_view separator : {":///", "://", ":/", ":", "/", "\\"}) {
        name = replaceAll(name, separator);
    }
    if (name.empty() || name == "." || name == ".." || name.find('\0') != std::string::npos) {
        return {};
    }
    if (name.size() <= kMaxCacheNameBytes) {
        return name;
    }
    char hash[18];
    std::snprintf(hash, sizeof hash, "_%016llx", static_cast<unsigned long long>(fnv1a(name)));
    // Cut before a UTF-8 continuation byte, so the kept part stays whole characters.
    std::size_t keep = kMaxCacheNameBytes - 17;
    while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) {
        --keep;
    }
    return name.substr(0, keep) + hash;
}

} // namespace Quel::UI
