/*
 * Reads, writes, lists, copies and removes files, reporting failure by return value after logging
 * the step, the reason and the path; only the two plain existence queries stay silent. Whole-file
 * reads all end in one capped byte reader, and the text readers add byte order mark removal and
 * UTF-8 repair on top of it. Writes go to a temporary file that is renamed over the target, so a
 * reader finds either the old content or the new. No state is kept between calls, but errno must
 * be saved before any further system call.
 */
#include "engine/platform/Files.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <limits>
#include <string>
#include <system_error>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace engine::files {
namespace {

void fail(std::string_view what, std::string_view reason, const std::string& path)
{
    Log::error(std::string(what) + ": " + std::string(reason) + " path=" + path);
}

std::string errnoText(int error)
{
    return std::generic_category().message(error);
}

struct Sequence {
    std::size_t length; ///< Bytes taken, at least 1.
    bool valid;
};

/// The UTF-8 sequence at `at`. An invalid one is the longest start that could still have become
/// valid, and each becomes one U+FFFD, the usual practice of decoders. The second byte's range
/// depends on the first, so overlong forms, surrogates and code points above U+10FFFF are invalid.
Sequence nextSequence(std::string_view s, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) {
        return {1, true};
    }
    std::size_t length = 0;
    // These bounds apply to the second byte only; later bytes may be anything from 0x80 to 0xBF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // 0xC0 and 0xC1 are left out because they could only begin overlong forms.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After 0xE0 a smaller second byte would be overlong; after 0xED a larger one would encode
        // a surrogate.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // After 0xF0 a smaller second byte would be overlong; after 0xF4 a larger one would pass
        // U+10FFFF.
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        // A stray continuation byte or an impossible lead is dropped alone, so decoding resumes at
        // the very next byte.
        return {1, false};
    }
    std::size_t n = 1;
    while (n < length && at + n < s.size()) {
        const unsigned char next = byte(at + n);
        if (next < (n == 1 ? low : 0x80) || next > (n == 1 ? high : 0xBF)) {
            break;
        }
        ++n;
    }
    // For E2 82 41 the lead asks for three bytes, 82 fits and 41 does not, so the result is two
    // invalid bytes and 41 is decoded afresh. Input that ends in mid-sequence is treated the same
    // way.
    return {n, n == length};
}

std::string toValidUtf8(std::string_view s)
{
    constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    std::string out;
    // Only a first guess: one bad byte becomes three, so the result can be longer than the input.
    out.reserve(s.size());
    for (std::size_t at = 0; at < s.size();) {
        Sequence sequence = nextSequence(s, at);
        out.append(sequence.valid ? s.substr(at, sequence.length) : kReplacement);
        at += sequence.length;
    }
    return out;
}

bool writeAll(int fd, const uint8_t* data, std::size_t size)
{
    while (size > 0) {
        // write may accept only part of the data, so the loop goes on from where it stopped. On
        // failure errno is left for the caller to report.
        ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace

bool exists(const std::string& path)
{
    // With an error code nothing is thrown, and a path that cannot be examined counts as not
    // there.
    std::error_code ec;
    return fs::exists(path, ec);
}

bool isDirectory(const std::string& path)
{
    std::error_code ec;
    return fs::is_directory(path, ec);
}

std::optional<std::vector<uint8_t>> readBytes(const std::string& path)
{
    // The largest value works as no cap, since no size can exceed it.
    return readBytesCapped(path, std::numeric_limits<uint64_t>::max());
}

std::optional<std::vector<uint8_t>> readBytesCapped(const std::string& path, uint64_t maxBytes)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        fail("Cannot open file", errnoText(errno), path);
        return std::nullopt;
    }
    struct stat info {};
    // Examined through the open descriptor, so the check and the read concern the same file even
    // if the path is replaced meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        // The struct starts zeroed, so a mode of 0 means that fstat itself failed. The text is
        // built before close can change errno.
        std::string reason = S_ISDIR(info.st_mode) ? "it is a folder"
                             : info.st_mode != 0   ? "not a regular file"
                                                   : errnoText(errno);
        ::close(fd);
        fail("Cannot read file", reason, path);
        return std::nullopt;
    }
    // Closes the descriptor, so each use must return at once.
    const auto tooLarge = [&] {
        ::close(fd);
        fail("Cannot read file", "larger than " + std::to_string(maxBytes) + " bytes", path);
        return std::nullopt;
    };
    // Refused before any memory is reserved for the content.
    if (static_cast<uint64_t>(info.st_size) > maxBytes) {
        return tooLarge();
    }
    std::vector<uint8_t> bytes(static_cast<std::size_t>(info.st_size));
    std::size_t used = 0;
    for (;;) {
        // Growing before the read matters: a read into no room returns 0, which would look like
        // the end of the file. A 100-byte file without a cap fills its buffer, grows it to 4096,
        // reads 0 bytes and is trimmed to 100. With a cap of 100 it grows to 101 instead.
        if (used == bytes.size()) {
            // The file may have grown since fstat; one byte past the cap tells that it is too large.
            uint64_t room = std::max<uint64_t>(bytes.size() * 2, 4096);
            bytes.resize(static_cast<std::size_t>(maxBytes < room ? maxBytes + 1 : room));
        }
        ssize_t got = ::read(fd, bytes.data() + used, bytes.size() - used);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            int error = errno;
            ::close(fd);
            fail("Cannot read file", errnoText(error), path);
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        used += static_cast<std::size_t>(got);
        if (used > maxBytes) {
            return tooLarge();
        }
    }
    ::close(fd);
    // Cuts off the unused room, also when the file shrank after fstat.
    bytes.resize(used);
    return bytes;
}

