/*
 * Checks the order of the game's debug console entries and what applying three of them does to
 * VoApp, DbgOptions and Preferences. Values go in as JSON through the fixture's apply, and an
 * empty string comes back when an entry succeeds. The DbgOptions instance outlives a single test,
 * so the fixture sets its sceneIndex to 1 both before and after.
 */
#include "game/GameFixture.h"

#include "engine/platform/DebugConsole.h"
#include "engine/platform/Preferences.h"
#include "game/screens/DbgOptions.h"

#include <nlohmann/json.hpp>

#include <algorithm>

using namespace engine;

class DbgOptionsTest : public GameFixture {
protected:
    DbgOptionsTest()
    {
        DbgOptions::instance().sceneIndex = 1;
        boot({level(false), level(false)});
    }
    ~DbgOptionsTest() override { DbgOptions::instance().sceneIndex = 1; }

    std::string apply(const char* name, nlohmann::json value)
    {
        // A JSON null is passed on as a null pointer, which is how an entry without a value is
        // applied.
        return DebugConsole::apply(name, value.is_null() ? nullptr : &value);
    }
};

TEST_F(DbgOptionsTest, TheGamesEntriesComeInTheirOrder)
{
    std::vector<std::string> names;
    for (const ConsoleEntry& e : DebugConsole::entries()) {
        names.push_back(e.name);
    }
    const std::vector<std::string> ours{"ClearSaveStore", "_TestMode", "SceneIndex", "LoadScene"};
    auto first = std::find(names.begin(), names.end(), ours.front());
    ASSERT_NE(first, names.end());
    // Other entries may come before or after; only the run of four from the first name on is
    // compared.
    EXPECT_EQ(std::vector<std::string>(first, std::min(first + 4, names.end())), ours);
}

TEST_F(DbgOptionsTest, TheEntriesSwitchTestModeSetTheLevelAndClearTheStore)
{
    EXPECT_EQ(apply("_TestMode", true), "");
    EXPECT_TRUE(app->testMode);
    EXPECT_EQ(apply("_TestMode", false), "");
    EXPECT_FALSE(app->testMode);

    EXPECT_EQ(DbgOptions::instance().SceneIndex(), 1) << "the default";
    EXPECT_EQ(apply("SceneIndex", 2), "");
    EXPECT_EQ(DbgOptions::instance().sceneIndex, 2);

    // One key of the saved level and one of the settings show that the clearing covers both.
    Preferences::setInt(VoApp::kSaveSceneKey, 2);
    Preferences::setString("setting (Quel.QuelSetting).volume", "1");
    EXPECT_EQ(apply("ClearSaveStore", nullptr), "");
    EXPECT_FALSE(Preferences::hasKey(VoApp::kSaveSceneKey));
    EXPECT_FALSE(Preferences::hasKey("setting (Quel.QuelSetting).volume"));
    const std::vector<std::string> plain = texts(LogLevel::Log);
    EXPECT_EQ(std::count(plain.begin(), plain.end(), "Clearing SaveStore"), 1) << "a plain log entry";
    EXPECT_EQ(app->lastScene(), app->sceneBeginIndex) << "the stored level is gone";
}
