#pragma once

#include "QuelFixture.h"

#include "character/actor/VoActor.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Script.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "game/app/VoApp.h"
#include "game/app/VoSceneRoot.h"

#include <functional>
#include <string>
#include <vector>

namespace GameTest {
// Runs the application object's routines from outside, as the screens' buttons do.
class Screen : public engine::Script {};
} // namespace GameTest

// The game on the virtual clock: a boot scene with the configuration, the game controller, the real
// camera rig and the application object holding the real climber, and the level scenes given
// (index 1 on); the level loop runs over the last two. Preferences live in the test's own folder.
class GameFixture : public QuelFixture {
protected:
    static constexpr int kSecond = 64;

    /// A UI root with the in-game display, hidden at start as in the game.
    static constexpr const char* kHudUi = R"({"name": "EventSystem", "components": ["EventSystem"]},
  {"name": "UI", "components": ["RectTransform", "Canvas", "Quel.UI.UIManager", "Quel.SingletonRoot", "Quel.UI.UIPanelFader"],
  "children": [{"name": "main", "components": ["RectTransform",
      {"type": "Quel.UI.UIPanel", "fields": {"channel": 0, "visibleStateInAwake": "Hide", "autoDestroy": false}},
      "CanvasGroup", "VoMainPanel", "VoInputPanel"],
    "children": [
      {"name": "view", "components": ["RectTransform"], "children": [
        {"name": "score", "components": ["RectTransform", "Text", "Quel.UI.ElementHandler"]},
        {"name": "timeBox", "active": false, "components": ["RectTransform"], "children": [
          {"name": "time", "components": ["RectTransform", "Text", "Quel.UI.ElementHandler",
                                          {"type": "AudioSource", "fields": {"playOnAwake": false}}]}]}]},
      {"name": "view_input", "components": ["RectTransform"], "children": [
        {"name": "leftHand", "components": ["RectTransform", "Image", "Quel.UI.UIJoystick"],
         "children": [{"name": "handle", "components": ["RectTransform", "Image"]}]}]}]}]})";

    /// The body of a level's root object: spawn marker at y = 3, the required camera, a floor under
    /// the spawn (unless `floor` is false) and `extra` objects after them (a JSON list's inside).
    static std::string level(bool tutorial, bool floor = true, const std::string& extra = {})
    {
        return std::string(R"({"objects": [{"name": "level", "components": [{"type": "VoSceneRoot", "fields": {"tutorial": )") +
               (tutorial ? "true" : "false") +
               R"(}}], "children": [{"name": "_points", "children": [{"name": "spawning", "position": [0, 3, 0]}]},
                   {"name": "Main Camera"})" +
               (floor ? R"(, {"name": "floor", "position": [0, 2, 0],
                              "components": [{"type": "BoxCollider", "fields": {"size": [30, 1, 30]}}]})"
                      : "") +
               (extra.empty() ? "" : ", " + extra) + "]}]}";
    }

    /// `bootObjects`: more root objects of the boot scene (a JSON list's inside).
    void boot(const std::vector<std::string>& levels, const std::string& bootObjects = {})
    {
        // The same game whatever ran before in this process.
        engine::Random::seed(1);
        engine::Preferences::open(folder() + "/data");
        std::vector<std::string> scenes{write("boot.json", R"({"objects": [{"name": "config", "components": ["Quel.QuelConfig"]},
            {"name": "game", "components": ["Quel.QuelGame"]},
            {"name": "keyLight", "components": ["VoSpotLight"], "children": [
                {"name": "pivot", "components": [{"type": "Light", "fields": {"color": [1, 1, 1, 1], "intensity": 1}}]}]},
            {"name": "VoApp", "active": false, "components": [{"type": "VoApp", "fields": {"sceneEndIndex": )" +
                                                  std::to_string(levels.size()) + R"(}}, "GameTest.Screen"],
             "children": [{"name": "scene_backgroundMusic",
                           "components": [{"type": "AudioSource", "fields": {"loop": true, "playOnAwake": false}}]}]})" +
                                                  (bootObjects.empty() ? "" : ", " + bootObjects) + "]}")};
        for (std::size_t i = 0; i < levels.size(); ++i) {
            scenes.push_back(write("level" + std::to_string(i + 1) + ".json", levels[i]));
        }
        engine::SceneManager::setScenes(scenes);
        engine::SceneManager::loadScene(0);
        engine::Object* appObject = nullptr;
        for (engine::Object* root : engine::SceneManager::sceneAt(0)->rootObjects()) {
            appObject = root->name() == "VoApp" ? root : appObject;
        }
        if (engine::Object* climber = engine::Resources::loadTemplate("climber/climber")) {
            engine::instantiate(*climber, appObject)->setName("mainActor");
        }
        if (engine::Object* rig = engine::Resources::loadTemplate("camera/rig")) {
            engine::instantiate(*rig, nullptr)->setName("cameraRig");
        }
        appObject->setActive(true);
        app = VoApp::singleton();
        app->sceneBeginIndex = static_cast<int>(levels.size()) - 1;
        screen = app->getComponent<GameTest::Screen>();
        step();
    }
    ~GameFixture() override
    {
        engine::SceneManager::setScenes({});
        engine::Preferences::open("");
    }

    /// Loads the level and starts a game in it, without the busy overlay.
    void playLevel(int index)
    {
        app->curSceneIndex = index;
        screen->startRoutine(app->loadSceneE(0.0f));
    }
    /// Runs until the condition holds, at most `seconds`; false when it never did.
    bool runUntil(const std::function<bool()>& done, double seconds = 10.0)
    {
        for (int i = 0; i < seconds * kSecond; ++i) {
            if (done()) {
                return true;
            }
            step();
        }
        return done();
    }
    int loadedLevel() const
    {
        return engine::SceneManager::sceneCount() > 1 ? engine::SceneManager::sceneAt(1)->buildIndex() : -1;
    }
    bool levelIn() const { return VoSceneRoot::singleton() != nullptr; }
    engine::Object* inLevel(const std::string& path) const
    {
        VoSceneRoot* root = VoSceneRoot::singleton();
        return root ? root->object().find(path) : nullptr;
    }
    /// The errors, without the scene checker's findings about bare test scenes.
    std::vector<std::string> gameErrors() const
    {
        std::vector<std::string> out;
        for (const std::string& e : errors()) {
            if (e.rfind("scene ", 0) != 0) {
                out.push_back(e);
            }
        }
        return out;
    }

    VoApp* app = nullptr;
    GameTest::Screen* screen = nullptr;
};
