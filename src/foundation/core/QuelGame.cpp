/*
 * Runs the game's play state and its level changes, with vCurSceneIndex and curTimeScale as the
 * shared state. A level change starts in loadSceneE, which records the index, announces it, waits
 * for the load and activates the scene. unloadSceneE later works from that recorded index, so it
 * takes no argument. Both, like pause and resume, tell the scenes through
 * broadcastMessageToAllScene. The two scene methods are coroutines, so a load or unload completes
 * only if the caller runs them to the end.
 */
#include "foundation/core/QuelGame.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/scene/SceneManager.h"
#include "foundation/helpers/EntityEx.h"
#include "foundation/helpers/StringEx.h"

#include <algorithm>

REGISTER_TYPE(Quel::QuelGame);

namespace Quel {

namespace {
// Only the limit for logging in setTimeScale, not a clamp. The log text there spells the number
// out, so change both together.
constexpr float kSmallestTimeScale = 0.00001f;
constexpr const char* kTempName = "__temp__";
} // namespace

// Writing the timeScale property goes through setTimeScale and reaches engine time at once; the
// curTimeScale field is the bare stored value, which the engine sees only at the next resume or
// setTimeScale.
void QuelGame::reflect(engine::Type<QuelGame>& type)
{
    type.field("temp", &QuelGame::temp)
        .field("vCurSceneIndex", &QuelGame::vCurSceneIndex)
        .field("_isPlaying", &QuelGame::_isPlaying)
        .field("curTimeScale", &QuelGame::curTimeScale)
        .field("playerName", &QuelGame::playerName)
        .property("isPlaying", &QuelGame::isPlaying)
        .property("isPause", &QuelGame::isPause)
        .property("timeScale", &QuelGame::timeScale, &QuelGame::setTimeScale)
        .property("prefSceneId", &QuelGame::prefSceneId)
        .method("pause", &QuelGame::pause)
        .method("resume", &QuelGame::resume)
        .method("loadSceneE", &QuelGame::loadSceneE)
        .method("unloadSceneE", &QuelGame::unloadSceneE)
        .method("printAllScene", &QuelGame::printAllScene)
        .method("playScene", &QuelGame::playScene)
        .method("broadcastMessageToAllScene", &QuelGame::broadcastMessageToAllScene)
        .method("initTemp", &QuelGame::initTemp, engine::Access::Private)
        .method("cleanTemp", &QuelGame::cleanTemp, engine::Access::Private);
}

void QuelGame::awake()
{
    Singleton::awake();
    initTemp();
    engine::Scene* active = engine::SceneManager::activeScene();
    engine::Scene* first = engine::SceneManager::sceneAt(0);
    // Only reported, nothing is corrected: an active scene with build index 2 while the first
    // loaded one has 0 gives the error.
    if (active && first && active->buildIndex() != first->buildIndex()) {
        engine::Log::error("activeScene.buildIndex != SceneManager.GetSceneAt(0).buildIndex  activeScene=" +
                           active->name());
    }
}

void QuelGame::initTemp()
{
    // A parking object already set is kept, so a repeated call changes nothing.
    if (temp) {
        return;
    }
    engine::Object* found = engine::Object::findActive(kTempName);
    temp = found ? found : engine::Object::create(kTempName);
}

void QuelGame::cleanTemp()
{
    if (!temp) {
        return;
    }
    // Every leftover is reported before the first one is destroyed, so the log lists them all
    // while they still exist.
    for (engine::Object* child : temp->children()) {
        engine::Log::warning("leak temp entity g=" + child->textForm(), child);
    }
    for (engine::Object* child : temp->children()) {
        EntityEx::destroy(child);
    }
}

void QuelGame::pause()
{
    if (!_isPlaying) {
        engine::Log::error("isPause == true", this);
        return;
    }
    // The flag changes before the broadcast, so receivers of "onGamePause" already read isPause as
    // true. curTimeScale is left alone, because resume needs it.
    _isPlaying = false;
    broadcastMessageToAllScene("onGamePause", vCurSceneIndex);
    engine::Time::setTimeScale(0.0f);
}

void QuelGame::resume()
{
    if (_isPlaying) {
        engine::Log::error("isPlaying == true", this);
        return;
    }
    _isPlaying = true;
    broadcastMessageToAllScene("onGameResume", vCurSceneIndex);
    // Uses the scale held now, not the one at the time of the pause: if setTimeScale(0.5) was
    // called in between, the game resumes at 0.5.
    engine::Time::setTimeScale(curTimeScale);
}

void QuelGame::setTimeScale(float value)
{
    // Logging does not reject the value: 0.000001 is logged and still applied, -2 is logged and
    // applied as 0.
    if (!(value >= kSmallestTimeScale)) {
        engine::Log::error("value <= 0.00001f  value=" + StringEx::floatText(value), this);
    }
    // Scaled time never runs backwards.
    curTimeScale = std::max(value, 0.0f);
    engine::Time::setTimeScale(curTimeScale);
}

void QuelGame::broadcastMessageToAllScene(std::string msg, int sceneIndex)
{
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i) {
        engine::Scene* scene = engine::SceneManager::sceneAt(i);
        if (!scene || !scene->isLoaded()) {
            continue;
        }
        for (engine::Object* root : scene->rootObjects()) {
            root->broadcastMessage(msg, sceneIndex);
        }
    }
}

