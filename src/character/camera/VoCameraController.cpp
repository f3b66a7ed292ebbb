/*
 * Turns the camera root from touch input and keeps the main character facing with the view. Drag
 * and stick input pass through turnRoot, which edits the local Euler angles under a pitch clamp. A
 * tap or the button instead raycasts into the scene and eases the view onto the wall it hits. The
 * eased turns are routines on the controller: the turn stick stops them on touch and starts its
 * inertia on release, and direction() stops them before starting its own.
 */
#include "character/camera/VoCameraController.h"

#include "character/actor/ActorStates.h"
#include "character/actor/CharacterLayers.h"
#include "character/actor/GameLinks.h"
#include "character/actor/VoActor.h"
#include "engine/core/MathQuaternion.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "foundation/easing/TimeEquation.h"

REGISTER_TYPE(VoCameraController);
REGISTER_TYPE(VoFPSCameraInputHandler);
REGISTER_TYPE(VoCameraTurnInputHandler);
REGISTER_TYPE(VoCameraDirectInputHandler);

using engine::Vector2;
using engine::Vector3;
using Character::GameLinks;

namespace {

constexpr float kPitchUp = -45.0f;
constexpr float kPitchDown = 80.0f;
/// Pulling the turn stick down pitches this many times faster than pushing it up.
constexpr float kDownFactor = 8.0f;
/// A tap looks this far for a wall (metres); steeper than these normals is a floor or a ceiling.
constexpr float kTapReach = 64.0f;
constexpr float kFloorNormal = 0.8f;
constexpr float kCeilingNormal = -0.5f;

// Looked up on every call, because the hook may be unset and the actor may come and go; on null
// the callers turn the view alone.
Quel::Actor::Move* mainMove()
{
    VoActor* a = GameLinks::mainActor ? GameLinks::mainActor() : nullptr;
    return a ? a->move.get() : nullptr;
}

// A positive second argument lowers the x angle, which tilts the view up. With x at 350 and 5
// passed in, 345 becomes -15. Yaw is neither clamped nor wrapped, and roll is kept.
void turnRoot(engine::Transform& t, float pitchDown, float yaw)
{
    const Vector3 e = t.localEulerAngles();
    t.setLocalEulerAngles(Vector3(VoCameraController::clampAngleX(e.x - pitchDown), e.y + yaw, e.z));
}

} // namespace

void VoCameraController::reflect(engine::Type<VoCameraController>& type)
{
    type.field("angleHScale", &VoCameraController::angleHScale)
        .field("angleVScale", &VoCameraController::angleVScale)
        .field("angleOffset", &VoCameraController::angleOffset)
        .field("fpsScale", &VoCameraController::fpsScale)
        .method("updateAngle", &VoCameraController::updateAngle)
        .method("clampAngleX", &VoCameraController::clampAngleX)
        .method("updateFPS", &VoCameraController::updateFPS)
        .method("endAngleE", &VoCameraController::endAngleE)
        .method("beginAngle", &VoCameraController::beginAngle)
        .method("endAngle", &VoCameraController::endAngle)
        .method("direction", &VoCameraController::direction)
        .method("directionE", &VoCameraController::directionE)
        .method("directionE2", &VoCameraController::directionE2);
}

// Euler angles can read as 0 to 360, so a slight upward tilt of -10 may arrive as 350. Clamped as
// it stands it would snap to 80, fully down. Just one turn is taken off.
float VoCameraController::clampAngleX(float a)
{
    if (a > 180.0f) {
        a -= 360.0f;
    }
    return engine::math::clamp(a, kPitchUp, kPitchDown);
}

void VoCameraController::updateAngle(Vector2 d)
{
    const float dt = engine::Time::deltaTime();
    // At a 0.02 s frame with the default scale, a stick fully up gives 1 degree and fully down
    // gives -8. The step is kept in angleOffset because endAngleE starts from it.
    angleOffset.x = (d.y < 0.0f ? d.y * kDownFactor : d.y) * dt * angleVScale;
    angleOffset.y = d.x * dt * angleHScale;
    turnRoot(transform(), angleOffset.x, angleOffset.y);
}

// Takes a distance moved, not a stick rate, so there is no frame time: a movement of 0.01 turns 4
// degrees. angleOffset stays untouched, so a drag feeds no inertia.
void VoCameraController::updateFPS(Vector2 d)
{
    turnRoot(transform(), d.y * fpsScale, d.x * fpsScale);
}

engine::Routine VoCameraController::endAngleE()
{
    // Copied once at the start. Each frame then adds a turn that shrinks from half the last stick
    // step to nothing: a last yaw step of 2 degrees begins at about 1.
    const Vector2 b = angleOffset * 0.5f;
    for (float v : Quel::TimeEquation().outCubic().play(1.0f)) {
        turnRoot(transform(), engine::math::lerpAngle(b.x, 0.0f, v), engine::math::lerpAngle(b.y, 0.0f, v));
        co_await engine::nextFrame();
    }
}

void VoCameraController::direction(Vector3 pos)
{
    // A wall turn or inertia still running would write the same rotation each frame and pull
    // against the new turn.
    stopAllRoutines();
    startRoutine(directionE(pos));
}

