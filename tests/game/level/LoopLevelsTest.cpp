/*
 * Walks the shipped scene folder, builds each numbered loop level in turn and runs the content
 * check on it, so a level file added within the number range is tested without a change here.
 */
#include "QuelFixture.h"

#include "engine/core/Scene.h"
#include "engine/platform/Files.h"
#include "engine/platform/Folders.h"
#include "engine/scene/SceneManager.h"
#include "game/app/SceneChecker.h"

#include <filesystem>
#include <regex>

using namespace engine;

// Every level of the loop that the game ships (assets/scenes/NN_name.json, NN from 03 to 12) loads
// without a log entry and meets the level content contract.
class LoopLevelsTest : public QuelFixture {};

TEST_F(LoopLevelsTest, EachLoopLevelLoadsCleanlyAndMeetsTheContract)
{
    // Matches the whole file name and captures the two digits: 07_name.json gives index 7.
    const std::regex loopLevel(R"((\d\d)_\w+\.json)");
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Folders::dataPath() + "/scenes")) {
        const std::string name = entry.path().filename().string();
        std::smatch m;
        if (!std::regex_match(name, m, loopLevel)) {
            continue;
        }
        const int index = std::stoi(m[1].str());
        if (index < 3 || index > 12) {
            continue;
        }
        const std::optional<std::string> text = files::readText(entry.path().string());
        ASSERT_TRUE(text) << name;
        // Emptied before each build, so an entry is blamed on the level that caused it.
        logs.clear();
        Scene* scene = SceneManager::buildScene(*text, name, index);
        ASSERT_NE(scene, nullptr) << name;
        for (const LogEntry& e : logs) {
            ADD_FAILURE() << name << " logged while loading: " << e.text;
        }
        EXPECT_EQ(SceneChecker::checkLevel(*scene), std::vector<std::string>{}) << name;
        // Unloaded before the next build, so levels do not pile up in the world.
        world.unloadScene(*scene);
        ++checked;
    }
    // Without this, an empty or wrong folder would pass unnoticed.
    EXPECT_GT(checked, 0) << "no loop level in " << Folders::dataPath() << "/scenes";
}
