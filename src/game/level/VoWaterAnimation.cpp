/*
 * Turns a water surface about y in update, while swellE, started once, swings its local z scale.
 */
#include "game/level/VoWaterAnimation.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "foundation/easing/TimeEquation.h"
#include "foundation/helpers/TransformEx.h"

REGISTER_TYPE(VoWaterAnimation);

namespace {
constexpr float kSwellSeconds = 4.0f; ///< One way of the swell.
}

void VoWaterAnimation::reflect(engine::Type<VoWaterAnimation>& type)
{
    type.method("swellE", &VoWaterAnimation::swellE, engine::Access::Private);
}

void VoWaterAnimation::start()
{
    startRoutine(swellE());
}

void VoWaterAnimation::update()
{
    // Scaled by frame time: a 0.02 s frame turns it 0.1 degrees, and a full turn takes 72 s.
    Quel::TransformEx::setLocalEulerAnglesY(
        transform(), transform().localEulerAngles().y + engine::Time::deltaTime() * rotYSpeed);
}

engine::Routine VoWaterAnimation::swellE()
{
    // Halfway, at v = 0.5, the z scale is 0.15.
    for (float v : Quel::TimeEquation().inOutCubic().playPingPong(kSwellSeconds)) {
        Quel::TransformEx::setLocalScaleZ(transform(), engine::math::lerp(scaleMin, scaleMax, v));
        co_await engine::nextFrame();
    }
}
