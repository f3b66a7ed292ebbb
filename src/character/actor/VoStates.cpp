/*
 * Drives the player's character through falling, idling, jumping and walking, and turns the move
 * stick into a direction. The stick handler feeds Move::setMoveDirection(), whose velocity VoMove
 * walks with and VoJump takes as its run-up. Each state works in routines that move the actor's
 * root frame by frame and hand over through enter() or forcePlay(), judged by the rig's pin
 * weights, its offsets and what the hands hold. onEndState() has to stop those routines, since
 * several loop without an end of their own.
 */
#include "character/actor/VoStates.h"

#include "character/actor/GameLinks.h"
#include "character/actor/VoActor.h"
#include "character/camera/ThirdCamera2.h"
#include "character/hands/VoTwoHandInput.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/MathQuaternion.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "foundation/helpers/CameraEx.h"

REGISTER_TYPE(VoFall);
REGISTER_TYPE(VoIdle);
REGISTER_TYPE(VoJump);
REGISTER_TYPE(VoMove);
REGISTER_TYPE(VoMoveInputHandler);

using engine::Vector3;
using Character::GameLinks;

namespace {

/// Seconds of every cross-fade between the player's states.
constexpr float kFade = 0.1f;
/// The camera's follow time while falling (seconds).
constexpr float kFallSmoothTime = 0.001f;
/// Free-fall seconds before the landing test starts, and before a respawn.
constexpr float kLandingGrace = 0.2f;
constexpr float kRespawnTime = 8.0f;
/// Where the root sits below the chest while falling, and ahead of it (metres).
constexpr float kFallRootDrop = 0.5f;
constexpr float kFallRootAhead = 0.2f;
/// Hips pin weights: at most this the body is down; above it in the jump test it stands.
constexpr float kDown = 0.01f;
/// Metres: no ground within these and a limp body falls / a standing one has walked off an edge.
constexpr float kLimpGround = 0.75f;
constexpr float kEdgeGround = 0.4f;
// Ground this near (metres) ends a jump.
constexpr float kLandGround = 0.1f;
/// Re-centring on the hips: the offset that starts it and the speed (metres a second).
constexpr float kRecentreOffset = 0.1f;
// Compared with a squared length, so it stands for about 0.16 m.
constexpr float kRecentreSqr = 0.025f;
constexpr float kRecentreSpeed = 8.0f;
/// A body weaker than this does not jump.
constexpr float kJumpPin = 0.5f;
// Seconds after the start of a jump in which the ground is ignored and a press still counts.
// VoJump::fallTest() also uses the number as metres.
constexpr float kLaunchWindow = 0.2f;
// A press counts as late once less than this much of the window is left (seconds).
constexpr float kLatePress = 0.1f;
constexpr float kLateBoost = 1.25f;
// Seconds between footstep sounds.
constexpr float kFootstep = 0.35f;
/// The move stick's release glide: stick length lost a second.
constexpr float kGlide = 5.0f;
constexpr int kHips = 0;
constexpr int kSpine = 1;
constexpr int kChest = 2;

Vector3 withY(Vector3 v, float y)
{
    v.y = y;
    return v;
}

/// Seconds of physics run since the step count `seen` (which it moves on). The rig's bodies move only
/// in fixed steps, so a correction measured on them is made once after each new step, by the time the
/// steps covered: it then pulls as hard at 144 frames a second as at 30, instead of once a frame on
/// the same stale offset.
float newPhysicsSeconds(const VoActor& a, std::int64_t& seen)
{
    const std::int64_t now = a.physicsSteps();
    // Three new steps of 0.02 s give 0.06 s. No new step gives 0, which callers take as nothing to
    // correct.
    const float seconds = static_cast<float>(now - seen) * engine::Time::fixedDeltaTime();
    seen = now;
    return seconds;
}

} // namespace

// ---- fall ----------------------------------------------------------------------------------------

