/*
 * Moves the rock at constant speed between two heights around its local start position. Start
 * overwrites `oriPos` and `down`, whatever the scene set.
 */
#include "game/level/VoFLiftAndDownRock.h"

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"

REGISTER_TYPE(VoFLiftAndDownRock);

void VoFLiftAndDownRock::reflect(engine::Type<VoFLiftAndDownRock>& type)
{
    type.field("range", &VoFLiftAndDownRock::range)
        .field("speed", &VoFLiftAndDownRock::speed)
        .field("oriPos", &VoFLiftAndDownRock::oriPos)
        .field("down", &VoFLiftAndDownRock::down);
}

void VoFLiftAndDownRock::start()
{
    oriPos = transform().localPosition();
    down = engine::Random::value() > 0.5f;
}

// One frame's step may overshoot the bound before the rock turns.
void VoFLiftAndDownRock::update()
{
    engine::Vector3 p = transform().localPosition();
    const float step = speed * engine::Time::deltaTime();
    p.y += down ? -step : step;
    transform().setLocalPosition(p);
    // The direction is tested too: after an overshoot the rock is still outside its range, and
    // would otherwise turn again on the next frame.
    if (down && p.y < oriPos.y - range) {
        down = false;
    } else if (!down && p.y > oriPos.y + range) {
        down = true;
    }
}
