#pragma once

#include "foundation/core/IJoystickHandler.h"
#include "ui/controls/HandlerRef.h"
#include "ui/controls/Joystick.h"

namespace engine {
class Image;
template <class T>
class Type;
} // namespace engine

namespace Quel::UI {

namespace detail {

/// The handler calls and the knob's pressed and idle look over a stick layer: `onBegin` at the
/// press, `onDirection` every frame from the press frame on, `onEnd` with the release position, and
/// `onEnd((0, 0))` whenever the control is switched off with a receiver set.
template <class Lower>
class JoystickControl : public Lower {
public:
    float buttonAlphaInIdle = 0.2f;
    engine::Ref<engine::Image> handleIamge; ///< The picture on `handle`, found at creation.

    IJoystickHandler* handler() const { return handler_.get(); }
    /// The receiver (set by the input binder each time the input panel is shown); each call goes to
    /// the one set at that moment.
    void setHandler(IJoystickHandler* h) { handler_ = h; }

    /// Drives the stick from something other than a finger (keys, a game pad): `stick` is the
    /// vector wanted (longer than 1 is cut to 1, then the axis lock applies), and the knob on screen
    /// shows it. The first call presses the stick (`onBegin`, then `onDirection` every frame) unless
    /// a finger holds it, in which case it is ignored; `endSteer` releases it with `onEnd((0, 0))`.
    void steer(engine::Vector2 stick);
    void endSteer();
    bool steering() const { return this->source_ == Joystick::Source::Steer; }

    void onPointerDown(engine::PointerEventData& pointer) override;
    void onPointerUp(engine::PointerEventData& pointer) override;

    void onBegin();
    engine::Routine onDirectionE();
    void onEnd(engine::Vector2 pos);

protected:
    void awake() override;
    void onDisable() override;
    void pointerLost(engine::Vector2 position) override { release(position); }
    /// A pad child is required: a pad that is the control itself would move its own reference.
    virtual bool needsPadChild() const { return false; }

private:
    void release(engine::Vector2 pos);
    HandlerRef<IJoystickHandler> handler_;
};

} // namespace detail

/// A fixed stick ("leftHand", "rightHand", "twoHand"): the first `onDirection` already carries the
/// press point's offset. Finger travel is measured in UI-root units (`handleScale` = root width /
/// screen width, taken when enabled).
class UIJoystick : public detail::JoystickControl<FixedJoystick> {
public:
    static void reflect(engine::Type<UIJoystick>& type);

protected:
    void onEnable() override;
};

/// A floating stick ("move", "camera"): the pad comes to the finger, so the first `onDirection`
/// is (0, 0) and the finger's vector follows from the next frame. `background` is a pad child
/// ("bg", the default).
class UIFloatingJoystick : public detail::JoystickControl<FloatingJoystick> {
public:
    static void reflect(engine::Type<UIFloatingJoystick>& type);

protected:
    bool needsPadChild() const override { return true; }
};

} // namespace Quel::UI
