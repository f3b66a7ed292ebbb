/*
 * Tests a leaderboard that keeps its five best scores in a JSON file. Most tests put a file in
 * place, let a Leaderboard read it, add a score and compare the file's exact bytes, often through
 * a second board that reads them back. The rest cover files that cannot be used, names that need
 * cleaning and a path that cannot be written. A board is given its path on construction and loads
 * nothing until read() is called.
 */
#include "QuelFixture.h"

#include "game/screens/Leaderboard.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Binary mode keeps the bytes as they are on disk. A missing file gives an empty string.
std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Written in the compact form the board itself uses, because it serves both as a seed and as the
// expected output.
const char* const kFive = R"({"scores":[{"name":"a","score":50},{"name":"b","score":40},)"
                          R"({"name":"c","score":30},{"name":"d","score":20},{"name":"e","score":10}]})";

} // namespace

class LeaderboardTest : public QuelFixture {
protected:
    std::string file() { return folder() + "/data/scoreInfos.json"; }
    Leaderboard seeded(const std::string& text)
    {
        write("data/scoreInfos.json", text);
        Leaderboard board(file());
        board.read();
        return board;
    }
};

TEST_F(LeaderboardTest, ANewScoreTakesItsPlaceAndTheFileHoldsTheTopFive)
{
    struct Case {
        const char* name;
        // Null means that no file exists before the read.
        const char* seed;
        const char* player;
        int score;
        std::string file;
    };
    const std::string five = kFive;
    for (const Case& c : {
             // 25 goes between 30 and 20, which makes six entries, so the last one with 10 drops
             // out.
             Case{"25 among five", kFive, "Ann", 25,
                  R"({"scores":[{"name":"a","score":50},{"name":"b","score":40},{"name":"c","score":30},)"
                  R"({"name":"Ann","score":25},{"name":"d","score":20}]})"},
             Case{"below the fifth: added and dropped again", kFive, "Ann", 5, five},
             Case{"tied with the fifth: the older entry stays", kFive, "Ann", 10, five},
             Case{"tied in the middle: after the older ones",
                  R"({"scores":[{"name":"a","score":30},{"name":"b","score":30}]})", "c", 30,
                  R"({"scores":[{"name":"a","score":30},{"name":"b","score":30},{"name":"c","score":30}]})"},
             Case{"seven unsorted entries: sorted and cut to five",
                  R"({"scores":[{"name":"g","score":1},{"name":"a","score":70},{"name":"f","score":2},)"
                  R"({"name":"b","score":60},{"name":"e","score":3},{"name":"c","score":50},{"name":"d","score":4}]})",
                  "x", 0,
                  R"({"scores":[{"name":"a","score":70},{"name":"b","score":60},{"name":"c","score":50},)"
                  R"({"name":"d","score":4},{"name":"e","score":3}]})"},
             Case{"no file yet: the first entry makes it", nullptr, "", 35,
                  R"({"scores":[{"name":"player","score":35}]})"},
         }) {
        // The folder goes too, so the case without a seed also shows that adding a score creates
        // it.
        std::filesystem::remove_all(folder() + "/data");
        Leaderboard board(file());
        if (c.seed) {
            write("data/scoreInfos.json", c.seed);
        }
        board.read();
        // True tells that the file was written, not that the score made the list: 5 is below the
        // fifth score of 10 and still gives true.
        EXPECT_TRUE(board.addScore(c.player, c.score)) << c.name;
        EXPECT_EQ(slurp(file()), c.file) << c.name;

        Leaderboard again(file());
        again.read();
        EXPECT_EQ(again.scores(), board.scores()) << c.name << ": the file reads back as the list";
    }
    EXPECT_TRUE(errors().empty());
    EXPECT_FALSE(std::filesystem::exists(file() + ".bad"));
}

TEST_F(LeaderboardTest, ReadingNormalisesAHandEditedFile)
{
    Leaderboard board = seeded(
        R"({"scores":[{"name":"low","score":1},{"name":"  top  ","score":9},{"score":8},)"
        R"({"name":5,"score":7},{"name":"half","score":6.5},{"name":"n"},"stray",)"
        R"({"name":"b","score":3},{"name":"c","score":3},{"name":"d","score":2},{"name":"e","score":2}]})");
    // Five records are dropped: one without a name, one with a number as name, one with 6.5, one
    // without a score and the bare string. Six remain, and "low" with 1 falls off as the sixth.
    EXPECT_EQ(board.scores(), (std::vector<Leaderboard::ScoreInfo>{
                                  {"top", 9}, {"b", 3}, {"c", 3}, {"d", 2}, {"e", 2}}));
    EXPECT_EQ(warnings().size(), 1u) << "the records without a text name and a whole score";
    EXPECT_TRUE(errors().empty());
}