void VoFall::reflect(engine::Type<VoFall>& type)
{
    type.base<Quel::Actor::Fall>()
        .field("jointForceToFall", &VoFall::jointForceToFall)
        .field("groundTestDistance", &VoFall::groundTestDistance)
        .method("fallTest", static_cast<bool (VoFall::*)(float)>(&VoFall::fallTest))
        .method("onBeginState", &VoFall::onBeginStateE)
        .method("onEndState", &VoFall::onEndState)
        .method("stateEnumerator", &VoFall::stateEnumerator)
        .method("onToSmoothTimeE", &VoFall::onToSmoothTimeE);
}

void VoFall::awake()
{
    Fall::awake();
    if (VoActor* a = actor()) {
        // Fall::awake() has set `fall` to this same object; `voFall` is the typed pointer through
        // which VoJump reaches the test that takes a force.
        a->voFall = this;
    }
}

bool VoFall::fallTest(float force)
{
    VoActor* a = actor();
    // Each hand is judged alone: with a limit of 100 N, two hands pulling 60 N each do not cause a
    // fall. A hand without a grip reports 0.
    return a && (a->climbUpBy2Hands() || a->grabJointForce(0) > force || a->grabJointForce(1) > force);
}

void VoFall::sendToCamera(const char* message, const engine::Value& argument)
{
    engine::Object* rig = ThirdCamera2::singletonEnt();
    if (!rig) {
        engine::Log::error("ThirdCamera2 == null  message=" + std::string(message), this);
        return;
    }
    rig->sendMessage(message, argument, engine::SendOptions::RequireReceiver);
}

engine::Routine VoFall::onBeginStateE()
{
    VoActor* a = actor();
    // The camera follows the player, so other actors leave its smoothing alone.
    if (GameLinks::isMainActor(a)) {
        if (a->grabColliderByAnyHand()) {
            // While a hand still holds on, the tight camera follow waits until it lets go.
            startRoutine(onToSmoothTimeE());
        } else {
            sendToCamera("onToSmoothTime", engine::Value(kFallSmoothTime));
        }
    }
    StateNode::onBeginState();
    return stateEnumerator();
}

engine::Routine VoFall::onToSmoothTimeE()
{
    // The actor is fetched again after each frame, so the loop also ends when the actor
    // disappears.
    for (VoActor* a = actor(); a && a->grabColliderByAnyHand(); a = actor()) {
        co_await engine::nextFrame();
    }
    co_await engine::seconds(0.1f);
    sendToCamera("onToSmoothTime", engine::Value(kFallSmoothTime));
}

void VoFall::onEndState()
{
    if (GameLinks::isMainActor(actor())) {
        sendToCamera("resetSmoothTime");
    }
    StateNode::onEndState();
    // This also cancels a waiting onToSmoothTimeE(), which could otherwise set the falling follow
    // time after the reset above.
    stopAllRoutines();
}

engine::Routine VoFall::stateEnumerator()
{
    // `t` counts time without a grip and pauses, without resetting, while a hand holds something.
    // `d` is the current length of the landing ray.
    float t = 0.0f;
    float d = 0.0f;
    for (;;) {
        VoActor* a = actor();
        if (!a) {
            co_return;
        }
        if (engine::RigidBody* chest = a->rigBody(kChest)) {
            // The root trails the falling body: a chest at height 2.0 puts it at 1.5, and 0.2 m
            // along this state's forward.
            a->transform().setPosition(chest->position() - Vector3(0.0f, kFallRootDrop, 0.0f) +
                                       transform().forward() * kFallRootAhead);
        }
        // A hanging body neither lands nor respawns.
        if (a->noGrabAnything()) {
            const float dt = engine::Time::deltaTime();
            t += dt;
            if (t > kLandingGrace) {
                // The ray grows from zero by one metre a second up to groundTestDistance, so 0.1 s
                // after the grace it reaches 0.1 m. A full-length ray at once could land the body
                // on the ground it has just left.
                d = engine::math::moveTowards(d, groundTestDistance, dt);
                if (a->groundTest(d)) {
                    if (a->idle) {
                        a->idle->forcePlay();
                    }
                    co_return;
                }
            }
            if (t > kRespawnTime) {
                // Starting over gives the respawned body a new landing grace and puts the next
                // respawn another 8 s away.
                t = 0.0f;
                // With no hook or no level root there is no spawn point, and the fall just
                // continues.
                if (std::optional<Vector3> spawn = GameLinks::spawningPoint ? GameLinks::spawningPoint() : std::nullopt) {
                    a->teleport(*spawn);
                }
            }
        }
        co_await engine::nextFrame();
    }
}

