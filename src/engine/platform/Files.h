#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// File access for the engine and the game. Paths are plain strings (UTF-8). Every failure logs an
/// error ending in " path=<path>" and returns a neutral result: nullopt, false or an empty list.
namespace engine::files {

bool exists(const std::string& path);
bool isDirectory(const std::string& path);

/// The file's bytes exactly as stored.
std::optional<std::vector<uint8_t>> readBytes(const std::string& path);
/// The same for a file of at most `maxBytes`; a larger one (also one that grows past the cap while
/// it is read) is refused, logged, and nothing of it is kept.
std::optional<std::vector<uint8_t>> readBytesCapped(const std::string& path, uint64_t maxBytes);

/// The size of a regular file in bytes.
std::optional<uint64_t> size(const std::string& path);

/// Renames a file or folder, replacing a file already at `to`. Within one folder (one file system)
/// it is atomic: `to` names the old file or the new one, never neither or a mix.
bool rename(const std::string& from, const std::string& to);

/// The file as UTF-8 text: a leading byte-order mark is dropped and each invalid byte sequence
/// becomes U+FFFD, so the result is always valid UTF-8.
std::optional<std::string> readText(const std::string& path);
/// `readText` of a file of at most `maxBytes` (before the byte-order mark is dropped).
std::optional<std::string> readTextCapped(const std::string& path, uint64_t maxBytes);

/// `readText` split into lines on LF, CR and CRLF, without the line ends. A final line end does not
/// start another line: "a\nb\n" is {"a", "b"}, "" is {}.
std::vector<std::string> readLines(const std::string& path);

/// Replaces the file as a whole or not at all: the bytes go to a temporary file in the same folder,
/// which is flushed to disk and renamed over `path`. Missing parent folders are created. A new file
/// gets mode 0644, a replaced one keeps its mode.
bool writeBytesAtomic(const std::string& path, std::span<const uint8_t> bytes);
bool writeTextAtomic(const std::string& path, std::string_view text);

/// True when the folder exists afterwards.
bool createDirectories(const std::string& path);

/// Full paths ("dir/name") of the regular files, or of the folders, directly inside `dir`, sorted by
/// name (byte order).
std::vector<std::string> listFiles(const std::string& dir);
std::vector<std::string> listDirectories(const std::string& dir);

/// Copies the folder tree `from` into `to`, creating `to`. Files already in `to` are replaced when
/// `overwrite` is set and left as they are otherwise.
bool copyDirectory(const std::string& from, const std::string& to, bool overwrite);

/// Removes a file, or a folder with everything in it. True when nothing is at `path` afterwards, so
/// removing what is not there succeeds.
bool remove(const std::string& path);

} // namespace engine::files
