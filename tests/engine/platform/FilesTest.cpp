/*
 * Checks the files functions on a real disk, with each test working in a TempFolder of its own.
 * Two helpers read and write through plain streams, so a test can prepare or inspect bytes without
 * relying on the functions it checks. The tests share one contract: a failed call returns an empty
 * result or false and logs one error that carries the path, while the old contents stay in place.
 * LogCapture objects are created just before the calls they count. Two parts depend on the
 * operating system: the file-size limit that breaks a write, and the endless device that a capped
 * read must refuse.
 */
#include "engine/platform/Files.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <sstream>

#include <sys/resource.h>
#include <sys/stat.h>

using namespace engine;
using engine::test::LogCapture;
using engine::test::TempFolder;

namespace {

// The temporary stream is destroyed at the end of the statement, which flushes and closes the file
// before the caller goes on. The parent folder has to exist already, because a stream does not
// create it, and a failed open goes unnoticed here.
void writeRaw(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// A missing file and an empty file both come back as an empty string, so use this where the
// expected contents are not empty.
std::string readRaw(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

} // namespace

TEST(Files, ReadLinesSplitsOnEveryLineEndAndRepairsTheText)
{
    const std::string bad = "\xEF\xBF\xBD"; // U+FFFD
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    };
    // Broken UTF-8 gives one U+FFFD for each longest run that could still have started a valid
    // character. E2 82 is a good start of a three-byte sequence, so both bytes become one mark. C0
    // can start nothing and AF cannot stand alone, so they become two. ED does not allow A0 after
    // it, and F4 does not allow 90, so there each byte gets its own mark.
    const Case cases[] = {
        {"LF with a final line end", "a\nb\n", {"a", "b"}},
        {"no final line end", "a\nb", {"a", "b"}},
        {"CR", "a\rb\r", {"a", "b"}},
        {"CRLF", "a\r\nb\r\n", {"a", "b"}},
        {"mixed ends and empty lines", "a\r\n\nb\r\rc", {"a", "", "b", "", "c"}},
        {"empty file", "", {}},
        {"one empty line", "\n", {""}},
        {"byte-order mark dropped", "\xEF\xBB\xBFSettings\nvolume", {"Settings", "volume"}},
        {"valid multi-byte text kept",
         "h\xC3\xA9llo \xE2\x82\xAC \xF0\x9F\x98\x80",
         {"h\xC3\xA9llo \xE2\x82\xAC \xF0\x9F\x98\x80"}},
        {"stray byte", "ok\xFFok", {"ok" + bad + "ok"}},
        {"truncated sequence before text", "\xE2\x82x", {bad + "x"}},
        {"truncated sequence at the end", "a\xC3", {"a" + bad}},
        {"overlong form", "\xC0\xAF", {bad + bad}},
        {"surrogate", "\xED\xA0\x80", {bad + bad + bad}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {bad + bad + bad + bad}},
        {"line end ends a broken sequence", "\xE2\x82\r\nz", {bad, "z"}},
    };
    TempFolder dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same file is rewritten for each case; opening the stream truncates it, so nothing of
        // a longer earlier case stays behind.
        writeRaw(dir / "lines.txt", c.bytes);
        EXPECT_EQ(files::readLines(dir / "lines.txt"), c.lines);
    }
}

TEST(Files, BytesComeBackExactlyAsWritten)
{
    TempFolder dir;
    std::vector<uint8_t> bytes;
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
    for (int i = 0; i < 256; ++i) {
        bytes.push_back(static_cast<uint8_t>(i));
    }
    // A byte-order mark goes in front, making 259 bytes. readLines drops such a mark, but a byte
    // read has to keep it, along with the zero, CR and LF bytes in the range.
    bytes.insert(bytes.begin(), {0xEF, 0xBB, 0xBF});
    ASSERT_TRUE(files::writeBytesAtomic(dir / "all.bin", bytes));
    EXPECT_EQ(files::readBytes(dir / "all.bin"), bytes);
}