// ---- idle ----------------------------------------------------------------------------------------

void VoIdle::reflect(engine::Type<VoIdle>& type)
{
    type.base<Quel::Actor::Idle>().method("stateEnumerator", &VoIdle::stateEnumerator);
}

engine::Routine VoIdle::stateEnumerator()
{
    // Counting from the present step keeps the first correction small; from zero, 1000 earlier
    // steps of 0.02 s would count as 20 s.
    std::int64_t seen = actor() ? actor()->physicsSteps() : 0;
    co_await engine::nextFrame();
    for (;;) {
        VoActor* a = actor();
        if (!a) {
            co_return;
        }
        engine::Transform& root = a->transform();
        const float dt = engine::Time::deltaTime();
        const float p0 = a->pinWeight(kHips);
        // With no pin at all the body lies where physics leaves it, so the root goes to the chest
        // instead of pulling on it.
        if (p0 == 0.0f) {
            if (engine::RigidBody* chest = a->rigBody(kChest)) {
                root.setPosition(chest->position());
            }
        } else if (a->groundCollider()) {
            const Vector3 p = root.position();
            // The height settles at one metre a second: a gap of 0.05 m closes in 0.05 s instead
            // of in one jump.
            root.setPosition(withY(p, engine::math::moveTowards(p.y, a->groundHitInfo().point.y, dt)));
        }
        engine::RigidBody* hips = a->rigBody(kHips);
        // Called on every pass, even when no correction follows; otherwise the steps of a limp
        // spell would pile up into one large move.
        const float physics = newPhysicsSeconds(*a, seen);
        if (hips && p0 > 0.5f && physics > 0.0f && engine::math::length(a->positionOffset(kHips)) > kRecentreOffset) {
            // Toward the hips until they are within the offset of it, not onto them: a root that
            // lands on the hips each step hands their whole speed to the targets, whose pins then keep
            // a sliding body going (a running jump's landing slid on for metres); kept that little
            // behind, the pins brake it.
            const Vector3 p = root.position();
            const Vector3 lead = withY(hips->position() - p, 0.0f);
            const float beyond = engine::math::length(lead) - kRecentreOffset;
            // With the hips 0.25 m away, `beyond` is 0.15 and the goal lies 60 percent of the way;
            // a step of 0.02 s allows 0.16 m, enough to reach it. The check also keeps a zero
            // `lead` out of the division, which can occur when the offset is purely vertical.
            if (beyond > 0.0f) {
                const Vector3 goal = p + lead * (beyond / engine::math::length(lead));
                root.setPosition(engine::math::moveTowards(p, goal, physics * kRecentreSpeed));
            }
        }
        // A limp body with nothing beneath it falls without asking the fall test. The pin check
        // comes first, so a standing body's ground collider is not touched by this longer ray.
        if (p0 <= kDown && !a->groundTest(kLimpGround) && a->fall) {
            a->fall->forcePlay();
        }
        // Fall goes first, and once it is entered the jump is not asked. For a standing body, the
        // jump's enter() also runs the ground test that refreshes the collider and hit used above
        // on the next pass.
        if ((a->fall && a->fall->enter()) || (a->voJump && a->voJump->enter())) {
            co_return;
        }
        co_await engine::nextFrame();
    }
}

