/*
 * Checks the preference store from setting a value to reading it back from prefs.json. There is
 * one store, reached through static calls: open() points it at a folder and loads the file there,
 * setters change it in memory, and save() writes it out. Tests therefore open the folder again
 * before they check what was saved, since a plain read would show only memory. The later tests
 * hand it damaged files. They expect the good entries to survive, the old bytes to be kept beside
 * the file under a .corrupt name, and saving to go on working.
 */
#include "engine/platform/Preferences.h"

#include "engine/platform/Files.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <csignal>
#include <limits>

#include <sys/resource.h>

using namespace engine;
using engine::test::LogCapture;
using engine::test::TempFolder;

namespace {

// Spaces, brackets and dots are part of the key, which is looked up as one name and not split into
// a path.
const std::string kVolume = "Settings (Quel.QuelSetting).volume";

} // namespace

TEST(Preferences, ValuesSurviveSaveAndOpen)
{
    TempFolder dir;
    Preferences::open(dir.path());
    Preferences::setInt("lowest", std::numeric_limits<int32_t>::min());
    Preferences::setInt("highest", std::numeric_limits<int32_t>::max());
    Preferences::setFloat(kVolume, 0.1f);
    // A float with no fraction is the risky one: written as a bare 1 it could come back as an int.
    // The two reads of "whole" below check that it does not.
    Preferences::setFloat("whole", 1.0f);
    Preferences::setFloat("tiny", -1.0e-30f);
    Preferences::setFloat("huge", std::numeric_limits<float>::max());
    Preferences::setString("name", "Kl\xC3\xA4ttrare \xF0\x9F\xA7\x97 \"quoted\"\nline");
    Preferences::setString("empty", "");
    ASSERT_TRUE(Preferences::save());

    // Opening an empty folder in between empties the memory, so the values read afterwards can
    // only come from the file.
    TempFolder other;
    Preferences::open(other.path());
    EXPECT_FALSE(Preferences::hasKey(kVolume));

    Preferences::open(dir.path());
    EXPECT_EQ(Preferences::getInt("lowest"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(Preferences::getInt("highest"), std::numeric_limits<int32_t>::max());
    // Compared for exact equality: the decimal text in the file needs enough digits to give back
    // the very same float.
    EXPECT_EQ(Preferences::getFloat(kVolume), 0.1f);
    EXPECT_EQ(Preferences::getFloat("whole", -5.0f), 1.0f);
    EXPECT_EQ(Preferences::getInt("whole", -5), -5);
    EXPECT_EQ(Preferences::getFloat("tiny"), -1.0e-30f);
    EXPECT_EQ(Preferences::getFloat("huge"), std::numeric_limits<float>::max());
    EXPECT_EQ(Preferences::getString("name"), "Kl\xC3\xA4ttrare \xF0\x9F\xA7\x97 \"quoted\"\nline");
    EXPECT_TRUE(Preferences::hasKey("empty"));
    // An empty string is a stored value, so the default must not take its place.
    EXPECT_EQ(Preferences::getString("empty", "default"), "");
}

TEST(Preferences, AKeyReadsOnlyAsTheTypeItWasSetWith)
{
    TempFolder dir;
    Preferences::open(dir.path());
    Preferences::setInt("int", 7);
    Preferences::setFloat("float", 2.5f);
    // Text that looks like a number is not converted; getInt on it gives the default.
    Preferences::setString("text", "12");

    EXPECT_EQ(Preferences::getFloat("int", -1.0f), -1.0f);
    EXPECT_EQ(Preferences::getString("int", "none"), "none");
    EXPECT_EQ(Preferences::getInt("float", -1), -1);
    EXPECT_EQ(Preferences::getString("float", "none"), "none");
    EXPECT_EQ(Preferences::getInt("text", -1), -1);
    EXPECT_EQ(Preferences::getFloat("text", -1.0f), -1.0f);
    EXPECT_EQ(Preferences::getInt("missing", 42), 42);

    // Setting with another type replaces the value.
    Preferences::setString("int", "now text");
    EXPECT_EQ(Preferences::getInt("int", -1), -1);
    EXPECT_EQ(Preferences::getString("int"), "now text");
}

TEST(Preferences, NonFiniteFloatsAreRefused)
{
    TempFolder dir;
    Preferences::open(dir.path());
    Preferences::setFloat(kVolume, 0.5f);
    LogCapture log;
    // JSON has no way to write NaN or infinity. The setter refuses them at once, logs the key and
    // leaves the earlier 0.5 as it was.
    Preferences::setFloat(kVolume, std::nanf(""));
    Preferences::setFloat(kVolume, std::numeric_limits<float>::infinity());
    EXPECT_EQ(log.count(LogLevel::Error, kVolume), 2);
    EXPECT_EQ(Preferences::getFloat(kVolume), 0.5f);
}

TEST(Preferences, DeleteKeyAndDeleteAllAreSaved)
{
    TempFolder dir;
    Preferences::open(dir.path());
    Preferences::setInt("a", 1);
    Preferences::setInt("b", 2);
    Preferences::setString("c", "3");
    Preferences::deleteKey("a");
    // Deleting a key that does not exist has no effect.
    Preferences::deleteKey("never set");
    EXPECT_FALSE(Preferences::hasKey("a"));
    EXPECT_TRUE(Preferences::hasKey("b"));
    ASSERT_TRUE(Preferences::save());

    Preferences::open(dir.path());
    EXPECT_FALSE(Preferences::hasKey("a"));
    EXPECT_EQ(Preferences::getInt("b"), 2);
    // By now b and c are in the file, so this deletion has to reach the disk to hold after the
    // next open.
    Preferences::deleteAll();
    EXPECT_FALSE(Preferences::hasKey("b"));
    EXPECT_FALSE(Preferences::hasKey("c"));
    ASSERT_TRUE(Preferences::save());

    Preferences::open(dir.path());
    EXPECT_FALSE(Preferences::hasKey("b"));
    EXPECT_FALSE(Preferences::hasKey("c"));
}

TEST(Preferences, SaveWritesOnlyTheFileAndOnlyAfterAChange)
{
    TempFolder dir;
    const std::string file = dir / "prefs.json";
    Preferences::open(dir.path());
    Preferences::setInt("level", 3);
    ASSERT_TRUE(Preferences::save());
    EXPECT_EQ(dir.names(), std::vector<std::string>{"prefs.json"});

    // With the file gone, a save that has nothing new to write leaves it gone.
    ASSERT_TRUE(files::remove(file));
    EXPECT_TRUE(Preferences::save());
    // Setting the value it already has does not count as a change, so the save still writes
    // nothing.
    Preferences::setInt("level", 3);
    EXPECT_TRUE(Preferences::save());
    EXPECT_FALSE(files::exists(file));

    Preferences::setInt("level", 4);
    EXPECT_TRUE(Preferences::save());
    EXPECT_TRUE(files::exists(file));
}

TEST(Preferences, AFailedSaveKeepsTheOldFileAndTheChanges)
{
    TempFolder dir;
    Preferences::open(dir.path());
    Preferences::setInt("level", 1);
    ASSERT_TRUE(Preferences::save());
    // Kept to compare with the file after the failed save.
    const std::optional<std::string> before = files::readText(dir / "prefs.json");
    // Makes the store far larger than the 64 bytes allowed below, so that the write cannot finish.
    Preferences::setString("long", std::string(8192, 'x'));

    // A file-size limit makes the write fail part way, even for root.
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Without this the signal sent at the size limit would end the test process before save()
    // could report the failure.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Lowers the soft limit only, so that it can be raised again afterwards.
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    LogCapture log;
    // Checked only after the limit and the handler are back in place.
    bool saved1 = Preferences::save();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(saved1);
    EXPECT_GE(log.count(LogLevel::Error, dir / "prefs.json"), 1);
    EXPECT_EQ(files::readText(dir / "prefs.json"), before);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"prefs.json"});

    // Nothing was set since the failure, yet this save has to write: a failed save must leave the
    // changes marked as unsaved.
    ASSERT_TRUE(Preferences::save());
    Preferences::open(dir.path());
    EXPECT_EQ(Preferences::getString("long").size(), 8192u);
}

