#pragma once

#include "engine/core/Math.h"
#include "engine/core/Script.h"
#include "engine/ui/EventHandlers.h"

#include <optional>

namespace engine {
class Canvas;
class PointerEventData;
class RectTransform;
template <class T>
class Type;
} // namespace engine

namespace Quel::UI {

enum class JoystickMode { AllAxis = 0, Horizontal = 1, Vertical = 2 };

/// An on-screen stick: a pad picture (`background`) whose width sets the range and a knob
/// (`handle`) that shows the vector. This layer computes `inputVector` (length at most 1, no dead
/// zone) once a frame while held and moves the pictures; it calls no one.
///
/// One source holds the stick at a time: the finger that pressed it (followed until it lifts, even
/// off the pad; other fingers on it are ignored), or `steer` calls from keys or a pad.
class Joystick : public engine::Script, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    JoystickMode joystickMode = JoystickMode::AllAxis;
    /// Screen pixels to the pad's rectangle units (fixed joysticks only).
    float handleScale = 1.0f;
    engine::Vector2 inputVector{0.0f};
    Ref<engine::RectTransform> background;
    Ref<engine::RectTransform> handle;

    float Horizontal() const { return inputVector.x; }
    float Vertical() const { return inputVector.y; }
    engine::Vector2 Direction() const { return inputVector; }
    /// A finger or a `steer` holds the stick.
    bool held() const { return source_ != Source::None; }

    void ClampJoystick();

    static void reflect(engine::Type<Joystick>& type);

protected:
    enum class Source { None, Pointer, Steer };

    /// Recomputes `inputVector` and the knob from the pointer's current position.
    virtual void dragStep(const engine::PointerEventData& pointer) {}
    virtual void pointerDown(engine::PointerEventData& pointer) {}
    /// Routines stopped, vector zeroed, knob centred.
    virtual void pointerUp();
    /// The knob's travel in pad units; 0 when the pad has no width.
    virtual float range() const { return 0.0f; }
    /// The pointer lifted without an up event reaching this control (input was switched off).
    virtual void pointerLost(engine::Vector2 position) { pointerUp(); }

    /// Sets the vector from a stick value in pad-range units, with the length limit, the axis lock
    /// and the knob; a range of 0 (or anything not finite) gives (0, 0).
    void applyOffset(engine::Vector2 d, float r);
    engine::Routine OnDragE(int pointerId);

    Source source_ = Source::None;
    int pointerId_ = 0;
};

/// A pad that stays where it is; the vector is the finger's offset from the pad's centre.
class FixedJoystick : public Joystick {
public:
    float handleSize = 1.0f; ///< The range as a fraction of half the pad width.
    engine::Vector2 joystickPosition{0.0f}; ///< Screen position of the pad centre, taken at each press.

    static void reflect(engine::Type<FixedJoystick>& type);

protected:
    void dragStep(const engine::PointerEventData& pointer) override;
    void pointerDown(engine::PointerEventData& pointer) override;
    float range() const override;
};

/// A pad that comes to the finger at the press and goes back to its resting place at the release.
/// `background` must be a child of the joystick (the pad), not the joystick itself.
class FloatingJoystick : public Joystick {
public:
    engine::Vector2 joystickCenter{0.0f}; ///< Pad centre of the current press, in `toPosition` units.
    engine::Vector2 defaultPos{0.0f};     ///< The pad's resting anchored position, taken at start.
    Ref<engine::Canvas> canvas;
    Ref<engine::RectTransform> canvasRT;

    /// Screen pixels to the pad's anchored-position space; none off the canvas.
    std::optional<engine::Vector2> toPosition(engine::Vector2 screenPos) const;

    static void reflect(engine::Type<FloatingJoystick>& type);

protected:
    void start() override;
    void dragStep(const engine::PointerEventData& pointer) override;
    void pointerDown(engine::PointerEventData& pointer) override;
    void pointerUp() override;
    float range() const override;
};

} // namespace Quel::UI
