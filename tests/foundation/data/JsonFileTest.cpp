#include "foundation/data/JsonFile.h"

#include "../Support.h"

#include "engine/platform/Application.h"
#include "engine/platform/Files.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace quel_test;
using Quel::JsonFile;
using engine::LogLevel;

namespace {

class Scores : public JsonFile {
public:
    std::string path;
    std::vector<std::pair<std::string, State>> imports;
    std::string json = R"({"best":[3,2],"name":"a, {b}"})";

    std::string filePath() const override { return path; }
    std::string toJson() override { return json; }

protected:
    void onImport(const std::string& fromStr, State state) override { imports.emplace_back(fromStr, state); }
};

Scores* makeScores(const std::string& path, JsonFile::State importOnAwake)
{
    engine::Object* o = engine::Object::create("scores");
    o->setActive(false);
    Scores* s = o->addComponent<Scores>();
    s->path = path;
    s->importOnAwake = importOnAwake;
    o->setActive(true);
    return s;
}

} // namespace

TEST(JsonFile, ImportsTheWholeFileAtCreation)
{
    TestWorld world;
    TempFolder folder;
    writeFile(folder / "s.json", "\xEF\xBB\xBF{\"a\":\n1}\n");
    Scores* s = makeScores(folder / "s.json", JsonFile::State::File);
    ASSERT_EQ(s->imports.size(), 1u);
    EXPECT_EQ(s->imports[0].first, "{\"a\":\n1}\n");
    EXPECT_EQ(s->imports[0].second, JsonFile::State::File);
}

TEST(JsonFile, EmptyPathWarnsAndAnUnreadableFileRaises)
{
    TestWorld world;
    TempFolder folder;
    LogCapture log;
    Scores* s = makeScores("", JsonFile::State::File);
    EXPECT_EQ(countExact(log, LogLevel::Warning, "path_ == ''"), 1);
    EXPECT_THROW(s->fileImport(folder / "none.json"), std::runtime_error);
    EXPECT_TRUE(s->imports.empty());
}

TEST(JsonFile, FormatPutsEachMemberOnItsOwnTabbedLine)
{
    EXPECT_EQ(JsonFile::formatJson(R"({"a":1,"b":2})"), "\n\t{\"a\":1\n\t, \"b\":2\n\t}\n");
}

TEST(JsonFile, FormatLeavesStringContentsAlone)
{
    struct Case {
        const char* json;
        const char* formatted;
    };
    const Case cases[] = {
        {R"({"t":"a,b{c}&d"})", "\n\t{\"t\":\"a,b{c}&d\"\n\t}\n"},
        {R"({"q":"say \"x,y\"","n":[1,2]})", "\n\t{\"q\":\"say \\\"x,y\\\"\"\n\t, \"n\":[1\n\t, 2]\n\t}\n"},
        {R"(["a\\",","])", "[\"a\\\\\"\n\t, \",\"]"},
        {"a&b", "a\n\t&b"},
    };
    for (const Case& c : cases) {
        std::string out = JsonFile::formatJson(c.json);
        EXPECT_EQ(out, c.formatted) << c.json;
        if (nlohmann::json::accept(c.json)) {
            EXPECT_EQ(nlohmann::json::parse(out), nlohmann::json::parse(c.json)) << c.json;
        }
    }
}

TEST(JsonFile, SaveWritesFormattedOrPlainJsonAndOpensTheFile)
{
    TestWorld world;
    TempFolder folder;
    Scores* s = makeScores(folder / "out/s.json", JsonFile::State::None);
    LogCapture log;
    s->saveJson();
    EXPECT_EQ(countExact(log, LogLevel::Log, "saveJson  path=" + (folder / "out/s.json")), 1);
    EXPECT_EQ(engine::files::readText(folder / "out/s.json"), JsonFile::formatJson(s->json));
    EXPECT_EQ(engine::Application::openedUrls().back(), "file://" + (folder / "out/s.json"));
    EXPECT_EQ(nlohmann::json::parse(*engine::files::readText(folder / "out/s.json")), nlohmann::json::parse(s->json));

    s->saveJsonNoFormat();
    EXPECT_EQ(engine::files::readText(folder / "out/s.json"), s->json);

    writeFile(folder / "file", "x");
    s->path = folder / "file/s.json"; // a folder that is a file: the write fails
    std::size_t opened = engine::Application::openedUrls().size();
    s->saveJson();
    EXPECT_EQ(engine::Application::openedUrls().size(), opened);
}

TEST(JsonFile, PrintAndOpenLogTheirTexts)
{
    TestWorld world;
    Scores* s = makeScores("/d/s.json", JsonFile::State::None);
    s->json = R"({"a":1})";
    LogCapture log;
    s->printJson();
    s->openJsonFile();
    EXPECT_EQ(countExact(log, LogLevel::Log, "\n\t{\"a\":1\n\t}\n"), 1);
    EXPECT_EQ(countExact(log, LogLevel::Log, "open json file! path=file:///d/s.json"), 1);
}
