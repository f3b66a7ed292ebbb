#pragma once

#include <memory>

union SDL_Event;
struct SDL_Window;

namespace engine {

/// The debug console in the game's window: Dear ImGui on SDL and OpenGL, drawn over the finished
/// frame (after the cameras and the screen canvases), listing `DebugConsole`'s entries. It opens and
/// closes by the F1 key or a tap of three fingers; while it is open and ImGui has the mouse, a finger
/// or the keyboard, those events are its own and the game does not see them. ImGui is started the
/// first time the console opens. Part of `SdlPlatform`; headless there is none.
class ConsoleWindow {
public:
    explicit ConsoleWindow(SDL_Window* window);
    ~ConsoleWindow();
    ConsoleWindow(const ConsoleWindow&) = delete;
    ConsoleWindow& operator=(const ConsoleWindow&) = delete;

    /// The event tap, before the game's own handling: true when the console took the event.
    bool take(const SDL_Event& e);
    /// Draws the console into the default framebuffer when it is open; just before the buffers swap.
    void draw();

private:
    struct Gui;
    void toggle();

    SDL_Window* window_;
    std::unique_ptr<Gui> gui_;
    int fingersDown_ = 0;
};

} // namespace engine
