/*
 * Feeds one stick to all of an actor's hands while leaning the camera root's pitch, and jerks the
 * hands toward a target when a rig body is hit. A hold starts in onBegin, which flags the hands;
 * onDirection and onEnd then pass over hands without the flag, and endE brings the pitch back over
 * the following frames. The collision half is separate: start records the hands' local positions,
 * and reflexE moves the hands and restores those positions. Both halves stop their running routine
 * before a new hold or hit takes over.
 */
#include "character/hands/VoTwoHandInput.h"

#include "character/actor/CharacterLayers.h"
#include "character/actor/VoActor.h"
#include "character/camera/VoCameraController.h"
#include "character/hands/VoHand.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/physics/Collision.h"

REGISTER_TYPE(VoTwoHandInput);
REGISTER_TYPE(VoSpine2Hand);

using engine::Vector2;
using engine::Vector3;

namespace {

/// The camera root's pitch while both hands reach: centred here, 15 degrees either way with the
/// stick, moving at 30 degrees a second; back to the centre at 20 a second over 2 s after release.
constexpr float kPitchCentre = 30.0f;
constexpr float kPitchByStick = 15.0f;
constexpr float kPitchSpeed = 30.0f;
constexpr float kReturnSpeed = 20.0f;
constexpr float kReturnTime = 2.0f;
/// The reflex: seconds, and metres a second the pivots are pulled toward the target.
constexpr float kReflexTime = 0.25f;
constexpr float kReflexSpeed = 5.0f;

// Changes x alone and writes y and z back as read, so the root's heading survives. The caller
// passes a step already scaled by frame time.
void turnPitchToward(engine::Transform& root, float goal, float maxDegrees)
{
    const Vector3 e = root.localEulerAngles();
    root.setLocalEulerAngles(Vector3(engine::math::moveTowardsAngle(e.x, goal, maxDegrees), e.y, e.z));
}

} // namespace

void VoTwoHandInput::reflect(engine::Type<VoTwoHandInput>& type)
{
    type.field("actor", &VoTwoHandInput::actor)
        .field("playing", &VoTwoHandInput::playing)
        .property("joystickName", &VoTwoHandInput::joystickName)
        .method("onBegin", &VoTwoHandInput::onBegin)
        .method("onEnd", &VoTwoHandInput::onEnd)
        .method("onDirection", &VoTwoHandInput::onDirection)
        .method("endE", &VoTwoHandInput::endE);
}

void VoTwoHandInput::awake()
{
    actor = getComponentInParent<VoActor>(true);
}

void VoTwoHandInput::onBegin()
{
    playing = true;
    if (VoActor* a = actor.get()) {
        for (const Ref<VoHand>& h : a->hands) {
            if (h) {
                h->onBegin();
            }
        }
        // A second pass, so the flag is up after all the onBegin calls, whatever those do to it. A
        // hand whose flag is cleared later in the hold gets no more directions and no onEnd from
        // here.
        for (const Ref<VoHand>& h : a->hands) {
            if (h) {
                h->byTowHandInput = true;
            }
        }
    }
    // Ends an endE left from the last release, which would otherwise pull the pitch to the centre
    // against the stick. The camera controller's own routines are stopped below for the same
    // reason: one that turned the root would compete with onDirection.
    stopAllRoutines();
    if (VoCameraController* c = VoCameraController::singleton()) {
        c->stopAllRoutines();
    }
}

void VoTwoHandInput::onDirection(Vector2 d)
{
    if (VoActor* a = actor.get()) {
        for (const Ref<VoHand>& h : a->hands) {
            if (h && h->byTowHandInput) {
                h->onDirection(d);
            }
        }
    }
    if (VoCameraController* c = VoCameraController::singleton()) {
        // Stick fully up (d.y = 1) aims for 30 - 15 = 15 degrees, fully down for 45. At 30 degrees
        // a second the way from the centre to either end takes half a second. The step is one
        // frame's worth, so the speed holds when this is called once a frame.
        turnPitchToward(c->transform(), kPitchCentre - kPitchByStick * d.y,
                        engine::Time::deltaTime() * kPitchSpeed);
    }
}

void VoTwoHandInput::onEnd(Vector2 pos)
{
    playing = false;
    if (VoActor* a = actor.get()) {
        for (const Ref<VoHand>& h : a->hands) {
            if (h && h->byTowHandInput) {
                h->onEnd(pos);
            }
        }
    }
    startRoutine(endE());
}

// From either end of the stick's range the centre is 15 degrees off, reached in 0.75 s at 20
// degrees a second; the rest of the 2 s holds the pitch there. The first step is taken before the
// first wait.
engine::Routine VoTwoHandInput::endE()
{
    if (!VoCameraController::singleton()) {
        co_return;
    }
    for (float t = kReturnTime; t > 0.0f;) {
        const float dt = engine::Time::deltaTime();
        t -= dt;
        // Looked up again after each wait, since the controller can go away between frames; the
        // time then runs on without it.
        if (VoCameraController* c = VoCameraController::singleton()) {
            turnPitchToward(c->transform(), kPitchCentre, dt * kReturnSpeed);
        }
        co_await engine::nextFrame();
    }
}

void VoSpine2Hand::reflect(engine::Type<VoSpine2Hand>& type)
{
    type.field("actor", &VoSpine2Hand::actor)
        .field("target", &VoSpine2Hand::target)
        .method("reflexE", &VoSpine2Hand::reflexE, engine::Access::Private);
}

// Local positions, so the rest pose follows the body as it moves. A missing hand leaves its entry
// at zero.
void VoSpine2Hand::start()
{
    if (VoActor* a = actor.get()) {
        for (std::size_t i = 0; i < 2; ++i) {
            if (VoHand* h = a->hands[i].get()) {
                defaultPositions[i] = h->transform().localPosition();
            }
        }
    }
}

void VoSpine2Hand::onCollisionEnter(const engine::Collision& collision)
{
    const int layer = collision.layer();
    if (layer == Character::CharacterLayers::ragrig() || layer == Character::CharacterLayers::sceneObjectIAC()) {
        return;
    }
    // A hit during a reflex starts the quarter second afresh. The rest pose comes from start and
    // not from where the hands are now, so repeated hits don't shift it.
    stopAllRoutines();
    startRoutine(reflexE());
}

// Pulls in world space, at most 0.25 s * 5 m/s = 1.25 m plus the overrun of the last frame, and
// restores in local space. Without a target the time still passes and the restore still happens.
engine::Routine VoSpine2Hand::reflexE()
{
    for (float t = kReflexTime; t > 0.0f;) {
        const float dt = engine::Time::deltaTime();
        t -= dt;
        VoActor* a = actor.get();
        if (a && target) {
            for (const Ref<VoHand>& h : a->hands) {
                if (h) {
                    h->transform().setPosition(
                        engine::math::moveTowards(h->transform().position(), target->transform().position(), dt * kReflexSpeed));
                }
            }
        }
        co_await engine::nextFrame();
    }
    if (VoActor* a = actor.get()) {
        for (std::size_t i = 0; i < 2; ++i) {
            if (VoHand* h = a->hands[i].get()) {
                h->transform().setLocalPosition(defaultPositions[i]);
            }
        }
    }
}
