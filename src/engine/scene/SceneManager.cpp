/*
 * Builds scenes from JSON documents, switches them live and unloads them, at once or through a
 * queue. Each load builds the scene first and then passes it to `goLive`, which drops other scenes
 * if asked, picks the active one, makes the new one live and tells the callbacks. Queued loads
 * split these two halves over separate frames. The scene list and the callbacks are shared by all
 * worlds, while the queue belongs to one world.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneSection.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Files.h"
#include "engine/platform/Folders.h"
#include "engine/scene/SceneReader.h"

#include <nlohmann/json.hpp>

#include <deque>

namespace engine {

namespace {

using nlohmann::json;

struct Project {
    std::vector<std::string> scenes;
    std::vector<std::function<void(Scene&)>> loaded;
    std::vector<std::function<void(int)>> unloaded;
};

Project& project()
{
    static Project p;
    return p;
}

// A path with a leading slash is used as it is; "scenes/a.json" is taken from the data folder.
std::string fullPath(const std::string& path)
{
    if (!path.empty() && path.front() == '/') {
        return path;
    }
    return Folders::dataPath() + "/" + path;
}

// Cuts at the first dot after the last slash, so "v1.2/03_ledges.scene.json" gives "03_ledges".
std::string baseName(const std::string& path)
{
    std::size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::size_t dot = name.find('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// Gives a scene that is not live yet; the caller must pass it to `goLive`. The document is checked
// before the scene is created, so a malformed one leaves no empty scene behind.
Scene* buildFromDocument(const json& doc, const std::string& name, const std::string& path, int buildIndex)
{
    if (!doc.is_object()) {
        Log::error("scene is no JSON object  file=" + path);
        return nullptr;
    }
    auto objects = doc.find("objects");
    if (objects == doc.end() || !objects->is_array()) {
        Log::error("objects == null  file=" + path);
        return nullptr;
    }
    World& world = World::current();
    Scene& scene = world.createScene(name, path, buildIndex, false);
    // Objects come before the other sections, so a section reader finds them in the scene.
    SceneReader::build(*objects, scene, nullptr, path);
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        // "objects" is already built, and "name" is passed over because the scene takes the name
        // given by the caller. The remaining keys come in sorted order, not in the order of the
        // file.
        if (it.key() == "objects" || it.key() == "name") {
            continue;
        }
        if (const SceneSectionReader* reader = sceneSectionReader(it.key())) {
            try {
                (*reader)(scene, it.value());
            } catch (const std::exception& e) {
                // The last guard of a module's section reader: the section is skipped, the scene loads.
                Log::error("scene section cannot be read  section=" + it.key() + "  file=" + path + "  reason=" + e.what());
            }
        } else {
            Log::warning("unknown scene section  section=" + it.key() + "  file=" + path);
        }
    }
    return &scene;
}

Scene* buildFromIndex(int buildIndex)
{
    const auto& scenes = project().scenes;
    if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes.size())) {
        Log::error("scene index out of range  index=" + std::to_string(buildIndex) +
                   "  scenes=" + std::to_string(scenes.size()));
        return nullptr;
    }
    std::string path = fullPath(scenes[buildIndex]);
    auto doc = SceneReader::readFile(path);
    if (!doc) {
        return nullptr;
    }
    return buildFromDocument(*doc, baseName(path), path, buildIndex);
}

void tellLoaded(Scene& scene)
{
    // Runs over a copy, since a callback may register another one and move the list's storage. The
    // new callback is first told of the next load.
    auto callbacks = project().loaded;
    for (auto& f : callbacks) {
        f(scene);
    }
}

void unloadNow(Scene& scene)
{
    // Read before unloading, because the scene must not be used afterwards.
    int index = scene.buildIndex();
    World::current().unloadScene(scene);
    auto callbacks = project().unloaded;
    for (auto& f : callbacks) {
        f(index);
    }
}

// The order matters: with `replacing`, the old scenes are gone and their callbacks told before the
// new scene's creation steps run, and the loaded callbacks come last, when its objects are live.
void goLive(Scene& scene, bool replacing)
{
    World& world = World::current();
    if (replacing) {
        for (Scene* s : world.loadedScenes()) {
            if (s != &scene) {
                unloadNow(*s);
            }
        }
    }
    // Made active before its objects' creation steps run, so that what they create lands in it.
    if (replacing || !world.activeScene() || world.activeScene()->rootCount() == 0) {
        // An added scene becomes active only if there is no active scene or that one has no root
        // objects; an active scene with three roots stays active.
        world.setActiveScene(&scene);
    }
    world.makeLive(scene);
    tellLoaded(scene);
}

// The loads of one world, run one after another in its update phase.
struct SceneLoads {
    enum class Kind { Load, LoadReplacing, Unload };
    struct Job {
        Kind kind;
        int buildIndex;
        // The scene to unload, or the one built in stage 0. As a handle it reads as none if the
        // scene goes away while the job waits.
        Ref<Scene> scene;
        AsyncOperation operation;
        // The frame in which the job was queued or last advanced; it moves on only in a later one.
        int64_t frame;
        // 0 until the scene is built, 1 while it waits to go live; unloads do not use it.
        int stage = 0;
    };
    // Only the front job is worked on. New jobs go to the back, which in a deque leaves references
    // to the front valid, so code run by `goLive` may queue more loads.
    std::deque<Job> jobs;

    explicit SceneLoads(World& world)
    {
        world.addHook(FrameSlot::SceneLoads, [this] { step(); });
    }

    // Advances the front job by at most one stage. A load queued in frame 10 is skipped at 10,
    // built at 11 and made live at 12. A second one queued behind it is built at 13 at the
    // earliest, since the call that finishes a job does not start the next.
    void step()
    {
        if (jobs.empty()) {
            return;
        }
        Job& job = jobs.front();
        int64_t frame = Time::frameCount();
        if (job.frame >= frame) {
            return;
        }
        job.frame = frame;
        if (job.kind == Kind::Unload) {
            // A scene that is already gone counts as unloaded, so the operation still succeeds.
            if (Scene* s = job.scene.get()) {
                unloadNow(*s);
            }
            finish(true);
            return;
        }
        if (job.stage == 0) {
            job.scene = buildFromIndex(job.buildIndex);
            if (!job.scene) {
                finish(false);
                return;
            }
            job.stage = 1;
            job.operation.setProgress(0.9f);
            return;
        }
        // The scene may have been unloaded since it was built; the load then fails.
        if (Scene* s = job.scene.get()) {
            goLive(*s, job.kind == Kind::LoadReplacing);
            finish(true);
        } else {
            finish(false);
        }
    }

    // The operation is copied out because `pop_front` destroys the job. A reference to that job,
    // like the one in `step`, must not be used after this call.
    void finish(bool ok)
    {
        AsyncOperation op = jobs.front().operation;
        jobs.pop_front();
        op.finish(ok);
    }

    // Stamped with the current frame, so `step` leaves the job alone until a later one.
    AsyncOperation add(Kind kind, int buildIndex, Scene* scene)
    {
        AsyncOperation op = AsyncOperation::started();
        jobs.push_back(Job{kind, buildIndex, scene, op, Time::frameCount()});
        return op;
    }
};

SceneLoads& loads() { return World::current().service<SceneLoads>(); }

} // namespace

bool SceneManager::loadProject(const std::string& path)
{
    std::string file = path.empty() ? Folders::dataPath() + "/project.json" : path;
    // Cleared before reading, so a failed load leaves no scenes of an earlier project.
    project().scenes.clear();
    auto doc = SceneReader::readFile(file);
    if (!doc) {
        return false;
    }
    if (!doc->is_object()) {
        Log::error("project is no JSON object  file=" + file);
        return false;
    }
    for (auto it = doc->begin(); it != doc->end(); ++it) {
        if (it.key() == "scenes") {
            if (!it->is_array()) {
                Log::error("scenes is no array  file=" + file);
                continue;
            }
            for (const json& s : *it) {
                // An entry that is no text is left out and the later ones move up: for ["a", 5,
                // "b"], "b" gets index 1. The result is still true.
                if (s.is_string()) {
                    project().scenes.push_back(s.get<std::string>());
                } else {
                    Log::error("scene path is no text  file=" + file);
                }
            }
        } else if (const ProjectSectionReader* reader = projectSectionReader(it.key())) {
            (*reader)(it.value());
        }
    }
    return true;
}

void SceneManager::setScenes(std::vector<std::string> paths) { project().scenes = std::move(paths); }

int SceneManager::sceneCountInBuild() { return static_cast<int>(project().scenes.size()); }

// An index out of range gives an empty path, which `sceneName` passes on as an empty name.
std::string SceneManager::scenePath(int buildIndex)
{
    const auto& scenes = project().scenes;
    return buildIndex >= 0 && buildIndex < static_cast<int>(scenes.size()) ? fullPath(scenes[buildIndex]) : "";
}

std::string SceneManager::sceneName(int buildIndex)
{
    std::string path = scenePath(buildIndex);
    return path.empty() ? "" : baseName(path);
}

// Folders do not count, so "a/intro.json" and "b/intro.json" are both "intro" and the lower index
// wins.
int SceneManager::buildIndexOf(const std::string& name)
{
    for (int i = 0; i < sceneCountInBuild(); ++i) {
        if (sceneName(i) == name) {
            return i;
        }
    }
    return -1;
}

Scene* SceneManager::loadScene(int buildIndex)
{
    Scene* scene = buildFromIndex(buildIndex);
    if (scene) {
        goLive(*scene, false);
    }
    return scene;
}

// The path is opened as given, without the data folder that listed scenes get.
Scene* SceneManager::loadSceneFile(const std::string& path)
{
    auto doc = SceneReader::readFile(path);
    if (!doc) {
        return nullptr;
    }
    Scene* scene = buildFromDocument(*doc, baseName(path), path, 0);
    if (scene) {
        goLive(*scene, false);
    }
    return scene;
}

Scene* SceneManager::loadSceneReplacing(const std::string& name)
{
    int index = buildIndexOf(name);
    if (index < 0) {
        Log::error("scene == null  name=" + name);
        return nullptr;
    }
    // Built before anything is unloaded, so a missing or malformed file leaves the loaded scenes
    // in place.
    Scene* scene = buildFromIndex(index);
    if (scene) {
        goLive(*scene, true);
    }
    return scene;
}

AsyncOperation SceneManager::loadSceneAsync(int buildIndex)
{
    // Checked at once so that a bad index is not queued. `buildFromIndex` checks again when the
    // job runs, as the scene list may have changed by then.
    if (buildIndex < 0 || buildIndex >= sceneCountInBuild()) {
        Log::error("scene index out of range  index=" + std::to_string(buildIndex) +
                   "  scenes=" + std::to_string(sceneCountInBuild()));
        return AsyncOperation();
    }
    return loads().add(SceneLoads::Kind::Load, buildIndex, nullptr);
}

AsyncOperation SceneManager::loadSceneAsync(const std::string& name)
{
    // The name is turned into an index now, but the path behind that index is read only when the
    // job runs.
    int index = buildIndexOf(name);
    if (index < 0) {
        Log::error("scene == null  name=" + name);
        return AsyncOperation();
    }
    return loads().add(SceneLoads::Kind::LoadReplacing, index, nullptr);
}

AsyncOperation SceneManager::unloadSceneAsync(Scene* scene)
{
    if (!scene || !scene->isLoaded()) {
        Log::error("scene == null  unloadSceneAsync");
        return AsyncOperation();
    }
    return loads().add(SceneLoads::Kind::Unload, scene->buildIndex(), scene);
}

Scene* SceneManager::activeScene() { return World::current().activeScene(); }
bool SceneManager::setActiveScene(Scene* scene) { return World::current().setActiveScene(scene); }
int SceneManager::sceneCount() { return static_cast<int>(World::current().loadedScenes().size()); }

// Counts through the loaded scenes, not the project's list; `sceneByBuildIndex` takes the other
// kind of index.
Scene* SceneManager::sceneAt(int index)
{
    auto scenes = World::current().loadedScenes();
    return index >= 0 && index < static_cast<int>(scenes.size()) ? scenes[index] : nullptr;
}

Scene* SceneManager::sceneByBuildIndex(int buildIndex) { return World::current().sceneByBuildIndex(buildIndex); }

void SceneManager::onSceneLoaded(std::function<void(Scene&)> callback) { project().loaded.push_back(std::move(callback)); }

void SceneManager::onSceneUnloaded(std::function<void(int)> callback)
{
    project().unloaded.push_back(std::move(callback));
}

// `origin` is not opened: it gives the scene's name and path and marks log lines. The scene is
// live on return, and the loaded callbacks have run.
Scene* SceneManager::buildScene(const std::string& text, const std::string& origin, int buildIndex)
{
    auto doc = SceneReader::parse(text, origin);
    if (!doc) {
        return nullptr;
    }
    Scene* scene = buildFromDocument(*doc, baseName(origin), origin, buildIndex);
    if (scene) {
        goLive(*scene, false);
    }
    return scene;
}

} // namespace engine
