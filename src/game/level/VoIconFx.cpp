/*
 * Turns the icon with the camera after the frame's updates, and plays the collect effect as a
 * routine that moves and shrinks it together.
 */
#include "game/level/VoIconFx.h"

#include "engine/core/Object.h"
#include "engine/core/Type.h"
#include "engine/render/Camera.h"
#include "foundation/easing/TimeEquation.h"

REGISTER_TYPE(VoIconFx);

namespace {
constexpr float kRise = 2.0f;           ///< Metres the icon rises while it shrinks.
constexpr float kCollectSeconds = 1.0f;
} // namespace

void VoIconFx::reflect(engine::Type<VoIconFx>& type)
{
    type.method("onPlayFx", &VoIconFx::onPlayFx);
}

void VoIconFx::lateUpdate()
{
    if (engine::Camera* camera = engine::Camera::main()) {
        // Taking the camera's direction, not the line to it, keeps the icon parallel to the screen
        // even at the edges.
        transform().setForward(camera->transform().forward());
    }
}

engine::Routine VoIconFx::onPlayFx()
{
    const engine::Vector3 p = transform().localPosition();
    const engine::Vector3 s = transform().localScale();
    const engine::Vector3 top = p + engine::Vector3(0.0f, kRise, 0.0f);
    // Fast at first, then slowing: at half time v is 0.875, so the icon has risen 1.75 m.
    for (float v : Quel::TimeEquation().outCubic().play(kCollectSeconds)) {
        transform().setLocalPosition(engine::math::lerp(p, top, v));
        transform().setLocalScale(engine::math::lerp(s, engine::Vector3(0.0f), v));
        co_await engine::nextFrame();
    }
}
