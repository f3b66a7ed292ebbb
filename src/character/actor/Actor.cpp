/*
 * Keeps a character on its ground and out of walls. groundTest casts a ray down and stores the hit
 * and the ground collider; the groundColliderMove routine, begun in start, reads that collider
 * every frame and adds the ground's movement to the actor's position. falling repeats groundTest
 * until it succeeds. moveTest is separate from this: it sweeps the body through sweepTest and
 * bends a blocked displacement along the wall, leaving the move itself to the caller.
 */
#include "character/actor/Actor.h"

#include "character/actor/ActorStates.h"
#include "character/actor/CharacterLayers.h"
#include "character/actor/VoStates.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RigidBody.h"
#include "foundation/helpers/PhysicsEx.h"

#include <algorithm>

REGISTER_TYPE(Quel::Actor::Actor);

namespace Quel::Actor {

using engine::Vector3;

void Actor::reflect(engine::Type<Actor>& type)
{
    type.base<StateMachineRoot>()
        .field("teamId", &Actor::teamId)
        .field("voJump", &Actor::voJump)
        .field("voMove", &Actor::voMove)
        .field("fall", &Actor::fall)
        .field("idle", &Actor::idle)
        .field("jump", &Actor::jump)
        .field("move", &Actor::move)
        .field("groundColliderLastPosition", &Actor::groundColliderLastPosition)
        .field("groundColliderMoveOffset", &Actor::groundColliderMoveOffset)
        .property("_collider", &Actor::collider, &Actor::setCollider)
        .property("_rigidbody", &Actor::rigidbody)
        .property("groundCollider", &Actor::groundCollider, &Actor::setGroundCollider)
        .property("defaultActorLayer", &Actor::defaultActorLayer)
        .property("isSlope", &Actor::isSlope)
        .property("size", &Actor::size)
        .property("center", &Actor::center)
        .method("groundTest", &Actor::groundTest)
        .method("falling", &Actor::falling)
        .method("moveTest", &Actor::moveTest)
        .method("groundColliderMove", &Actor::groundColliderMove, engine::Access::Private)
        .creationOrder(-20);
}

void Actor::awake()
{
    StateMachineRoot::awake();
    // Only the default layer is replaced, so a layer chosen beforehand is kept.
    if (object().layer() == engine::Layers::kDefault) {
        object().setLayer(defaultActorLayer());
    }
    if (teamId == 0) {
        engine::Log::error("teamId == 0", this);
    }
    _collider = getComponent<engine::Collider>();
}

void Actor::start()
{
    startRoutine(groundColliderMove());
}

engine::Transform* Actor::model() const
{
    engine::Object* m = object().find(modelName);
    // A "model" found deeper in the hierarchy is refused and gives null.
    return m && m->parent() == &object() ? &m->transform() : nullptr;
}

engine::RigidBody* Actor::rigidbody() const
{
    engine::Collider* c = collider();
    return c ? c->attachedRigidbody() : nullptr;
}

Vector3 Actor::size() const
{
    engine::Collider* c = collider();
    return c ? c->bounds().extents * 2.0f : Vector3(0.0f);
}

Vector3 Actor::center() const
{
    engine::Collider* c = collider();
    return c ? c->bounds().center : transform().position();
}

int Actor::defaultActorLayer() const
{
    return Character::CharacterLayers::actor();
}

void Actor::setGroundCollider(engine::Collider* c)
{
    // Finding the same ground again must not reset the position: groundTest can run many times
    // while standing, and a reset would swallow movement not yet carried over.
    if (c && c != _groundCollider.get()) {
        groundColliderLastPosition = c->transform().position();
    }
    _groundCollider = c;
}

bool Actor::isSlope() const
{
    // The dot product is the cosine of the tilt, so the limit is about 45.6 degrees: 40 gives 0.77
    // and is ground, 50 gives 0.64 and is a slope.
    return engine::math::dot(_groundHitInfo.normal, transform().up()) < kSlopeDot;
}

bool Actor::groundTest(float groundTestDistance)
{
    const Vector3 begin = center();
    const Vector3 end = begin - transform().up() * groundTestDistance;
    // The ray fills _groundHitInfo before isSlope reads it, so the order of the two tests matters.
    // It starts at the collider's centre, so the distance has to cover the half height as well.
    if (!Quel::PhysicsEx::raycast(begin, end, _groundHitInfo, Character::CharacterLayers::groundMask()) || isSlope()) {
        setGroundCollider(nullptr);
        return false;
    }
    setGroundCollider(_groundHitInfo.collider.get());
    return true;
}

engine::Routine Actor::falling(float groundTestDistance)
{
    float distance = 0.0f;
    for (;;) {
        // Tests before it first waits, so it can end at once. Once the full distance is reached it
        // goes on testing at that length, with no time limit.
        distance = engine::math::moveTowards(distance, groundTestDistance, engine::Time::deltaTime());
        if (groundTest(distance)) {
            co_return;
        }
        co_await engine::nextFrame();
    }
}

engine::Routine Actor::groundColliderMove()
{
    for (;;) {
        if (engine::Collider* ground = groundCollider()) {
            const Vector3 at = ground->transform().position();
            groundColliderMoveOffset = at - groundColliderLastPosition;
            // The last position is updated only when the movement counts, so tiny steps add up
            // until they are large enough to carry.
            if (!engine::math::nearlyEqual(groundColliderMoveOffset, Vector3(0.0f))) {
                groundColliderLastPosition = at;
                transform().setPosition(transform().position() + groundColliderMoveOffset);
            }
        }
        co_await engine::nextFrame();
    }
}

bool Actor::moveTest(Vector3& distance)
{
    if (engine::math::lengthSquared(distance) == 0.0f) {
        return false;
    }
    engine::RaycastHit hit;
    if (!sweepTest(rigidbody(), distance, Character::CharacterLayers::actor(), hit, ownBodies())) {
        return false;
    }
    Vector3 n = hit.normal;
    n.y = 0.0f;
    if (engine::math::lengthSquared(n) == 0.0f) {
        // A floor or a ceiling: nothing horizontal to slide along.
        return true;
    }
    // Takes out the part that runs into the wall: (1, 0, 1) against a normal of (-1, 0, 0) becomes
    // (0, 0, 1).
    distance = engine::math::projectOnPlane(distance, engine::math::normalizeSafe(n));
    return true;
}

bool Actor::sweepTest(engine::RigidBody* body, const Vector3& distance, int layer, engine::RaycastHit& hit,
                      const engine::Object* ignoreRoot)
{
    const float length = engine::math::length(distance);
    if (!body || length == 0.0f) {
        return false;
    }
    engine::Object& owner = body->object();
    const int layerWas = owner.layer();
    const Vector3 at = body->position();
    owner.setLayer(layer);
    body->setPosition(at - distance * 2.0f);
    // Three lengths from two lengths back end exactly at the wanted target: a step of 0.1 starts
    // 0.2 behind and sweeps 0.3. Distances in the hits therefore count from that earlier start.
    const std::vector<engine::RaycastHit> hits = body->sweepTestAll(distance / length, length * 3.0f);
    body->setPosition(at);
    owner.setLayer(layerWas);
    auto found = std::find_if(hits.begin(), hits.end(), [ignoreRoot](const engine::RaycastHit& h) {
        const bool startInside = h.distance == 0.0f;
        const engine::Object* o = h.object();
        const bool own = ignoreRoot && o && (o == ignoreRoot || o->isChildOf(ignoreRoot));
        return !startInside && !own;
    });
    if (found == hits.end()) {
        return false;
    }
    // Written only on success; otherwise the caller's hit is untouched.
    hit = *found;
    return true;
}

} // namespace Quel::Actor
