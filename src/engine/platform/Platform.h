#pragma once

namespace engine {

class World;

/// What the game runs on: a window with the operating system's events (`SdlPlatform`), or nothing
/// at all (`HeadlessPlatform`, the runner). Either feeds `Input`, the screen size and the world's
/// application notices the same way. Main thread only.
///
/// The main loop, once a frame:
///
///     platform.pollEvents();       // events into Input, Screen and the pause and quit notices
///     if (platform.shouldQuit()) break;
///     world.frame(clock);          // Input steps in the input phase; rendering in the render phase
///     platform.swapBuffers();      // shows the frame (nothing when headless)
class Platform {
public:
    /// Attaches `Input` to the world's input phase.
    explicit Platform(World& world);
    virtual ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    /// Takes in what happened since the last call; once before each frame.
    virtual void pollEvents() = 0;
    /// Shows what was drawn this frame.
    virtual void swapBuffers() {}
    virtual bool hasWindow() const { return false; }

    /// The game is to end: the system asked (the window was closed) or a script called
    /// `Application::quit()`. The quit notice has reached the scripts by then, once.
    bool shouldQuit() const { return quitting_; }
    /// Seconds of real time on a steady clock since the platform was made.
    double now() const;
    /// Whether the game is in the background (minimised, without focus, hidden on a phone).
    bool inBackground() const { return background_; }

protected:
    World& world() const { return world_; }
    /// Going to the background cancels every finger and releases every key; each change sends the
    /// application-pause notice (true going, false coming back).
    void setBackground(bool background);
    /// Sends the quit notice and ends the loop once a quit has been asked for.
    void checkQuit();

private:
    World& world_;
    double start_ = 0.0;
    bool background_ = false;
    bool quitting_ = false;
};

} // namespace engine
