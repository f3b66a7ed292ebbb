#pragma once

#include "engine/core/Script.h"
#include "foundation/core/IJoystickHandler.h"

namespace engine {
template <class T>
class Type;
}

namespace Quel::UI {

class UIJoystick;

/// A demonstration receiver: walks its object across the ground plane with a joystick.
class Player3DExample : public engine::Script, public IJoystickHandler {
public:
    float moveSpeed = 8.0f; ///< World units per second at full deflection.
    Ref<UIJoystick> joystick;

    /// Not part of the demonstration: throws.
    std::string joystickName() const override;
    void onBegin() override;
    void onEnd(engine::Vector2 pos) override;
    void onDirection(engine::Vector2 direction) override;

    static void reflect(engine::Type<Player3DExample>& type);

protected:
    void start() override;
};

} // namespace Quel::UI