TEST_F(LeaderboardTest, AFileThatIsNoLeaderboardIsMovedAsideNotWrittenOver)
{
    // The texts are cut-off JSON, an array at the top, a missing "scores" key, "scores" as an
    // object and an empty file.
    for (const char* text : {"{\"scores\":[{\"name\":\"a\",", "[1,2]", "{\"score\":[]}", "{\"scores\":{}}", ""}) {
        // The log is counted per text, so the errors of the round before must go.
        logs.clear();
        std::filesystem::remove(file() + ".bad");
        Leaderboard board = seeded(text);
        EXPECT_TRUE(board.scores().empty()) << text;
        ASSERT_EQ(errors().size(), 1u) << text;
        EXPECT_NE(errors()[0].find("kept as " + file() + ".bad"), std::string::npos) << errors()[0];
        EXPECT_EQ(slurp(file() + ".bad"), text) << "the bad file is kept as it was";
        // The file is moved, not copied, which leaves the path free for the new list written
        // below.
        EXPECT_FALSE(std::filesystem::exists(file()));

        EXPECT_TRUE(board.addScore("Ann", 5));
        EXPECT_EQ(slurp(file()), R"({"scores":[{"name":"Ann","score":5}]})");
        EXPECT_EQ(slurp(file() + ".bad"), text);
    }
}

TEST_F(LeaderboardTest, AnOversizedFileIsNoLeaderboard)
{
    std::string big = R"({"scores":[)";
    // The text stays valid JSON, so its size alone is what gets it refused.
    while (big.size() <= Leaderboard::kMaxFileBytes) {
        big += R"({"name":"a","score":1},)";
    }
    big += R"({"name":"a","score":1}]})";
    Leaderboard board = seeded(big);
    EXPECT_TRUE(board.scores().empty());
    EXPECT_EQ(errors().size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(file() + ".bad"));
}

TEST_F(LeaderboardTest, NamesWithQuotesAndBackslashesAreEscapedAndReadBack)
{
    Leaderboard board(file());
    board.read();
    ASSERT_TRUE(board.addScore("A\"b\\c", 5));
    ASSERT_TRUE(board.addScore("Zoë 火", 4));
    // Only the quote and the backslash gain a backslash; other characters are stored as plain
    // UTF-8.
    EXPECT_EQ(slurp(file()), "{\"scores\":[{\"name\":\"A\\\"b\\\\c\",\"score\":5},"
                             "{\"name\":\"Zoë 火\",\"score\":4}]}");
    Leaderboard again(file());
    again.read();
    EXPECT_EQ(again.scores(), board.scores());
    EXPECT_EQ(again.scores()[0].name, "A\"b\\c");
}

TEST_F(LeaderboardTest, NamesAreCleanedToOneShortLineOfText)
{
    struct Case {
        std::string in;
        std::string out;
    };
    // The limit is 16 characters, not bytes, so two-byte letters count once. Trimming also follows
    // the cut: "fifteen chars   xy" is cut to 16, ending in three spaces, and those go as well.
    // Each invalid byte becomes one replacement character. The literal with \x7f is split because
    // the "b" after it would be read as another hex digit.
    for (const Case& c : {Case{"Ann", "Ann"}, Case{"", "player"}, Case{"   ", "player"},
                          Case{"\t\n\r", "player"}, Case{"  Ann Lee  ", "Ann Lee"}, Case{"a\x01\x7f" "b\nc", "abc"},
                          Case{"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnop"},
                          Case{"ééééééééééééééééééé", "éééééééééééééééé"},
                          Case{"fifteen chars. x", "fifteen chars. x"}, Case{"fifteen chars   xy", "fifteen chars"},
                          Case{"bad \xff byte", "bad \xEF\xBF\xBD byte"}, Case{"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
                          Case{"\xE2\x80\xA8line", "line"}}) {
        EXPECT_EQ(Leaderboard::cleanName(c.in), c.out) << c.in;
    }
}

TEST_F(LeaderboardTest, AFileThatCannotBeWrittenIsReportedAndTheListStillHoldsTheEntry)
{
    // A plain file named "data" stops the folder from being created, so the write has to fail.
    write("data", "a file where the folder should be");
    Leaderboard board(file());
    board.read();
    EXPECT_FALSE(board.addScore("Ann", 5));
    EXPECT_EQ(board.scores(), (std::vector<Leaderboard::ScoreInfo>{{"Ann", 5}}));
    EXPECT_FALSE(errors().empty());
}
