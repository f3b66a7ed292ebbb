#pragma once

#include "foundation/core/Singleton.h"

#include <functional>
#include <string>

namespace engine {
template <class T>
class Type;
}

namespace Quel {

/// The game controller of the boot scene (build index 0, loaded for the life of the game): playing
/// and paused, the time scale, and level scenes loaded on top of the boot scene and unloaded again.
/// Each of these moments is broadcast by name to every loaded scene's root objects with the current
/// level's build index: "onGamePause", "onGameResume", "onSceneLoadPrepare", "onScenelLoadComplete",
/// "onSceneUnloaded". Objects that must not outlive a level are parked under `temp` ("__temp__");
/// what is still there when a level is unloaded is reported and destroyed.
class QuelGame : public Singleton<QuelGame> {
public:
    /// The parking object "__temp__"; found or made in the creation step when not set.
    Ref<engine::Object> temp;
    /// Build index of the current level scene: the argument of every notification. Kept after an
    /// unload.
    int vCurSceneIndex = 0;
    bool _isPlaying = true;
    /// The time scale `resume` restores.
    float curTimeScale = 1.0f;
    std::string playerName;

    bool isPlaying() const { return _isPlaying; }
    bool isPause() const { return !_isPlaying; }
    /// Broadcasts "onGamePause", then freezes game time.
    void pause();
    /// Broadcasts "onGameResume", then restores `curTimeScale`.
    void resume();

    float timeScale() const { return curTimeScale; }
    /// Applies at once, also while paused. Below 0.00001 is logged; below 0 applies 0.
    void setTimeScale(float value);

    /// A routine for the caller to run: broadcasts "onSceneLoadPrepare", loads the level additively
    /// unless it is loaded, calls `progressFunc` (may be empty) once a frame while the load runs
    /// (never with the completed value), makes the level the active scene and broadcasts
    /// "onScenelLoadComplete". An already loaded level gets all of it in the first step. A level
    /// outside the project's scene list is logged and nothing happens.
    Routine loadSceneE(int sceneIndex, std::function<void(float)> progressFunc);
    /// A routine: broadcasts "onSceneUnloaded", unloads the current level if it is loaded, then
    /// destroys what is left under `temp` with a warning each. The boot scene is never unloaded.
    Routine unloadSceneE();

    /// `playerName`, ":" and the current level's build index.
    std::string prefSceneId() const;
    /// One log line per scene of the project's list, then one per loaded scene.
    void printAllScene();
    /// Nothing: the stock panels call it with the scene they would play next.
    void playScene(std::string scene);
    /// Broadcasts `msg` with `sceneIndex` to every root object of every loaded scene, in order; no
    /// receiver is required, and inactive objects get nothing.
    void broadcastMessageToAllScene(std::string msg, int sceneIndex);

    static void reflect(engine::Type<QuelGame>& type);

protected:
    void awake() override;

private:
    void initTemp();
    void cleanTemp();
};

} // namespace Quel