TEST(Files, FailuresLogThePathAndReturnNothing)
{
    TempFolder dir;
    const std::string missing = dir / "missing.txt";
    struct Case {
        const char* name;
        std::string path;
        // Returns true when the call gave its "nothing" result: no value, an empty list or false,
        // depending on the function.
        std::function<bool(const std::string&)> neutral;
    };
    const Case cases[] = {
        {"readBytes of a missing file", missing, [](auto& p) { return !files::readBytes(p); }},
        {"readText of a missing file", missing, [](auto& p) { return !files::readText(p); }},
        {"readLines of a missing file", missing, [](auto& p) { return files::readLines(p).empty(); }},
        {"readBytes of a folder", dir.path(), [](auto& p) { return !files::readBytes(p); }},
        {"listFiles of a missing folder", missing, [](auto& p) { return files::listFiles(p).empty(); }},
        {"listDirectories of a missing folder", missing,
         [](auto& p) { return files::listDirectories(p).empty(); }},
        {"copyDirectory from a missing folder", missing,
         [&](auto& p) { return !files::copyDirectory(p, dir / "copy", true); }},
        {"createDirectories through a file", dir / "file.txt/sub",
         [](auto& p) { return !files::createDirectories(p); }},
        {"writeTextAtomic through a file", dir / "file.txt/new.txt",
         [](auto& p) { return !files::writeTextAtomic(p, "x"); }},
    };
    // This file has to exist before the loop. writeTextAtomic creates missing parent folders, so
    // without a plain file in the way the two "through a file" cases could succeed.
    writeRaw(dir / "file.txt", "a file, not a folder");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so that the count below belongs to this one call.
        LogCapture log;
        EXPECT_TRUE(c.neutral(c.path));
        // Stops the test here if nothing was logged, since the next line reads the first entry.
        ASSERT_EQ(log.count(LogLevel::Error), 1);
        const std::string& text = log.entries[0].text;
        // The path has to be the last thing in the message. For copyDirectory that is the source
        // folder, not the target.
        EXPECT_TRUE(text.ends_with(" path=" + c.path)) << text;
    }
}

TEST(Files, AtomicWriteReplacesTheFileByRenameAndLeavesNoTemporaryFile)
{
    TempFolder dir;
    // Neither folder is made beforehand, so the first write also has to create its parents. The
    // space in the name is there to be carried through as it is.
    const std::string path = dir / "saves/slot 1/progress.json";
    ASSERT_TRUE(files::writeTextAtomic(path, "old"));
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);

    // A reader that opened the old file keeps seeing it whole: the new file is a different one.
    std::ifstream reader(path, std::ios::binary);
    ASSERT_TRUE(files::writeTextAtomic(path, "new contents"));
    // The reader takes its bytes only now, after the second write. Had that write reused the file
    // in place, the stream would hold "new contents"; a rename moves only the name, and the open
    // stream stays on the old file.
    std::stringstream seen;
    seen << reader.rdbuf();
    EXPECT_EQ(seen.str(), "old");

    EXPECT_EQ(files::readText(path), "new contents");
    // A temporary file left beside the target would show up here as a second name.
    EXPECT_EQ(dir.names("saves/slot 1"), std::vector<std::string>{"progress.json"});
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask drops the file-type bits and leaves the permissions, which must have carried over
    // from the replaced file.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(Files, FailedAtomicWriteKeepsTheOldFile)
{
    TempFolder dir;
    const std::string path = dir / "prefs.json";
    ASSERT_TRUE(files::writeTextAtomic(path, "old"));

    // A file-size limit makes write() fail part way, even for root: the kernel's own "disk full".
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process. Ignored, it lets write() return an error that the code
    // under test can handle.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered, because a process without privileges could not raise a
    // lowered hard limit again. With 16 bytes allowed, the 4096-byte write cannot finish.
    small.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    LogCapture log;
    // The result is kept in a variable so that the limit and the signal handler are restored
    // before any check runs.
    bool written = files::writeTextAtomic(path, std::string(4096, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(log.count(LogLevel::Error, "path=" + path), 1);
    EXPECT_EQ(readRaw(path), "old");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"prefs.json"});
}

TEST(Files, ListingsAreTopLevelSortedFullPaths)
{
    TempFolder dir;
    // The names are written out of order, so a sorted listing cannot come from the order of
    // creation. The names with a slash also make the folders.
    for (const char* name : {"b.txt", "a.txt", "C.txt", "sub/deep.txt", "zeta/x", "alpha/y"}) {
        ASSERT_TRUE(files::writeTextAtomic(dir / name, name));
    }
    // The order is by byte value, not by alphabet: 'C' is 0x43 and 'a' is 0x61, so C.txt comes
    // first. sub/deep.txt is absent because listings do not descend.
    EXPECT_EQ(files::listFiles(dir.path()),
              (std::vector<std::string>{dir / "C.txt", dir / "a.txt", dir / "b.txt"}));
    EXPECT_EQ(files::listDirectories(dir.path()),
              (std::vector<std::string>{dir / "alpha", dir / "sub", dir / "zeta"}));
    EXPECT_TRUE(files::isDirectory(dir / "sub"));
    EXPECT_FALSE(files::isDirectory(dir / "a.txt"));
    EXPECT_TRUE(files::exists(dir / "a.txt"));
    EXPECT_FALSE(files::exists(dir / "nothing"));
}

