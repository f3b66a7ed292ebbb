// The levels the game ships (assets/scenes/01_proving.json, 02_tutorial.json): each loads without a
// log entry, meets the level content contract, and keeps the names that tests and the tutorial's
// route address.
#include "QuelFixture.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/platform/Files.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "game/app/SceneChecker.h"
#include "game/app/VoSceneRoot.h"
#include "game/level/LevelTriggers.h"

#include <string>
#include <vector>

using namespace engine;

class ShippedLevelsTest : public QuelFixture {
protected:
    Scene* load(const std::string& file, int buildIndex)
    {
        const std::string path = Resources::folder() + "/../scenes/" + file;
        std::optional<std::string> text = files::readText(path);
        EXPECT_TRUE(text.has_value()) << path;
        return text ? SceneManager::buildScene(*text, file, buildIndex) : nullptr;
    }
};

TEST_F(ShippedLevelsTest, EachLoadsCleanlyAndMeetsTheContract)
{
    struct Case {
        const char* file;
        int buildIndex;
        bool tutorial;
        std::vector<std::string> names; ///< Objects a test or a route finds by name.
    };
    const Case cases[] = {
        {"01_proving.json", 1, false,
         {"score_1", "time_1", "exit", "checkpoint_1", "plateGear/plate", "leverGear/lever/arm", "handleGear/handle",
          "explosion_1", "launch_1", "rbs/crate_1", "rbs/boulder_1", "island_1", "bobRock_1", "pond", "lightZone_1",
          "showcase_1"}},
        {"02_tutorial.json", 2, true,
         {"walk", "look", "jump", "grab", "climb", "checkpoint_1", "dockA", "dockB", "gateGear/handle", "bridge1",
          "bridge2", "wall", "exit"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        logs.clear();
        Scene* scene = load(c.file, c.buildIndex);
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(errors(), std::vector<std::string>{});
        EXPECT_EQ(warnings(), std::vector<std::string>{});
        EXPECT_EQ(SceneChecker::checkLevel(*scene), std::vector<std::string>{});

        Object* root = scene->rootObjects().front();
        auto* sceneRoot = root->getComponent<VoSceneRoot>();
        ASSERT_NE(sceneRoot, nullptr);
        EXPECT_EQ(sceneRoot->tutorial, c.tutorial);
        for (const std::string& name : c.names) {
            EXPECT_NE(root->find(name), nullptr) << name;
        }
        // The exit is the one a route walks into, at the end of the level.
        Object* exit = root->find("exit");
        ASSERT_NE(exit, nullptr);
        EXPECT_NE(exit->getComponent<VoToNextScene>(), nullptr);
        world.unloadScene(*scene);
    }
}
