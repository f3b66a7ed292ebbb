#pragma once

#include "engine/core/Math.h"

#include <span>
#include <string>
#include <string_view>

namespace engine {

class World;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger on the screen, as seen in this frame.
struct Touch {
    int fingerId = 0; ///< Small and stable while the finger is down; freed ids are reused, lowest first.
    TouchPhase phase = TouchPhase::Began;
    Vector2 position;      ///< Pixels from the bottom left of the screen.
    Vector2 delta;         ///< Pixels moved since the previous frame; zero in the frame it began.
    float pressure = 1.0f; ///< 0..1; 1 where the screen senses none.
    int tapCount = 1;      ///< 2 for the second of two quick taps at one place, and so on.
};

/// What the player does with fingers, mouse, keyboard and game controllers, frame by frame.
///
/// Back ends (the window, the runner) only inject events; the state that scripts read changes once
/// a frame, in the world's input phase, so every script of a frame sees the same input. Each finger,
/// key and button takes at most one step a frame: a finger that goes down and up between two frames
/// is seen as began in one frame and ended in the next, a key pressed and released between two frames
/// is down in one frame and up in the next. Main thread only.
///
/// Where there is no touch screen the window makes the mouse's left button a finger of its own while
/// it is held (the back end numbers it with the real fingers). Keys go by SDL's key names ("Escape",
/// "Space", "A", "Left", "Return", "F11"), any case; a phone's back key is "Escape".
class Input {
public:
    // --- touches ---

    /// The fingers of this frame, in the order they went down; ended and canceled ones are listed
    /// in the frame they ended and gone in the next.
    static std::span<const Touch> touches();
    static int touchCount();
    /// The finger with this id in this frame, or nullptr.
    static const Touch* touchById(int fingerId);

    // --- mouse: button 0 left, 1 right, 2 middle ---

    /// Pixels from the bottom left of the screen.
    static Vector2 mousePosition();
    static bool mouseButton(int button);
    static bool mouseButtonDown(int button); ///< Pressed in this frame.
    static bool mouseButtonUp(int button);   ///< Released in this frame.

    // --- keyboard ---

    static bool key(std::string_view name);
    static bool keyDown(std::string_view name); ///< Pressed in this frame.
    static bool keyUp(std::string_view name);   ///< Released in this frame.
    /// UTF-8 text typed in this frame.
    static const std::string& text();

    /// Whether an input field wants text; on a phone this shows the on-screen keyboard.
    static void setTextInputActive(bool active);
    static bool textInputActive();

    // --- game controllers, numbered in order of connection from 0 ---

    /// Axes by SDL's names: "leftx", "lefty", "rightx", "righty" in -1..1 with y positive up,
    /// "lefttrigger", "righttrigger" in 0..1. 0 for an unknown axis or controller.
    static float controllerAxis(int controller, std::string_view axis);
    /// Buttons by SDL's names: "a", "b", "x", "y", "back", "guide", "start", "leftstick",
    /// "rightstick", "leftshoulder", "rightshoulder", "dpup", "dpdown", "dpleft", "dpright".
    static bool controllerButton(int controller, std::string_view button);
    static bool controllerButtonDown(int controller, std::string_view button);
    static bool controllerButtonUp(int controller, std::string_view button);
    static bool controllerConnected(int controller);

    // --- injection, used by the back ends; takes effect in the next input phase ---

    /// A finger at pixels (x, y) from the bottom left: Began puts it down (a finger already down is
    /// moved instead), Moved moves it, Ended and Canceled lift it. Stationary is ignored: a finger
    /// that does not move is stationary anyway. Ids are 0 and up; a negative id is refused (logged).
    static void injectTouch(int fingerId, TouchPhase phase, float x, float y, float pressure = 1.0f);
    static void injectMouseMove(float x, float y);
    static void injectMouseButton(int button, bool down);
    static void injectKey(std::string_view name, bool down);
    /// Whether `name` is one of SDL's key names ("Left", "Return", "a", "F1"; any case).
    static bool isKeyName(std::string_view name);
    static void injectText(std::string_view text);
    static void injectControllerAdded(int controller);
    static void injectControllerRemoved(int controller);
    static void injectControllerAxis(int controller, std::string_view axis, float value);
    static void injectControllerButton(int controller, std::string_view button, bool down);
    /// The game lost the player's attention (background, focus lost): every finger is canceled and
    /// every key and button released.
    static void injectReleaseAll();

    // --- driven by the world ---

    /// Makes the input phase of `world` step this state, once per world; the state starts empty.
    static void attach(World& world);
    /// Applies what was injected since the last step.
    static void step();
    /// Forgets all state and everything injected.
    static void reset();
};

} // namespace engine