std::optional<uint64_t> size(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        fail("Cannot read file size", errnoText(errno), path);
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        fail("Cannot read file size", S_ISDIR(info.st_mode) ? "it is a folder" : "not a regular file", path);
        return std::nullopt;
    }
    return static_cast<uint64_t>(info.st_size);
}

bool rename(const std::string& from, const std::string& to)
{
    // rename(2) replaces `to` whole or not at all, when both are on one file system.
    if (::rename(from.c_str(), to.c_str()) != 0) {
        fail("Cannot rename file", errnoText(errno) + " to=" + to, from);
        return false;
    }
    return true;
}

std::optional<std::string> readText(const std::string& path)
{
    return readTextCapped(path, std::numeric_limits<uint64_t>::max());
}

std::optional<std::string> readTextCapped(const std::string& path, uint64_t maxBytes)
{
    // The cap counts bytes in the file; the repaired text may be longer.
    std::optional<std::vector<uint8_t>> bytes = readBytesCapped(path, maxBytes);
    if (!bytes) {
        return std::nullopt;
    }
    std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    // Only one mark, at the very start, is removed.
    if (text.starts_with(kByteOrderMark)) {
        text.remove_prefix(kByteOrderMark.size());
    }
    return toValidUtf8(text);
}

std::vector<std::string> readLines(const std::string& path)
{
    std::optional<std::string> text = readText(path);
    std::vector<std::string> lines;
    // A failed read and an empty file both give no lines; only the failure is logged.
    if (!text) {
        return lines;
    }
    std::size_t start = 0;
    std::size_t at = 0;
    while (at < text->size()) {
        char c = (*text)[at];
        if (c != '\n' && c != '\r') {
            ++at;
            continue;
        }
        lines.push_back(text->substr(start, at - start));
        // "\r\n", "\n" and a lone "\r" each end one line: "a\r\nb\n\nc" gives "a", "b", "" and
        // "c".
        at += (c == '\r' && at + 1 < text->size() && (*text)[at + 1] == '\n') ? 2 : 1;
        start = at;
    }
    // Takes a last line without an ending. Text that ends in a newline adds no empty line after
    // it.
    if (start < text->size()) {
        lines.push_back(text->substr(start));
    }
    return lines;
}

