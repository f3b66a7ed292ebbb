#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Camera;
class Canvas;
class Graphic;
class Object;

/// A graphic under a screen point, as the pointer events report it.
struct RaycastResult {
    Ref<Object> gameObject;
    Ref<Graphic> graphic;
    Vector2 screenPosition{0.0f};
    Vector3 worldPosition{0.0f};
    int sortingOrder = 0;
    int depth = 0; ///< Draw order within its canvas.
    /// The camera the graphic's canvas is seen through; none for a screen overlay.
    Ref<Camera> camera;

    bool isValid() const { return static_cast<bool>(gameObject); }
};

/// The pointer events' record of one finger (or mouse button): kept for as long as the event system
/// lives, reset at each press, its position brought up to date every frame while it is held, so a
/// control may keep it from the press and read it each frame.
class PointerEventData {
public:
    int pointerId = 0;      ///< The finger's id; -2 and -3 for the right and middle mouse buttons.
    int button = 0;         ///< 0 left (every finger), 1 right, 2 middle.
    Vector2 position{0.0f}; ///< Screen pixels from the bottom left.
    Vector2 delta{0.0f};    ///< Pixels moved since the previous event of this pointer.
    Vector2 pressPosition{0.0f};
    bool pressed = false; ///< Held now.

    /// The object that pointer enter and exit went to last (none when the pointer is over nothing
    /// that takes them).
    Ref<Object> pointerEnter;
    /// The object that took the press: its down handler, else its click handler. Up goes here.
    Ref<Object> pointerPress;
    /// What was hit at the press.
    Ref<Object> rawPointerPress;
    /// The drag handler of the press; drags and end drag go here.
    Ref<Object> pointerDrag;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    /// The camera of what the press hit (none for a screen overlay, or when it hit nothing).
    Ref<Camera> pressEventCamera;

    bool eligibleForClick = false;
    bool dragging = false;
    /// Begin drag waits for the event system's drag threshold; a potential-drag handler may turn it off.
    bool useDragThreshold = true;
    int clickCount = 0;
    double clickTime = 0.0; ///< Unscaled seconds of the last press.

    /// A handler may mark the event as dealt with; nothing in the event system reads it.
    bool used = false;
    void use() { used = true; }
};

} // namespace engine
