/*
 * Makes itself the joystick's receiver at start, then turns and moves its object on each direction
 * call, and logs the start and end of a hold.
 */
#include "ui/controls/Player3DExample.h"

#include "engine/core/Log.h"
#include "engine/core/MathQuaternion.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "ui/controls/UIJoystick.h"

#include <cmath>
#include <stdexcept>

REGISTER_TYPE(Quel::UI::Player3DExample);

namespace Quel::UI {

void Player3DExample::reflect(engine::Type<Player3DExample>& type)
{
    type.field("moveSpeed", &Player3DExample::moveSpeed).field("joystick", &Player3DExample::joystick);
}

void Player3DExample::start()
{
    if (joystick) {
        joystick->setHandler(this);
    }
}

std::string Player3DExample::joystickName() const { throw std::logic_error("joystickName is not implemented"); }

void Player3DExample::onBegin() { engine::Log::log("onBegin", this); }

void Player3DExample::onEnd(engine::Vector2) { engine::Log::log("onEnd", this); }

void Player3DExample::onDirection(engine::Vector2 direction)
{
    // A zero vector has no heading to look along, so the object keeps its last facing.
    if (direction.x == 0.0f && direction.y == 0.0f) {
        return;
    }
    engine::Log::log("direction=" + std::to_string(std::sqrt(direction.x * direction.x + direction.y * direction.y)),
                     this);
    // Stick x runs along world right and y along world forward. The vector is not normalized, so
    // deflection sets the speed: half a push at moveSpeed 8 gives 4 units per second.
    const engine::Vector3 v = engine::math::kRight * direction.x + engine::math::kForward * direction.y;
    transform().setRotation(engine::math::lookRotation(v, engine::math::kUp));
    transform().setPosition(transform().position() + v * moveSpeed * engine::Time::deltaTime());
}

} // namespace Quel::UI