engine::Routine VoCameraController::directionE(Vector3 pos)
{
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        co_return;
    }
    const engine::Ray ray = camera->screenPointToRay(pos);
    const int mask = Character::CharacterLayers::defaultMask() | Character::CharacterLayers::sceneObjectMask() |
                     Character::CharacterLayers::sceneObjectIACMask();
    engine::RaycastHit hit;
    if (!engine::Physics::raycast(ray.origin, ray.direction(), hit, kTapReach, mask)) {
        co_return;
    }
    if (hit.normal.y < kCeilingNormal || hit.normal.y > kFloorNormal) {
        co_return;
    }
    // The normal points out of the wall towards the viewer, so its opposite looks into the wall.
    co_await directionE2(-hit.normal);
}

engine::Routine VoCameraController::directionE2(Vector3 n)
{
    // Fixed before the loop, since v runs over the whole way from start to end; blending from the
    // current forward would compound the easing.
    const Vector3 b = transform().forward();
    for (float v : Quel::TimeEquation().outCubic().play(1.0f)) {
        const Vector3 f = engine::math::lerp(b, n, v);
        // Half way between two opposite directions there is no forward: skip that frame.
        if (engine::math::lengthSquared(f) > 1e-12f) {
            // This bypasses the pitch clamp, but the normals directionE accepts keep the final
            // view between about 30 degrees up and 53 down, inside the limits.
            transform().setForward(f);
            Vector3 flat = transform().forward();
            flat.y = 0.0f;
            if (Quel::Actor::Move* move = mainMove(); move && engine::math::lengthSquared(flat) > 1e-12f) {
                move->setFaceDirection(engine::math::normalizeSafe(flat));
            }
        }
        co_await engine::nextFrame();
    }
}

void VoFPSCameraInputHandler::reflect(engine::Type<VoFPSCameraInputHandler>& type)
{
    type.field("last", &VoFPSCameraInputHandler::last)
        .field("dis", &VoFPSCameraInputHandler::dis)
        .property("joystickName", &VoFPSCameraInputHandler::joystickName)
        .method("onBegin", &VoFPSCameraInputHandler::onBegin)
        .method("onEnd", &VoFPSCameraInputHandler::onEnd)
        .method("onDirection", &VoFPSCameraInputHandler::onDirection);
}

void VoFPSCameraInputHandler::onBegin()
{
    // The first delta is measured from the stick's centre; a value left from the previous touch
    // would make the view jump.
    last = Vector2(0.0f);
    dis = 0.0f;
}

void VoFPSCameraInputHandler::onDirection(Vector2 direction)
{
    const Vector2 delta = direction - last;
    last = direction;
    // Sums the path, not the net offset: 0.02 out and back counts 0.04, so a drag that ends where
    // it began is no tap.
    dis += engine::math::length(Vector3(delta.x, delta.y, 0.0f));
    if (VoCameraController* c = VoCameraController::singleton()) {
        c->updateFPS(delta);
    }
    if (Quel::Actor::Move* move = mainMove()) {
        move->setFaceDirectionByCamera();
    }
}

void VoFPSCameraInputHandler::onEnd(Vector2 pos)
{
    VoCameraController* c = VoCameraController::singleton();
    if (dis < kTap && c) {
        c->direction(Vector3(pos.x, pos.y, 0.0f));
    }
}

void VoCameraTurnInputHandler::reflect(engine::Type<VoCameraTurnInputHandler>& type)
{
    type.property("joystickName", &VoCameraTurnInputHandler::joystickName)
        .method("onBegin", &VoCameraTurnInputHandler::onBegin)
        .method("onEnd", &VoCameraTurnInputHandler::onEnd)
        .method("onDirection", &VoCameraTurnInputHandler::onDirection);
}

void VoCameraTurnInputHandler::onBegin()
{
    if (VoCameraController* c = VoCameraController::singleton()) {
        // Inertia or a wall turn left running would add to the stick's own turn.
        c->stopAllRoutines();
    }
}

void VoCameraTurnInputHandler::onDirection(Vector2 direction)
{
    if (VoCameraController* c = VoCameraController::singleton()) {
        c->updateAngle(direction);
    }
    if (Quel::Actor::Move* move = mainMove()) {
        move->setFaceDirectionByCamera();
    }
}

void VoCameraTurnInputHandler::onEnd(Vector2)
{
    if (VoCameraController* c = VoCameraController::singleton()) {
        c->startRoutine(c->endAngleE());
    }
}

void VoCameraDirectInputHandler::reflect(engine::Type<VoCameraDirectInputHandler>& type)
{
    type.property("buttonName", &VoCameraDirectInputHandler::buttonName)
        .method("onDown", &VoCameraDirectInputHandler::onDown);
}

void VoCameraDirectInputHandler::onDown(Vector2 pos)
{
    // Acts on the press, without waiting for the release.
    if (VoCameraController* c = VoCameraController::singleton()) {
        c->direction(Vector3(pos.x, pos.y, 0.0f));
    }
}
