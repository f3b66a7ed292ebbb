#include "QuelFixture.h"

#include "engine/core/Scene.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/SceneManager.h"
#include "game/app/SceneChecker.h"

#include <algorithm>

using namespace engine;

namespace {

// A level that meets the contract as far as this program's classes go: root, spawn marker, camera,
// a travelling island on two waypoints, a floor above the world's.
const char* const kLevel = R"({"objects": [
    {"name": "level", "components": ["VoSceneRoot"], "children": [
        {"name": "_points", "children": [{"name": "spawning", "position": [0, 3, 0]}]},
        {"name": "Main Camera"},
        {"name": "floor", "position": [0, -1, 0], "components": [{"type": "BoxCollider", "fields": {"size": [20, 1, 20]}}]},
        {"name": "path", "children": [{"name": "a"}, {"name": "b", "position": [0, 5, 0]}]},
        {"name": "island", "components": [{"type": "VoFloatingIsland", "fields": {"pathRoot": {"ref": "level/path"}}}]}
    ]}]})";

bool has(const std::vector<std::string>& found, const std::string& part)
{
    return std::any_of(found.begin(), found.end(), [&](const std::string& f) { return f.find(part) != std::string::npos; });
}

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

} // namespace

class SceneCheckerTest : public QuelFixture {
protected:
    std::vector<std::string> checkLevel(const std::string& text)
    {
        Scene* scene = SceneManager::buildScene(text, "level.json", 3);
        EXPECT_NE(scene, nullptr);
        std::vector<std::string> found = scene ? SceneChecker::checkLevel(*scene) : std::vector<std::string>{};
        if (scene) {
            world.unloadScene(*scene);
        }
        return found;
    }
};

TEST_F(SceneCheckerTest, ALevelThatMeetsTheContractLacksOnlyItsExit)
{
    // The exit's class is not built into this program yet, so every level lacks it.
    EXPECT_EQ(checkLevel(kLevel), std::vector<std::string>{"0 exits (VoToNextScene), exactly one expected"});
}

TEST_F(SceneCheckerTest, EveryMissingItemOfALevelIsReportedAtOnce)
{
    struct Case {
        const char* name;
        std::string level;
        std::vector<std::string> findings;
    };
    const std::string level = kLevel;
    const Case cases[] = {
        {"no spawn marker", replaced(level, R"({"name": "spawning", "position": [0, 3, 0]})", R"({"name": "start"})"),
         {"missing child \"_points/spawning\" under \"level\""}},
        {"no camera and no spawn marker",
         replaced(replaced(level, R"({"name": "Main Camera"},)", ""), R"("name": "_points")", R"("name": "points")"),
         {"missing child \"_points/spawning\" under \"level\"", "missing child \"Main Camera\" under \"level\""}},
        {"no root", replaced(level, R"("components": ["VoSceneRoot"], )", ""), {"missing an object with VoSceneRoot"}},
        {"an island on one waypoint", replaced(level, R"(, {"name": "b", "position": [0, 5, 0]})", ""),
         {"the path of \"level/island\" needs two waypoints or more"}},
        {"an island without a path", replaced(level, R"({"pathRoot": {"ref": "level/path"}})", "{}"),
         {"the path of \"level/island\" needs two waypoints or more"}},
        {"an island carrying its own path",
         replaced(replaced(level, R"({"name": "path", "children": [{"name": "a"}, {"name": "b", "position": [0, 5, 0]}]},)", ""),
                  R"("pathRoot": {"ref": "level/path"}}}]})",
                  R"("pathRoot": {"ref": "level/island/path"}}}], "children": [{"name": "path", "children": [{"name": "a"}, {"name": "b"}]}]})"),
         {"the path of \"level/island\" moves with it"}},
        {"a floor below the world's", replaced(level, R"("position": [0, -1, 0])", R"("position": [0, -50, 0])"),
         {"geometry below y = -50 at \"level/floor\""}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> found = checkLevel(c.level);
        for (const std::string& f : c.findings) {
            EXPECT_TRUE(has(found, f)) << c.name << ": " << f;
        }
        EXPECT_EQ(found.size(), c.findings.size() + 1) << c.name << ": and the exit";
    }
}

TEST_F(SceneCheckerTest, TheBootSceneReportsTheClimbersMissingPartsAndATurnedParent)
{
    Scene* scene = SceneManager::buildScene(R"({"objects": [
        {"name": "game", "components": ["Quel.QuelGame"]},
        {"name": "VoApp", "components": ["VoApp"], "children": [
            {"name": "mainActor", "rotation": [0, 90, 0], "children": [{"name": "actor"}, {"name": "actorRagrig"}]},
            {"name": "scene_backgroundMusic", "components": [{"type": "AudioSource", "fields": {"loop": true, "playOnAwake": true}}]}
        ]}]})", "boot.json", 0);
    ASSERT_NE(scene, nullptr);
    const std::vector<std::string> found = SceneChecker::check(*scene);
    for (const char* f : {"missing an object with Quel.QuelConfig", "missing an object with Quel.QuelSetting",
                          "missing child \"states/jump\" under \"VoApp/mainActor/actor\"",
                          "missing child \"Head\" under \"VoApp/mainActor/actorRagrig\"",
                          "missing a collider on \"VoApp/mainActor/actor\"",
                          "rotation on the actor's parent \"VoApp/mainActor\"",
                          "\"scene_backgroundMusic\" must loop and not play at creation",
                          "fog must be on in the boot scene", "missing an object with VoSpotLight"}) {
        EXPECT_TRUE(has(found, f)) << f;
    }
    EXPECT_FALSE(has(found, "missing an object with Quel.QuelGame"));
    EXPECT_FALSE(has(found, "missing an object with VoApp"));
}

TEST_F(SceneCheckerTest, WhileTheGameRunsEachSceneIsReportedAsItLoads)
{
    Preferences::open(folder() + "/data");
    SceneManager::setScenes({write("boot.json", R"({"objects": [{"name": "VoApp", "components": ["VoApp"]}]})"),
                             write("proving.json", R"({"objects": [{"name": "level", "components": ["VoSceneRoot"]}]})")});
    SceneManager::loadScene(0);
    EXPECT_TRUE(std::any_of(logs.begin(), logs.end(), [](const LogEntry& e) {
        return e.level == LogLevel::Error && e.text == "scene boot: missing an object with Quel.QuelGame";
    }));
    logs.clear();
    SceneManager::loadScene(1);
    EXPECT_TRUE(logged("scene proving: missing child \"_points/spawning\" under \"level\""));
    EXPECT_TRUE(logged("scene proving: missing child \"Main Camera\" under \"level\""));
    SceneManager::setScenes({});
    Preferences::open("");
}
