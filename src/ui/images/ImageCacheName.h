#pragma once

#include <string>
#include <string_view>

namespace Quel::UI {

/// The longest file name the cache writes, in bytes (the limit of the file systems we run on).
constexpr std::size_t kMaxCacheNameBytes = 255;

/// The cache file's name for a source path: the path with ":///", "://", ":/", ":", "/" and "\"
/// each turned into "_", in that order. Paths that differ only in those separators share a name,
/// and so do unrelated ones such as "http://a/b_c" and "http://a_b/c": the cache keeps the first
/// download it gets for a name. A name over 255 bytes keeps its first bytes and ends in "_" and the
/// 16 hex digits of a hash of the whole name. A name that would be empty, "." or "..", or that holds
/// a NUL byte, names no file of its own: the result is empty and nothing is cached for that path.
std::string cacheFileName(std::string_view path);

} // namespace Quel::UI
