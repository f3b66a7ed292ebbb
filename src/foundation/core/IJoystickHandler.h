#pragma once

#include "engine/core/Math.h"

#include <string>

namespace Quel {

/// What an on-screen joystick calls, so the controls and the character never know each other's
/// classes. A press is `onBegin`, then `onDirection` every frame the stick is held, then `onEnd`; an
/// `onEnd` may also come alone, with (0, 0), when the joystick is switched off while bound.
class IJoystickHandler {
public:
    virtual std::string joystickName() const = 0;
    virtual void onBegin() = 0;
    /// `pos`: the release position in screen pixels, origin at the bottom left.
    virtual void onEnd(engine::Vector2 pos) = 0;
    /// `direction`: x right, y up, length at most 1, no dead zone.
    virtual void onDirection(engine::Vector2 direction) = 0;

protected:
    ~IJoystickHandler() = default;
};

} // namespace Quel