TEST(Files, CopyDirectoryCopiesTheTreeAndOverwritesOnlyWhenAsked)
{
    for (bool overwrite : {false, true}) {
        SCOPED_TRACE(overwrite ? "overwrite" : "keep");
        TempFolder dir;
        ASSERT_TRUE(files::writeTextAtomic(dir / "from/level.json", "shipped"));
        ASSERT_TRUE(files::writeTextAtomic(dir / "from/art/sky.png", "sky"));
        ASSERT_TRUE(files::writeTextAtomic(dir / "to/level.json", "edited"));

        // The target already exists, so this is a merge. A kept file is no failure: the call
        // returns true in both rounds, and sky.png arrives in both.
        ASSERT_TRUE(files::copyDirectory(dir / "from", dir / "to", overwrite));
        EXPECT_EQ(files::readText(dir / "to/art/sky.png"), "sky");
        EXPECT_EQ(files::readText(dir / "to/level.json"), overwrite ? "shipped" : "edited");
    }
}

TEST(Files, RemoveTakesWholeTreesAndAcceptsWhatIsAlreadyGone)
{
    TempFolder dir;
    ASSERT_TRUE(files::writeTextAtomic(dir / "cache/a/b.bin", "x"));
    EXPECT_TRUE(files::remove(dir / "cache"));
    EXPECT_FALSE(files::exists(dir / "cache"));
    LogCapture log;
    // Removing what is not there counts as success and logs nothing, so callers need not check
    // first.
    EXPECT_TRUE(files::remove(dir / "cache"));
    EXPECT_TRUE(log.entries.empty());
}

TEST(Files, RenameReplacesTheTargetWholeAndLeavesNoSecondName)
{
    TempFolder dir;
    writeRaw(dir / "scores.json.new", "new");
    writeRaw(dir / "scores.json", "old");
    EXPECT_TRUE(files::rename(dir / "scores.json.new", dir / "scores.json"));
    EXPECT_EQ(readRaw(dir / "scores.json"), "new");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"scores.json"}));

    LogCapture log;
    // When the source is missing, the error names the source, and the target keeps its contents.
    EXPECT_FALSE(files::rename(dir / "none", dir / "scores.json"));
    EXPECT_EQ(readRaw(dir / "scores.json"), "new");
    EXPECT_EQ(log.count(LogLevel::Error, "path=" + (dir / "none")), 1);
}

TEST(Files, SizeAndACappedReadRefuseWhatIsTooLargeOrNoFile)
{
    TempFolder dir;
    writeRaw(dir / "ten", "0123456789");
    std::filesystem::create_directory(dir / "folder");
    EXPECT_EQ(files::size(dir / "ten"), 10u);
    struct Case {
        std::string path;
        uint64_t cap;
        bool read;
    };
    // The cap is inclusive: ten bytes pass with a cap of 10 and are refused with 9. A file over
    // the cap gives no value at all, never its first bytes.
    const Case cases[] = {
        {dir / "ten", 10, true}, {dir / "ten", 1000, true},  {dir / "ten", 9, false},
        {dir / "ten", 0, false}, {dir / "none", 100, false}, {dir / "folder", 100, false},
    };
    for (const Case& c : cases) {
        LogCapture log;
        auto bytes = files::readBytesCapped(c.path, c.cap);
        auto text = files::readTextCapped(c.path, c.cap);
        EXPECT_EQ(bytes.has_value(), c.read) << c.path << " cap " << c.cap;
        EXPECT_EQ(text.has_value(), c.read) << c.path << " cap " << c.cap;
        if (c.read) {
            EXPECT_EQ(*text, "0123456789");
        } else {
            // Two entries, because the byte read and the text read each log their own refusal.
            EXPECT_EQ(log.count(LogLevel::Error, "path=" + c.path), 2);
        }
    }
    // A device that never ends is refused before anything is read.
    LogCapture log;
    // The cap is 1048576 bytes. A device such as this reports a size of 0, so comparing the
    // reported size with the cap would not be enough to refuse it.
    EXPECT_FALSE(files::readBytesCapped("/dev/zero", 1 << 20).has_value());
    LogCapture sizes;
    EXPECT_FALSE(files::size(dir / "none").has_value());
    EXPECT_FALSE(files::size(dir / "folder").has_value());
    EXPECT_EQ(sizes.entries.size(), 2u);
}