TEST(Preferences, AnUnusableFileIsMovedAsideAndTheStoreStartsEmpty)
{
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Each of these spoils the file as a whole, so no entry is taken from it. An empty file counts
    // as damaged too, unlike a missing one, which just gives an empty store.
    const Case cases[] = {
        {"not JSON", "{\"ints\": {\"level\": 3"},
        {"empty file", ""},
        {"not an object", "[1, 2, 3]"},
        {"invalid UTF-8", "{\"strings\": {\"level\": \"\xFF\"}}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const std::string file = dir / "prefs.json";
        ASSERT_TRUE(files::writeTextAtomic(file, c.bytes));
        LogCapture log;
        Preferences::open(dir.path());
        EXPECT_EQ(log.count(LogLevel::Error, "path=" + file), 1);
        EXPECT_FALSE(Preferences::hasKey("level"));
        // Compared as bytes, so that the invalid \xFF has to be there unchanged.
        EXPECT_EQ(files::readBytes(file + ".corrupt"), std::vector<uint8_t>(c.bytes.begin(), c.bytes.end()));
        EXPECT_FALSE(files::exists(file));

        // The store must be usable straight away, with the damaged file out of its way.
        Preferences::setInt("level", 5);
        ASSERT_TRUE(Preferences::save());
        Preferences::open(dir.path());
        EXPECT_EQ(Preferences::getInt("level"), 5);
    }
}

TEST(Preferences, ABadEntryIsDroppedWithALogAndTheRestKept)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool levelKept; ///< the same key stays from an earlier, good section
    };
    // Each file has one fault, so one log entry is expected. 4294967296 is 2^32, beyond any 32-bit
    // int, and 1e300 is far above the largest float, about 3.4e38. In the last case the int read
    // first wins and the string with the same key is dropped.
    const Case cases[] = {
        {"a fraction in the ints", R"({"ints": {"keep": 7, "level": 1.5}})", false},
        {"text in the ints", R"({"ints": {"keep": 7, "level": "3"}})", false},
        {"int beyond 32 bits", R"({"ints": {"keep": 7, "level": 4294967296}})", false},
        {"float beyond 32 bits", R"({"ints": {"keep": 7}, "floats": {"level": 1e300}})", false},
        {"unknown section", R"({"ints": {"keep": 7}, "bools": {"level": true}})", false},
        {"a section that is no object", R"({"ints": {"keep": 7}, "strings": ["level"]})", false},
        {"a key in two sections", R"({"ints": {"keep": 7, "level": 1}, "strings": {"level": "1"}})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const std::string file = dir / "prefs.json";
        ASSERT_TRUE(files::writeTextAtomic(file, c.bytes));
        LogCapture log;
        Preferences::open(dir.path());
        EXPECT_EQ(log.count(LogLevel::Error, "Preferences entry dropped"), 1);
        EXPECT_EQ(log.count(LogLevel::Error, "path=" + file), 1);
        EXPECT_EQ(Preferences::getInt("keep"), 7);
        EXPECT_EQ(Preferences::hasKey("level"), c.levelKept);
        // What is dropped is not lost: the file as it was stays beside the store.
        EXPECT_EQ(files::readBytes(file + ".corrupt"), std::vector<uint8_t>(c.bytes.begin(), c.bytes.end()));

        ASSERT_TRUE(Preferences::save());
        LogCapture again;
        Preferences::open(dir.path());
        // The file now holds only the entries that were kept, so the same fault is not reported at
        // each start.
        EXPECT_EQ(again.count(LogLevel::Error), 0);
        EXPECT_EQ(Preferences::getInt("keep"), 7);
    }
}

