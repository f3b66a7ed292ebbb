#pragma once

#include "engine/platform/Platform.h"

#include <memory>
#include <string>

namespace engine {

struct WindowOptions {
    std::string title = "Handhold";
    /// Window size in desktop points; a window larger than 92% of the desktop is scaled down to fit,
    /// keeping its shape. The default is a phone held upright.
    int width = 720;
    int height = 1280;
    bool fullscreen = false;
    bool vsync = true;
};

/// The game in a window on SDL2: an OpenGL 3.3 core context, made current on the calling thread,
/// that the renderer draws into at `Screen` size (the drawable's pixels, so sharp on high-DPI
/// displays); fingers, mouse, keys, text and game controllers into `Input`; focus loss and
/// minimising as going to the background; closing the window as a quit. F11 toggles fullscreen.
class SdlPlatform : public Platform {
public:
    /// Opens the window. Where that fails (no display, no OpenGL 3.3) the reason is logged as an
    /// error and `hasWindow()` is false; such a platform still counts time and takes quits.
    explicit SdlPlatform(World& world, const WindowOptions& options = {});
    ~SdlPlatform() override;

    void pollEvents() override;
    void swapBuffers() override;
    bool hasWindow() const override;

    bool fullscreen() const;
    /// Fullscreen on the window's display at the desktop's resolution, or back to the window.
    void setFullscreen(bool on);
    bool vsync() const;
    /// Waits for the display's refresh at each swap (adaptive where the driver has it).
    void setVsync(bool on);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
