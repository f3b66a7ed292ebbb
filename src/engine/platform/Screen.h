#pragma once

namespace engine {

/// How the screen is turned: asked for by the game (`Screen::setOrientation`), or the way it is.
/// `Landscape` is `LandscapeLeft`.
enum class ScreenOrientation {
    Portrait,
    PortraitUpsideDown,
    LandscapeLeft,
    LandscapeRight,
    AutoRotation,
    Landscape = LandscapeLeft,
};

/// "portrait", "portraitUpsideDown", "landscapeLeft", "landscapeRight", "autoRotation".
const char* screenOrientationName(ScreenOrientation orientation);

/// The size of what the game draws into, in pixels, with the origin at the bottom left. The window
/// sets it, the runner sets it from `--size` and `resize`.
class Screen {
public:
    static int width();
    static int height();
    /// Dots per inch; 96 where the display does not say.
    static float dpi();
    /// The way the screen is turned: the orientation asked for, or under automatic rotation
    /// `Portrait` or `Landscape` by the screen's shape.
    static ScreenOrientation orientation();
    /// What the game asked for; `AutoRotation` until it asks.
    static ScreenOrientation requestedOrientation();
    /// Asks for an orientation. A phone turns the picture; the desktop window takes the shape
    /// (portrait or landscape, of the same area) at its next events; headless it is only recorded.
    static void setOrientation(ScreenOrientation orientation);
    /// Whether an orientation is tall (the portraits) or wide (the landscapes); neither for
    /// `AutoRotation`.
    static bool isPortrait(ScreenOrientation orientation)
    {
        return orientation == ScreenOrientation::Portrait ||
               orientation == ScreenOrientation::PortraitUpsideDown;
    }
    static bool isLandscape(ScreenOrientation orientation)
    {
        return orientation == ScreenOrientation::LandscapeLeft ||
               orientation == ScreenOrientation::LandscapeRight;
    }

    static void setSize(int width, int height);
    static void setDpi(float dpi);
    /// Moves on whenever the size changes.
    static unsigned version();
};

} // namespace engine
