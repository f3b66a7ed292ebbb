/*
 * Runs the base movement states an actor switches between. Each state stores itself on the actor
 * in awake(), so the states reach one another through the actor's pointers. Idle asks the fall
 * state once a frame whether to fall, and the fall state waits for ground and then plays idle
 * again; both do so in routines that onEndState() stops. Move has no routine here: it gathers
 * direction, speed and facing from its setters and turns the actor in update().
 */
#include "character/actor/ActorStates.h"

#include "character/actor/Actor.h"
#include "engine/anim/Animator.h"
#include "engine/core/MathQuaternion.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/render/Camera.h"

REGISTER_TYPE(Quel::Actor::Fall);
REGISTER_TYPE(Quel::Actor::Idle);
REGISTER_TYPE(Quel::Actor::Jump);
REGISTER_TYPE(Quel::Actor::Move);

namespace Quel::Actor {

using engine::Vector3;

namespace {

/// Seconds of the cross-fades between the movement states.
constexpr float kFade = 0.1f;
/// Metres: how near the ground must come before a fall lands.
constexpr float kLandingDistance = 0.5f;

} // namespace

void Fall::reflect(engine::Type<Fall>& type)
{
    type.base<StateNode>()
        .method("forcePlay", static_cast<void (Fall::*)()>(&Fall::forcePlay))
        .method("fallTest", &Fall::fallTest)
        .method("enter", &Fall::enter)
        .method("onBeginState", &Fall::onBeginStateE)
        .method("onEndState", &Fall::onEndState)
        .method("stateEnumerator", &Fall::stateEnumerator);
}

void Fall::awake()
{
    StateNode::awake();
    if (Actor* a = actor()) {
        a->fall = this;
    }
}

bool Fall::enter()
{
    // The test comes first so that a refusal leaves the ground collider as it was. The base test
    // refuses every time, so a derived state has to override it for this path to be taken.
    if (!fallTest()) {
        return false;
    }
    if (Actor* a = actor()) {
        a->setGroundCollider(nullptr);
    }
    forcePlay();
    return true;
}

engine::Routine Fall::onBeginStateE()
{
    StateNode::onBeginState();
    return stateEnumerator();
}

void Fall::onEndState()
{
    StateNode::onEndState();
    // Left running, the loop would cross-fade to idle after another state has taken over.
    stopAllRoutines();
}

engine::Routine Fall::stateEnumerator()
{
    for (;;) {
        Actor* a = actor();
        if (!a) {
            co_return;
        }
        co_await a->falling(kLandingDistance);
        // The actor is looked up again because `a` was taken before the wait and may be gone by
        // now.
        if (Actor* now = actor(); now && now->idle) {
            now->idle->forcePlay();
        }
        co_await engine::nextFrame();
    }
}

void Idle::reflect(engine::Type<Idle>& type)
{
    type.base<StateNode>()
        .method("forcePlay", static_cast<void (Idle::*)()>(&Idle::forcePlay))
        .method("onBeginState", &Idle::onBeginStateE)
        .method("onEndState", &Idle::onEndState)
        .method("stateEnumerator", &Idle::stateEnumerator);
}

void Idle::awake()
{
    StateNode::awake();
    if (Actor* a = actor()) {
        a->idle = this;
    }
}

engine::Routine Idle::onBeginStateE()
{
    StateNode::onBeginState();
    return stateEnumerator();
}

void Idle::onEndState()
{
    StateNode::onEndState();
    stopAllRoutines();
}

engine::Routine Idle::stateEnumerator()
{
    for (;;) {
        Actor* a = actor();
        // enter() has already switched to the fall state when it returns true, so the routine is
        // finished. An actor without a fall state just goes on idling.
        if (!a || (a->fall && a->fall->enter())) {
            co_return;
        }
        co_await engine::nextFrame();
    }
}

void Jump::reflect(engine::Type<Jump>& type)
{
    type.base<StateNode>();
}

void Jump::awake()
{
    StateNode::awake();
    if (Actor* a = actor()) {
        a->jump = this;
    }
}

void Move::reflect(engine::Type<Move>& type)
{
    type.base<StateNode>()
        .field("velocity", &Move::velocity)
        .field("turnVelocity", &Move::turnVelocity)
        .field("direction", &Move::direction)
        .field("directionM", &Move::directionM)
        .field("faceDirection", &Move::faceDirection)
        .property("curVelocity", &Move::curVelocity)
        .method("setMoveDirection", &Move::setMoveDirection)
        .method("setFaceDirection", &Move::setFaceDirection)
        .method("setFaceDirectionByMove", &Move::setFaceDirectionByMove)
        .method("setFaceDirectionByCamera", &Move::setFaceDirectionByCamera)
        .method("onEndState", &Move::onEndState);
}

void Move::awake()
{
    StateNode::awake();
    if (Actor* a = actor()) {
        a->move = this;
        // Starts from the rotation the actor has; with the default identity, update() would turn
        // it away before a facing was set.
        faceDirection = a->transform().localRotation();
    }
}

void Move::setMoveDirection(Vector3 v)
{
    direction = v;
    directionM = engine::math::length(v);
    if (engine::Animator* a = animator()) {
        a->setFloat("move", directionM);
    }
    _curVelocity.y = 0.0f;
    // At velocity 5, a full stick and a frame of 0.02 s this adds 5 * 0.02 * 10 = 1 m/s, so the
    // cap of 5 is reached in five frames, or 0.1 s.
    _curVelocity += v * velocity * engine::Time::deltaTime() * 10.0f;
    const float cap = velocity * directionM;
    if (engine::math::length(_curVelocity) >= cap) {
        // Easing the stick lowers the speed at once: at half stick the cap is 2.5 and a speed of 5
        // is scaled down to it. A zero stick gives a cap of 0, which every length reaches, so the
        // velocity becomes exactly zero.
        _curVelocity = cap == 0.0f ? Vector3(0.0f) : engine::math::normalizeSafe(_curVelocity) * cap;
    }
}

void Move::setFaceDirection(Vector3 v)
{
    const Vector3 up = transform().up();
    const Vector3 flat = engine::math::projectOnPlane(v, up);
    // Zero, or straight up or down: no facing to take, so keep the one there is.
    if (engine::math::lengthSquared(flat) < 1e-12f) {
        return;
    }
    faceDirection = engine::math::lookRotation(v, up);
}

void Move::setFaceDirectionByCamera()
{
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        return;
    }
    const Vector3 up = transform().up();
    // Flattened here because setFaceDirection() uses its own flattened copy for the zero test but
    // hands the vector it was given to lookRotation().
    setFaceDirection(engine::math::projectOnPlane(camera->transform().forward(), up));
}

void Move::onEndState()
{
    StateNode::onEndState();
    stopAllRoutines();
}

void Move::update()
{
    Actor* a = actor();
    if (!a) {
        return;
    }
    engine::Transform& t = a->transform();
    if (t.localRotation() != faceDirection) {
        // With turnVelocity 15 and a frame of 0.01 s the limit is 15 * 0.01 * 360 = 54 degrees.
        const float maxDegrees = turnVelocity * engine::Time::deltaTime() * 360.0f;
        t.setLocalRotation(engine::math::rotateTowards(t.localRotation(), faceDirection, maxDegrees));
    }
}

} // namespace Quel::Actor
