#pragma once

#include "engine/scene/AsyncOperation.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Scene;

/// The project's scenes by index (the project file's "scenes" list; index 0 is the boot scene) and
/// their loading. Loads run one after another in the update phase: a load started in frame N reads its
/// file in frame N+1 (progress 0.9) and is done in frame N+2, when its objects exist and their
/// creation and enable steps have run. Their start steps run in the next frame.
class SceneManager {
public:
    /// Reads the project file (default: "project.json" in the data folder) and its sections. False,
    /// logged, when it is missing or malformed; the scene list is then empty.
    static bool loadProject(const std::string& path = {});
    /// Sets the scene list directly (tests, tools).
    static void setScenes(std::vector<std::string> paths);

    static int sceneCountInBuild();
    static std::string scenePath(int buildIndex);
    /// The file name without folder and ending: "03_ledges".
    static std::string sceneName(int buildIndex);
    /// -1 when no scene has that name.
    static int buildIndexOf(const std::string& name);

    /// Loads at once, added to the loaded scenes; nullptr (logged) for an invalid index or file.
    static Scene* loadScene(int buildIndex);
    /// Loads a scene file outside the project's list at once (the runner's `--boot`), added to the
    /// loaded scenes with build index 0.
    static Scene* loadSceneFile(const std::string& path);
    /// Loads at once, replacing every loaded scene.
    static Scene* loadSceneReplacing(const std::string& name);
    static AsyncOperation loadSceneAsync(int buildIndex);
    /// Replaces every loaded scene once done.
    static AsyncOperation loadSceneAsync(const std::string& name);
    /// Runs the scene's destruction steps and drops it, in the next frame.
    static AsyncOperation unloadSceneAsync(Scene* scene);

    static Scene* activeScene();
    static bool setActiveScene(Scene* scene);
    static int sceneCount();
    static Scene* sceneAt(int index);
    static Scene* sceneByBuildIndex(int buildIndex);

    /// Told after a scene was loaded, and after one was unloaded (with its build index).
    static void onSceneLoaded(std::function<void(Scene&)> callback);
    static void onSceneUnloaded(std::function<void(int buildIndex)> callback);

    /// Builds a scene from a scene document (for tests and tools); nullptr when it is malformed.
    static Scene* buildScene(const std::string& text, const std::string& origin, int buildIndex = -1);
};

} // namespace engine
