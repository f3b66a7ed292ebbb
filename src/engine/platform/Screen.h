#pragma once

namespace engine {

enum class ScreenOrientation { Portrait, Landscape };

/// The size of what the game draws into, in pixels, with the origin at the bottom left. The window
/// sets it, the runner sets it from `--size` and `resize`.
class Screen {
public:
    static int width();
    static int height();
    /// Dots per inch; 96 where the display does not say.
    static float dpi();
    static ScreenOrientation orientation() { return width() >= height() ? ScreenOrientation::Landscape : ScreenOrientation::Portrait; }

    static void setSize(int width, int height);
    static void setDpi(float dpi);
    /// Moves on whenever the size changes.
    static unsigned version();
};

} // namespace engine
