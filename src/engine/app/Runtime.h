#pragma once

#include "engine/core/Log.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class HeadlessPlatform;
class Platform;
class World;

/// How one run of the game is set up; the game and the runner differ only here.
struct RuntimeOptions {
    /// The folder that stands for the user's: DIR/data holds the preferences and saved files, DIR/config
    /// the application data. Empty: the XDG folders.
    std::string home;
    /// Frames a second of the virtual clock (every frame is exactly 1/fps s); 0 for the real clock.
    int fps = 60;
    int width = 1280;
    int height = 720;
    uint32_t seed = 1;
    /// A scene file to boot instead of the project's scene 0.
    std::string bootScene;
    /// The project file; empty for "project.json" in the data folder.
    std::string project;
    /// A window (the game) or none (the runner); with a window, sounds go to the sound card.
    bool window = false;
};

/// The engine put together: the world, the project, the boot scene, the preferences and the clock.
/// Each `frame()` runs one frame. Destroying it tells the scripts the application quits and saves
/// the preferences.
class Runtime {
public:
    explicit Runtime(RuntimeOptions options);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    /// Loads the project and the boot scene. False (logged) when the boot scene cannot be loaded;
    /// `bootError()` then says why.
    bool boot();
    /// Why the boot scene did not load: the errors its loading logged (a file that is no JSON names
    /// its path, line and reason), one a line. Empty after a good boot.
    const std::string& bootError() const { return bootError_; }
    /// The entries logged from the runtime's making up to this call (a broken preference file, say),
    /// for a listener that comes later; later calls give nothing.
    std::vector<LogEntry> takeEarlyLog();
    /// Runs one frame: on the virtual clock, exactly 1/fps s after the previous one, else on the real
    /// clock. False, and no frame, once the game is to end (the window closed, `Application::quit`).
    bool frame();
    /// The application goes to the background (true) or comes back (false); the runner's commands.
    void setBackground(bool background);
    void resize(int width, int height);

    World& world();
    Platform& platform();
    const RuntimeOptions& options() const { return options_; }
    int64_t framesRun() const { return frames_; }

private:
    bool loadBootScene();

    RuntimeOptions options_;
    std::unique_ptr<World> world_;
    std::unique_ptr<Platform> platform_;
    HeadlessPlatform* headless_ = nullptr;
    int64_t frames_ = 0;
    std::string bootError_;
    std::vector<LogEntry> earlyLog_;
    Log::SubscriberId earlyLogId_ = -1;
};

} // namespace engine
