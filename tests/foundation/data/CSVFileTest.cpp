#include "foundation/data/CSVFile.h"

#include "../Support.h"

#include "engine/platform/Application.h"

#include <gtest/gtest.h>

using namespace quel_test;
using Quel::CSVFile;
using engine::LogLevel;

namespace {

class Table : public CSVFile {
public:
    std::string path;
    std::vector<std::vector<std::string>> rows;
    std::vector<State> states;

    std::string filePath() const override { return path; }

protected:
    void onImportState(State s) override { states.push_back(s); }
    void readLine(const std::vector<std::string>& items) override { rows.push_back(items); }
};

// A table made inactive, so its fields are set before its creation step runs on activation.
Table* makeTable(const std::string& path, CSVFile::State importOnAwake)
{
    engine::Object* o = engine::Object::create("tips");
    o->setActive(false);
    Table* t = o->addComponent<Table>();
    t->path = path;
    t->importOnAwake = importOnAwake;
    o->setActive(true);
    return t;
}

} // namespace

TEST(CSVFile, ImportsAcceptedLinesAtCreationWithQuotesRemoved)
{
    TestWorld world;
    TempFolder folder;
    const std::string bad = "\xEF\xBF\xBD";
    writeFile(folder / "tips.txt", "\xEF\xBB\xBF"
                                   "// key\ttext\tcount\r\n"
                                   "\n"
                                   "\tno key\r"
                                   "hello\t\"Hi\" there\t3\n"
                                   "bye\tsee you\t\n"
                                   "one\n"
                                   "broken\t\xFF\n"
                                   "last\ta \"b\" c");
    Table* t = makeTable(folder / "tips.txt", CSVFile::State::Stream);
    const std::vector<std::vector<std::string>> expected = {
        {"hello", "Hi there", "3"}, {"bye", "see you", ""}, {"one"}, {"broken", bad}, {"last", "a b c"}};
    EXPECT_EQ(t->rows, expected);
    EXPECT_EQ(t->states, std::vector<CSVFile::State>{CSVFile::State::Stream});
    EXPECT_EQ(t->state, CSVFile::State::None);
}

TEST(CSVFile, AFileThatCannotBeReadEndsTheImportWithAnErrorAndLeavesTheStateStream)
{
    TestWorld world;
    TempFolder folder;
    LogCapture log;
    Table* t = makeTable(folder / "missing/tips.txt", CSVFile::State::Stream);
    EXPECT_EQ(t->state, CSVFile::State::Stream);
    EXPECT_TRUE(t->rows.empty());
    int withContext = 0;
    for (const engine::LogEntry& e : log.entries) {
        withContext += e.level == LogLevel::Exception && e.context == t->textForm() &&
                       e.text.find("path=" + (folder / "missing/tips.txt")) != std::string::npos;
    }
    EXPECT_EQ(withContext, 1);
    EXPECT_THROW(t->streamImport(folder / "missing/tips.txt"), std::runtime_error);
}

TEST(CSVFile, AnEmptyPathWarnsAndImportsNothing)
{
    TestWorld world;
    LogCapture log;
    Table* t = makeTable("", CSVFile::State::Stream);
    EXPECT_EQ(countExact(log, LogLevel::Warning, "path_ == ''"), 1);
    EXPECT_TRUE(t->states.empty());
    EXPECT_EQ(t->state, CSVFile::State::None);
}

TEST(CSVFile, PrintLinesLogsEveryLineReadCommentsIncluded)
{
    TestWorld world;
    TempFolder folder;
    writeFile(folder / "t.txt", "//c\na\tb\n");
    Table* t = makeTable(folder / "t.txt", CSVFile::State::None);
    t->printLines = true;
    LogCapture log;
    t->_importCSVFile();
    EXPECT_EQ(countExact(log, LogLevel::Log, "_streamImport  path=" + (folder / "t.txt")), 1);
    EXPECT_EQ(countExact(log, LogLevel::Log, "line=//c"), 1);
    EXPECT_EQ(countExact(log, LogLevel::Log, "line=a\tb"), 1);
    EXPECT_EQ(t->rows.size(), 1u);
}

TEST(CSVFile, TheWebImportIsUnfinishedAndReadsNothing)
{
    TestWorld world;
    TempFolder folder;
    writeFile(folder / "t.txt", "a\tb\n");
    LogCapture log;
    Table* t = makeTable(folder / "t.txt", CSVFile::State::WWW);
    EXPECT_EQ(countExact(log, LogLevel::Log, "_wwwImport  url=file://" + (folder / "t.txt")), 1);
    EXPECT_EQ(countExact(log, LogLevel::Error, "todo..."), 1);
    EXPECT_EQ(t->states, std::vector<CSVFile::State>{CSVFile::State::WWW});
    EXPECT_EQ(t->state, CSVFile::State::None);
    EXPECT_TRUE(t->rows.empty());
}

TEST(CSVFile, OpeningTheFileIsRecordedWhenHeadless)
{
    TestWorld world;
    Table* t = makeTable("/data/tips.txt", CSVFile::State::None);
    LogCapture log;
    t->_openCsvFile();
    EXPECT_EQ(countExact(log, LogLevel::Log, "open csv file! path=file:///data/tips.txt"), 1);
    ASSERT_FALSE(engine::Application::openedUrls().empty());
    EXPECT_EQ(engine::Application::openedUrls().back(), "file:///data/tips.txt");
}

TEST(CSVFile, FieldHelpers)
{
    LogCapture log;
    struct Case {
        const char* text;
        bool value;
        bool error;
    };
    for (const Case& c : {Case{"1", true, false}, Case{"0", false, false}, Case{"", false, false},
                          Case{"TRUE", true, false}, Case{" true ", true, false}, Case{"False", false, false},
                          Case{"yes", false, true}}) {
        log.entries.clear();
        EXPECT_EQ(CSVFile::toBoolean(c.text), c.value) << c.text;
        EXPECT_EQ(countExact(log, LogLevel::Error,
                             std::string("Failed to convert string to boolean. Raw value: ") + c.text),
                  c.error ? 1 : 0)
            << c.text;
    }
    EXPECT_EQ(CSVFile::replaceNewLineChar("a\\nb\\\\nc\\"), "a\nb\\\nc\\");
    EXPECT_EQ(CSVFile::removeSuffix("tips.en.txt"), "tips.en");
    EXPECT_EQ(CSVFile::removeSuffix("tips"), "tips");
    for (const char* skipped : {"", "\n", "\r", "//", "// note"}) {
        EXPECT_TRUE(CSVFile::ignoreLine(skipped)) << skipped;
    }
    EXPECT_FALSE(CSVFile::ignoreLine("/ key"));
}