// ---- jump ----------------------------------------------------------------------------------------

void VoJump::reflect(engine::Type<VoJump>& type)
{
    type.base<Quel::Actor::Jump>()
        .field("twoHandInput", &VoJump::twoHandInput)
        .field("gravityVelocity", &VoJump::gravityVelocity)
        .field("jumpUpVelocity", &VoJump::jumpUpVelocity)
        .field("turnVelocity", &VoJump::turnVelocity)
        .field("timeToFall", &VoJump::timeToFall)
        .field("_curVelocity", &VoJump::_curVelocity)
        .field("jointForceToFall", &VoJump::jointForceToFall)
        .property("buttonName", &VoJump::buttonName)
        .method("onDown", &VoJump::onDown)
        .method("onUp", &VoJump::onUp)
        .method("onEnter", &VoJump::onEnter)
        .method("onExit", &VoJump::onExit)
        .method("enter", &VoJump::enter)
        .method("fallTest", &VoJump::fallTest)
        .method("onBeginState", &VoJump::onBeginStateE)
        .method("onEndState", &VoJump::onEndState)
        .method("fallTestE", &VoJump::fallTestE, engine::Access::Private)
        .method("velocityE", &VoJump::velocityE, engine::Access::Private)
        .method("movementE", &VoJump::movementE, engine::Access::Private);
}

void VoJump::awake()
{
    Jump::awake();
    if (VoActor* a = actor()) {
        a->voJump = this;
        engine::Object* two = a->object().find("twoHand");
        // Only a direct child named "twoHand" is accepted; without it the pointer is null and
        // twoHandPlaying() answers false.
        twoHandInput = two && two->parent() == &a->object() ? two->getComponent<VoTwoHandInput>() : nullptr;
    }
    // Added once to whatever the field holds at this point, so a value of 4 jumps with 4.25.
    jumpUpVelocity += 0.25f;
}

bool VoJump::twoHandPlaying() const
{
    // Without the two-hand stick's handler the stick is never held.
    return twoHandInput && twoHandInput->playing;
}

void VoJump::onDown(engine::Vector2)
{
    VoActor* a = actor();
    // A press starts a jump from idle or move only, so it cannot interrupt a fall or restart a
    // running jump.
    if (a && !inThisState() && ((a->idle && a->idle->inThisState()) || (a->move && a->move->inThisState()))) {
        StateNode::forcePlay(kFade);
    }
    // Recorded even when no jump starts here, because velocityE() reads it for the launch and for
    // a late press.
    doMyBool(true);
}

void VoJump::onUp(engine::Vector2)
{
    doMyBool(false);
}

void VoJump::onEnter()
{
    VoActor* a = actor();
    // Unlike onDown(), this does not start from idle alone: the two-hand stick has to be held or
    // the move state active.
    if (a && !inThisState() && (twoHandPlaying() || (a->move && a->move->inThisState()))) {
        StateNode::forcePlay(kFade);
    }
    doMyBool(true);
}

void VoJump::onExit()
{
    doMyBool(false);
}

bool VoJump::enter()
{
    VoActor* a = actor();
    // This is how a walk off an edge begins, with no press needed. A downed body is refused before
    // the ground test, so its recorded ground stays as it is.
    if (!a || a->pinWeight(kHips) <= kDown || a->groundTest(kEdgeGround)) {
        return false;
    }
    a->setGroundCollider(nullptr);
    StateNode::forcePlay(kFade);
    return true;
}

bool VoJump::fallTest(float fallTime)
{
    VoActor* a = actor();
    if (!a) {
        return false;
    }
    // The allowed offset shrinks as the jump goes on: 0.4 m at the start, 0.35 m after 0.05 s, and
    // 0.2 m from 0.2 s onward.
    const float c = kLaunchWindow + (kLaunchWindow - engine::math::clamp(fallTime, 0.0f, kLaunchWindow));
    return engine::math::length(a->positionOffset(kHips)) > c || engine::math::length(a->positionOffset(kSpine)) > c;
}