bool writeBytesAtomic(const std::string& path, std::span<const uint8_t> bytes)
{
    const fs::path target(path);
    std::error_code ec;
    // A bare file name has no folder part to create.
    if (target.has_parent_path()) {
        fs::create_directories(target.parent_path(), ec);
        if (ec) {
            fail("Cannot create the folder of file", ec.message(), path);
            return false;
        }
    }

    // Same folder as the target, so the rename never crosses file systems.
    std::string temp = path + ".tmp-XXXXXX";
    // Replaces the X characters in place, so temp then holds the name of the file that was
    // created.
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        fail("Cannot create a temporary file for", errnoText(errno), path);
        return false;
    }
    struct stat old {};
    // An existing target passes its permission bits on to the new file, which would otherwise keep
    // the private mode of a temporary one.
    mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;

    // Names the first step that failed; null means all is well so far. The chain stops at a
    // failure, and the flush comes before the rename so that a crash does not leave the new name
    // on unwritten data.
    const char* step = nullptr;
    if (::fchmod(fd, mode) != 0) {
        step = "Cannot set the mode of file";
    } else if (!writeAll(fd, bytes.data(), bytes.size())) {
        step = "Cannot write file";
    } else if (::fsync(fd) != 0) {
        step = "Cannot flush file";
    }
    // Saved now because close and unlink may change errno; it has a meaning only if a step failed.
    int error = errno;
    // The descriptor is closed in either case. A late write error can show up here, but does not
    // hide an earlier one.
    if (::close(fd) != 0 && !step) {
        step = "Cannot write file";
        error = errno;
    }
    // The target is first touched here, so after any earlier failure its old content is still in
    // place.
    if (!step && ::rename(temp.c_str(), path.c_str()) != 0) {
        step = "Cannot replace file";
        error = errno;
    }
    if (step) {
        ::unlink(temp.c_str());
        fail(step, errnoText(error), path);
        return false;
    }
    return true;
}

bool writeTextAtomic(const std::string& path, std::string_view text)
{
    // The bytes are written as given, without a byte order mark or UTF-8 repair.
    return writeBytesAtomic(path, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}

bool createDirectories(const std::string& path)
{
    std::error_code ec;
    fs::create_directories(path, ec);
    // The call's own result is not tested, since it is also false for a folder that already
    // exists.
    if (ec || !fs::is_directory(path, ec)) {
        fail("Cannot create folder", ec ? ec.message() : "a file is in the way", path);
        return false;
    }
    return true;
}

namespace {

// Lists one level, without descending. Links count as what they point to, and entries that are
// neither a folder nor a regular file appear in neither list.
std::vector<std::string> listEntries(const std::string& dir, bool wantFolders)
{
    std::vector<std::string> paths;
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec) {
        fail("Cannot list folder", ec.message(), dir);
        return paths;
    }
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        // Kept apart from ec, so one entry whose type cannot be read is skipped without failing
        // the listing.
        std::error_code typeError;
        bool match = wantFolders ? it->is_directory(typeError) : it->is_regular_file(typeError);
        if (match) {
            paths.push_back((fs::path(dir) / it->path().filename()).string());
        }
    }
    // A failed increment turns the iterator into the end iterator, so the loop stops as if
    // finished; a partial list is discarded here.
    if (ec) {
        fail("Cannot list folder", ec.message(), dir);
        return {};
    }
    // Directory order is unspecified; sorting by byte value makes it repeatable and puts "B"
    // before "a".
    std::sort(paths.begin(), paths.end());
    return paths;
}

} // namespace

std::vector<std::string> listFiles(const std::string& dir)
{
    return listEntries(dir, false);
}

std::vector<std::string> listDirectories(const std::string& dir)
{
    return listEntries(dir, true);
}

bool copyDirectory(const std::string& from, const std::string& to, bool overwrite)
{
    if (!isDirectory(from)) {
        fail("Cannot copy folder", "the source is not a folder", from);
        return false;
    }
    // An existing destination is merged into: files there without a counterpart in the source
    // stay.
    if (!createDirectories(to)) {
        return false;
    }
    std::error_code ec;
    // One of the two options is needed, because by default an existing file is an error.
    auto options = fs::copy_options::recursive |
                   (overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::skip_existing);
    fs::copy(from, to, options, ec);
    // Whatever was copied before the error remains in the destination.
    if (ec) {
        fail("Cannot copy folder " + from, ec.message(), to);
        return false;
    }
    return true;
}

bool remove(const std::string& path)
{
    std::error_code ec;
    // Deletes a folder with all its content. A path that does not exist is no error, so the result
    // is true.
    fs::remove_all(path, ec);
    if (ec) {
        fail("Cannot remove", ec.message(), path);
        return false;
    }
    return true;
}

} // namespace engine::files
