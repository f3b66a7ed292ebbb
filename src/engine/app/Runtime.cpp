/*
 * Assembles the engine in a fixed order, boots a scene and then drives the world one frame at a
 * time. Each frame polls the platform, stops there if it wants to quit, and otherwise runs the
 * world at the chosen time and swaps buffers. Log entries are gathered by two separate
 * subscriptions: one from construction until takeEarlyLog, one only while boot loads.
 */
#include "engine/app/Runtime.h"

#include "engine/audio/Mixer.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/platform/Folders.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/platform/WebRequest.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"

namespace engine {

Runtime::Runtime(RuntimeOptions options) : options_(std::move(options))
{
    Log::setMainThread();
    // Subscribed before the folders and preferences are set up, so what they log is kept. The
    // callback holds `this`, so it must be unsubscribed before the runtime goes.
    earlyLogId_ = Log::subscribe([this](const LogEntry& e) { earlyLog_.push_back(e); });
    Folders::useHome(options_.home);
    Preferences::open(Folders::persistentDataPath());
    Random::seed(options_.seed);
    Mixer::setUseDevice(options_.window);
    world_ = std::make_unique<World>();
    if (options_.window) {
        WindowOptions window;
        platform_ = std::make_unique<SdlPlatform>(*world_, window);
        if (platform_->hasWindow()) {
            Renderer& renderer = world_->service<Renderer>();
            renderer.setWindowTarget(true);
            renderer.setDrawing(true);
        }
    } else {
        auto headless = std::make_unique<HeadlessPlatform>(*world_, options_.width, options_.height);
        // A non-owning view of what platform_ owns; it stays null with a window, which turns
        // setBackground and resize into no-ops.
        headless_ = headless.get();
        platform_ = std::move(headless);
    }
    world_->addHook(FrameSlot::WebRequests, [] { WebRequest::pollAll(); });
}

Runtime::~Runtime()
{
    takeEarlyLog();
    // A quit the platform saw has told the scripts already.
    if (!platform_->shouldQuit()) {
        world_->applicationQuit();
    }
    // Saved after the scripts heard of the quit, so preferences they set in response are included.
    Preferences::save();
    // Left to the members' reverse order of declaration, the platform would go first; the world,
    // which it was built on, is destroyed while it still exists.
    world_.reset();
    platform_.reset();
}

World& Runtime::world() { return *world_; }
Platform& Runtime::platform() { return *platform_; }

bool Runtime::boot()
{
    std::vector<std::string> errors;
    Log::SubscriberId id = Log::subscribe([&errors](const LogEntry& e) {
        if (e.level == LogLevel::Error || e.level == LogLevel::Exception) {
            errors.push_back(e.text);
        }
    });
    bool booted = loadBootScene();
    // The callback refers to the local `errors`, so it must not outlive this function.
    Log::unsubscribe(id);
    bootError_.clear();
    if (!booted) {
        for (const std::string& e : errors) {
            bootError_ += (bootError_.empty() ? "" : "\n") + e;
        }
    }
    return booted;
}

std::vector<LogEntry> Runtime::takeEarlyLog()
{
    if (earlyLogId_ >= 0) {
        Log::unsubscribe(earlyLogId_);
        earlyLogId_ = -1;
    }
    return std::move(earlyLog_);
}

bool Runtime::loadBootScene()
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

bool Runtime::frame()
{
    platform_->pollEvents();
    if (platform_->shouldQuit()) {
        return false;
    }
    ++frames_;
    // Computed from the frame count rather than by adding steps, so rounding does not build up: at
    // 60 fps, frame 90 is at 1.5 s.
    double now = options_.fps > 0 ? static_cast<double>(frames_) / options_.fps : platform_->now();
    world_->frame(now);
    platform_->swapBuffers();
    return true;
}

void Runtime::setBackground(bool background)
{
    if (headless_) {
        headless_->setBackground(background);
    }
}

void Runtime::resize(int width, int height)
{
    if (headless_) {
        headless_->resize(width, height);
    }
}

} // namespace engine