engine::Routine QuelGame::loadSceneE(int sceneIndex, std::function<void(float)> progressFunc)
{
    // With three scenes in the list, 0 to 2 pass. A refused index leaves vCurSceneIndex as it was
    // and broadcasts nothing.
    if (sceneIndex < 0 || sceneIndex >= engine::SceneManager::sceneCountInBuild()) {
        engine::Log::error("sceneIndex not in the scene list  sceneIndex=" + std::to_string(sceneIndex),
                           this);
        co_return;
    }
    vCurSceneIndex = sceneIndex;
    // Sent before the load starts, so the objects of a level not yet loaded do not receive it;
    // they first hear "onScenelLoadComplete".
    broadcastMessageToAllScene("onSceneLoadPrepare", vCurSceneIndex);
    if (!engine::SceneManager::sceneByBuildIndex(sceneIndex)) {
        engine::AsyncOperation load = engine::SceneManager::loadSceneAsync(sceneIndex);
        // The state is tested before each report, so a load that is done at the first test never
        // calls progressFunc.
        while (!load.isDone()) {
            if (progressFunc) {
                progressFunc(load.progress());
            }
            co_await engine::nextFrame();
        }
    }
    // Looked up again because the load gives back only an operation, not the scene; none here
    // means the load produced no such scene.
    engine::Scene* scene = engine::SceneManager::sceneByBuildIndex(vCurSceneIndex);
    if (!scene) {
        engine::Log::error("scene == null  sceneIndex=" + std::to_string(vCurSceneIndex), this);
        co_return;
    }
    // Activated before the broadcast, so receivers already find the level as the active scene.
    engine::SceneManager::setActiveScene(scene);
    broadcastMessageToAllScene("onScenelLoadComplete", vCurSceneIndex);
}

engine::Routine QuelGame::unloadSceneE()
{
    // Index 0 is both the boot scene and the starting value, so this also stops an unload before
    // any level was loaded.
    if (vCurSceneIndex == 0) {
        engine::Log::error("vCurSceneIndex == 0", this);
        co_return;
    }
    // Despite its name the message goes out before the unload, while the level's own objects can
    // still receive it.
    broadcastMessageToAllScene("onSceneUnloaded", vCurSceneIndex);
    if (engine::Scene* scene = engine::SceneManager::sceneByBuildIndex(vCurSceneIndex)) {
        co_await engine::SceneManager::unloadSceneAsync(scene);
    }
    // Runs after the awaited unload, so objects parked under temp during the level's teardown are
    // caught too.
    cleanTemp();
}

std::string QuelGame::prefSceneId() const
{
    // Player "Ann" on level 3 gives "Ann:3".
    return playerName + ":" + std::to_string(vCurSceneIndex);
}

void QuelGame::printAllScene()
{
    // The dirty entry is fixed text, not read from the scene.
    const auto line = [](const char* label, const std::string& name, const std::string& path, bool loaded,
                         int buildIndex, std::size_t rootCount) {
        engine::Log::log(std::string(label) + name + "\nscene.path=" + path + "\nscene.isLoaded=" +
                         (loaded ? "true" : "false") + "\nscene.buildIndex=" + std::to_string(buildIndex) +
                         "\nscene.isDirty=false" + "\nscene.rootCount=" + std::to_string(rootCount));
    };
    // Goes by build index, so scenes that are not loaded are listed too, with a root count of 0;
    // the second loop goes by position among the loaded scenes.
    for (int i = 0; i < engine::SceneManager::sceneCountInBuild(); ++i) {
        engine::Scene* loaded = engine::SceneManager::sceneByBuildIndex(i);
        line("SceneByBuild:\nscene.name=", engine::SceneManager::sceneName(i),
             engine::SceneManager::scenePath(i), loaded != nullptr, i, loaded ? loaded->rootCount() : 0);
    }
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i) {
        engine::Scene* s = engine::SceneManager::sceneAt(i);
        line("loaded Scenes:\nscene.name=", s->name(), s->path(), s->isLoaded(), s->buildIndex(),
             s->rootCount());
    }
}

void QuelGame::playScene(std::string scene) {}

} // namespace Quel
