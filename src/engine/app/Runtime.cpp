#include "engine/app/Runtime.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/platform/Folders.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Screen.h"
#include "engine/platform/WebRequest.h"
#include "engine/scene/SceneManager.h"

#include <chrono>

namespace engine {

namespace {
double realSeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

Runtime::Runtime(RuntimeOptions options) : options_(std::move(options))
{
    Log::setMainThread();
    Folders::useHome(options_.home);
    Preferences::open(Folders::persistentDataPath());
    Screen::setSize(options_.width, options_.height);
    Random::seed(options_.seed);
    world_ = std::make_unique<World>();
    world_->addHook(FramePhase::Input, [] { WebRequest::pollAll(); }, -100);
    realStart_ = realSeconds();
}

Runtime::~Runtime()
{
    world_->applicationQuit();
    Preferences::save();
    world_.reset();
}

World& Runtime::world() { return *world_; }

bool Runtime::boot()
{
    SceneManager::loadProject(options_.project);
    if (!options_.bootScene.empty()) {
        return SceneManager::loadSceneFile(options_.bootScene) != nullptr;
    }
    if (SceneManager::sceneCountInBuild() == 0) {
        Log::error("scenes == 0  no boot scene in the project");
        return false;
    }
    return SceneManager::loadScene(0) != nullptr;
}

void Runtime::frame()
{
    ++frames_;
    double now = options_.fps > 0 ? static_cast<double>(frames_) / options_.fps : realSeconds() - realStart_;
    world_->frame(now);
}

void Runtime::setBackground(bool background)
{
    if (background != background_) {
        background_ = background;
        world_->applicationPause(background);
    }
}

} // namespace engine