engine::Routine VoJump::onBeginStateE()
{
    StateNode::onBeginState();
    // The three routines share the jump: fallTestE() decides how it ends, velocityE() sets
    // `_curVelocity`, and movementE() applies it with gravity.
    startRoutine(fallTestE());
    startRoutine(velocityE());
    return movementE();
}

engine::Routine VoJump::fallTestE()
{
    float t = 0.0f;
    for (;;) {
        VoActor* a = actor();
        if (!a) {
            co_return;
        }
        // Landing is tested before the fall conditions, so ground found in the same frame wins.
        // Only this routine ends here; the other two run until the state does.
        if (a->groundTest(kLandGround)) {
            if (engine::Animator* anim = animator()) {
                anim->setTrigger("jumpEnd");
            }
            co_return;
        }
        t += engine::Time::deltaTime();
        // A jump becomes a fall when it lasts too long, when the hips or spine lag too far behind
        // the pose, or when the hands pull too hard.
        if (t > timeToFall || fallTest(t) || (a->voFall && a->voFall->fallTest(jointForceToFall))) {
            if (a->fall) {
                a->fall->forcePlay();
            }
            co_return;
        }
        co_await engine::nextFrame();
    }
}

engine::Routine VoJump::velocityE()
{
    VoActor* a = actor();
    if (!a) {
        co_return;
    }
    const Vector3 up = transform().up();
    // The walking velocity carries over, so a running jump keeps its run-up.
    _curVelocity = a->voMove ? a->voMove->curVelocity() : Vector3(0.0f);
    bool jumped = false;
    if (getMyBool()) {
        jumped = true;
        _curVelocity += up * jumpUpVelocity;
        if (a->pinWeight(kHips) < kJumpPin) {
            // A body this weak loses the run-up as well as the lift. `jumped` is already set, so a
            // late press cannot lift it either.
            _curVelocity = Vector3(0.0f);
        }
    }
    for (float w = kLaunchWindow; w > 0.0f; w -= engine::Time::deltaTime()) {
        if (w < kLatePress && !jumped && getMyBool()) {
            jumped = true;
            // The boost applies to the lift alone: a jumpUpVelocity of 4 adds 5 here.
            _curVelocity += up * jumpUpVelocity * kLateBoost;
        }
        if ((a = actor())) {
            // Cleared on each frame of the window, so ground found by fallTestE() does not hold
            // back gravity in movementE() during take-off.
            a->setGroundCollider(nullptr);
        }
        co_await engine::nextFrame();
    }
    for (;;) {
        a = actor();
        if (!a) {
            co_return;
        }
        const Vector3 dir = a->move ? a->move->direction : Vector3(0.0f);
        const Vector3 upNow = transform().up();
        // A stick with no part across the up direction gives no facing: keep the one there is.
        if (engine::math::lengthSquared(engine::math::projectOnPlane(dir, upNow)) > 1e-12f) {
            engine::Transform& t = a->transform();
            const engine::Quaternion look = engine::math::lookRotation(engine::math::normalizeSafe(dir), upNow);
            t.setLocalRotation(engine::math::rotateTowards(t.localRotation(), look, turnVelocity));
        }
        co_await engine::nextFrame();
    }
}

engine::Routine VoJump::movementE()
{
    for (;;) {
        VoActor* a = actor();
        if (!a) {
            co_return;
        }
        const float dt = engine::Time::deltaTime();
        Vector3 step = _curVelocity * dt;
        if (!a->groundCollider()) {
            // Gravity builds up apart from `_curVelocity`: at 10 m/s² and 0.02 s a frame it gains
            // 0.2 m/s each time. While ground is recorded it neither grows nor moves the root.
            gravityVelocity += engine::Physics::gravity() * dt;
            if (engine::math::lengthSquared(gravityVelocity) >= maxGravityVelocitySqr) {
                // Past the limit the direction is kept and only the length is cut.
                gravityVelocity = engine::math::normalizeSafe(gravityVelocity) * maxGravityVelocity;
            }
            step += gravityVelocity * dt;
        }
        a->transform().setPosition(a->transform().position() + step);
        co_await engine::nextFrame();
    }
}