TEST(Preferences, OpeningClearsLeftoversOfCutShortSaves)
{
    TempFolder dir;
    ASSERT_TRUE(files::writeTextAtomic(dir / "prefs.json", R"({"ints": {"level": 2}})"));
    for (const char* leftover : {"prefs.json.tmp-a1b2c3", "prefs.json.tmp-XXXXXX"}) {
        ASSERT_TRUE(files::writeTextAtomic(dir / leftover, "{"));
    }
    // Only temporary files named after prefs.json may be cleared; the leftover of another file in
    // the same folder has to stay.
    ASSERT_TRUE(files::writeTextAtomic(dir / "other.json.tmp-a1b2c3", "not ours"));
    Preferences::open(dir.path());
    EXPECT_EQ(Preferences::getInt("level"), 2);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"other.json.tmp-a1b2c3", "prefs.json"}));
}

TEST(Preferences, OnlyAFewMovedAsideCopiesAreKeptAndTheStoreStillSaves)
{
    TempFolder dir;
    const std::string file = dir / "prefs.json";
    // Each round writes a damaged file over the one saved in the round before, so six copies would
    // pile up without a limit.
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(files::writeTextAtomic(file, "broken " + std::to_string(i)));
        LogCapture log;
        Preferences::open(dir.path());
        EXPECT_EQ(log.count(LogLevel::Error, "kept as"), 1) << i;
        Preferences::setInt("level", i);
        ASSERT_TRUE(Preferences::save()) << i;
    }
    std::vector<std::string> copies;
    for (const std::string& name : dir.names()) {
        // Matches the first copy and the numbered ones, such as prefs.json.corrupt-2.
        if (name.starts_with("prefs.json.corrupt")) {
            copies.push_back(*files::readText(dir / name));
        }
    }
    // The names need not follow the age of the copies, so the contents are sorted. With one-digit
    // numbers, text order is also number order.
    std::sort(copies.begin(), copies.end());
    EXPECT_EQ(copies, (std::vector<std::string>{"broken 3", "broken 4", "broken 5"})) << "the newest three";
}

TEST(Preferences, AnUnreadableFileIsMovedAsideWithoutReplacingEarlierOnes)
{
    TempFolder dir;
    const std::string file = dir / "prefs.json";
    ASSERT_TRUE(files::writeTextAtomic(file + ".corrupt", "first"));
    // A folder in place of the file exists but cannot be read as one, so the open fails on reading
    // and not on parsing.
    ASSERT_TRUE(files::createDirectories(file + "/not a file"));

    LogCapture log;
    Preferences::open(dir.path());
    EXPECT_GE(log.count(LogLevel::Error, "path=" + file), 1);
    EXPECT_EQ(files::readText(file + ".corrupt"), "first");
    // The plain .corrupt name is taken, so the folder moves to the next free one with its
    // contents.
    EXPECT_TRUE(files::isDirectory(file + ".corrupt-2/not a file"));
    Preferences::setInt("level", 1);
    // Works only because the folder was moved away; a file could not be renamed over it.
    EXPECT_TRUE(Preferences::save());
}