void VoJump::onEndState()
{
    _curVelocity = Vector3(0.0f);
    // No routine resets this at the start of a jump, so without this line the next one would begin
    // with the old falling speed.
    gravityVelocity = Vector3(0.0f);
    StateNode::onEndState();
    stopAllRoutines();
}

// ---- move ----------------------------------------------------------------------------------------

void VoMove::reflect(engine::Type<VoMove>& type)
{
    type.base<Quel::Actor::Move>()
        .property("scale", &VoMove::scale)
        .method("move", &VoMove::move)
        .method("playAudio", &VoMove::playAudio)
        .method("onBeginState", &VoMove::onBeginStateE)
        .method("onEndState", &VoMove::onEndState)
        .method("footstepE", &VoMove::footstepE, engine::Access::Private)
        .method("movementE", &VoMove::movementE, engine::Access::Private)
        .method("handE", &VoMove::handE, engine::Access::Private);
}

void VoMove::awake()
{
    Move::awake();
    if (VoActor* a = actor()) {
        a->voMove = this;
    }
}

float VoMove::scale() const
{
    VoActor* a = actor();
    if (!a || a->grabGround()) {
        // An actor cannot walk while a hand grips the ground it stands on.
        return 0.0f;
    }
    const float p0 = a->pinWeight(kHips);
    // The cube slows a weakened body sharply: a pin of 0.5 leaves an eighth of the speed, a full
    // pin all of it.
    return p0 * p0 * p0;
}

void VoMove::move()
{
    VoActor* a = actor();
    if (!a) {
        return;
    }
    const float dt = engine::Time::deltaTime();
    Vector3 step = _curVelocity * dt * scale();
    a->moveTest(step);
    engine::Transform& root = a->transform();
    Vector3 p = root.position() + step;
    if (a->groundCollider()) {
        // Follows steps and slopes at one metre a second at most, so a frame of 0.02 s changes the
        // height by up to 0.02 m on top of the step.
        p.y = engine::math::moveTowards(p.y, a->groundHitInfo().point.y, dt);
    }
    root.setPosition(p);
}

engine::Routine VoMove::onBeginStateE()
{
    StateNode::onBeginState();
    startRoutine(footstepE());
    startRoutine(movementE());
    return handE();
}

engine::Routine VoMove::footstepE()
{
    auto* step = getComponentInChildren<engine::AudioSource>(true);
    if (!step) {
        co_return;
    }
    // The reference is held across the waits and tested before each play, since the source may be
    // destroyed in between.
    Ref<engine::AudioSource> sound = step;
    for (;;) {
        if (sound) {
            sound->play();
        }
        co_await engine::seconds(kFootstep);
    }
}

engine::Routine VoMove::movementE()
{
    // Walking starts at half the velocity left in the state, so 5 m/s begins at 2.5. The first
    // move happens at once, not a frame later.
    _curVelocity = _curVelocity * 0.5f;
    move();
    co_await engine::nextFrame();
    for (;;) {
        VoActor* a = actor();
        // Besides catching an edge, the jump's enter() renews the ground hit that move() settles
        // the height on.
        if (!a || (a->voJump && a->voJump->enter()) || (a->fall && a->fall->enter())) {
            co_return;
        }
        move();
        co_await engine::nextFrame();
    }
}

engine::Routine VoMove::handE()
{
    // As in VoIdle, earlier physics steps must not count toward the first correction.
    std::int64_t seen = actor() ? actor()->physicsSteps() : 0;
    for (;;) {
        VoActor* a = actor();
        if (!a) {
            co_return;
        }
        engine::Transform& root = a->transform();
        // Across the ground only: the root's height is the ground's (move() settles it), and
        // following a sagging body down sinks the root into the floor, where it stalls.
        const Vector3 o = withY(a->positionOffset(kHips), 0.0f);
        const float physics = newPhysicsSeconds(*a, seen);
        if (physics > 0.0f && engine::math::lengthSquared(o) > kRecentreSqr) {
            // Taking the offset away from the root brings the targets back over the body. An
            // offset of 0.3 m needs two steps of 0.02 s, at up to 0.16 m each.
            root.setPosition(engine::math::moveTowards(root.position(), root.position() - o, physics * kRecentreSpeed));
        }
        if (a->grabColliderByAnyHand() && a->grabBigColliders()) {
            const Vector3 g = a->grabPosition();
            Vector3 h = root.position() - g;
            h.y = 0.0f;
            if (engine::math::length(h) > maxDistanceInGrab) {
                // Puts the root back on a circle around the grip at its present height: with a
                // limit of 0.6 m, a root 0.8 m away is pulled in by 0.2. It comes after the
                // re-centring, which could otherwise carry the root out again.
                root.setPosition(Vector3(g.x, root.position().y, g.z) + engine::math::normalizeSafe(h) * maxDistanceInGrab);
            }
        }
        co_await engine::nextFrame();
    }
}

// `_curVelocity` is left as it is, because VoJump::velocityE() reads it as the run-up.
void VoMove::onEndState()
{
    StateNode::onEndState();
    stopAllRoutines();
}

// ---- move stick ----------------------------------------------------------------------------------

void VoMoveInputHandler::reflect(engine::Type<VoMoveInputHandler>& type)
{
    type.field("actor", &VoMoveInputHandler::actor)
        .field("direction", &VoMoveInputHandler::direction)
        .property("joystickName", &VoMoveInputHandler::joystickName)
        .method("onBegin", &VoMoveInputHandler::onBegin)
        .method("onEnd", &VoMoveInputHandler::onEnd)
        .method("onDirection", &VoMoveInputHandler::onDirection)
        .method("glideE", &VoMoveInputHandler::glideE, engine::Access::Private);
}

void VoMoveInputHandler::awake()
{
    actor = getComponentInParent<VoActor>(true);
}

void VoMoveInputHandler::onBegin()
{
    // Stops a glide still running from the last release, which would otherwise overwrite the new
    // stick direction.
    stopAllRoutines();
}

void VoMoveInputHandler::onDirection(engine::Vector2 v)
{
    VoActor* a = actor.get();
    if (!a || !a->move) {
        return;
    }
    engine::Camera* camera = engine::Camera::main();
    // Without a camera the stick's up is world forward.
    const Vector3 d = camera ? Quel::CameraEx::screenDirectionToWorld(*camera, v, engine::math::kUp)
                             : Vector3(v.x, 0.0f, v.y);
    // Kept because glideE() runs down from the last direction.
    direction = d;
    a->move->setMoveDirection(d);
    // With something in hand the actor keeps its facing and moves without turning to the stick.
    if (a->noGrabAnything()) {
        a->move->setFaceDirection(d);
    }
}

void VoMoveInputHandler::onEnd(engine::Vector2)
{
    startRoutine(glideE());
}

engine::Routine VoMoveInputHandler::glideE()
{
    while (engine::math::lengthSquared(direction) > 0.0f) {
        // moveTowards() lands exactly on zero, so the loop ends: a full stick takes 0.2 s. The
        // last pass hands on that zero, which makes setMoveDirection() clear the velocity.
        direction = engine::math::moveTowards(direction, Vector3(0.0f), engine::Time::deltaTime() * kGlide);
        if (VoActor* a = actor.get(); a && a->move) {
            a->move->setMoveDirection(direction);
        }
        co_await engine::nextFrame();
    }
}
