/*
 * Registers a collider with the current physics world while it is enabled and answers box and
 * nearest-point queries from the record the simulation holds for it. Enabling stores that world in
 * world_, and removal and both queries go through the stored pointer, not through whichever world
 * is current by then.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Type.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/Simulation.h"

REGISTER_TYPE(engine::Collider);

namespace engine {

Collider::Collider() : serial_(physics::nextSerial()) {}

Collider::~Collider()
{
    // Only when the world ends without destruction steps: nobody is told.
    if (world_) {
        physics::WorldAccess::of(*world_).remove(*this, false);
    }
}

void Collider::reflect(Type<Collider>& type)
{
    // The settings live in a plain base; reflection names them as the collider's own.
    bool Collider::*isTrigger = &Collider::isTrigger;
    // `&Collider::isTrigger` has the type of a pointer into ColliderSettings, so these typed
    // locals convert it to a member pointer of Collider.
    PhysicMaterial Collider::*material = &Collider::material;
    type.field("isTrigger", isTrigger).field("material", material);
}

void Collider::onEnable()
{
    world_ = &PhysicsWorld::current();
    physics::WorldAccess::of(*world_).add(*this);
}

void Collider::onDisable()
{
    if (PhysicsWorld* w = world_) {
        // Cleared before the removal, so code that remove() reaches already sees the collider as
        // unregistered, and the destructor will not remove it again.
        world_ = nullptr;
        physics::WorldAccess::of(*w).remove(*this, true);
    }
}

RigidBody* Collider::attachedRigidbody() const
{
    physics::BodyRecord* r = physics::Simulation::attachedRecord(*this);
    return r ? r->body : nullptr;
}

Bounds Collider::bounds() const
{
    physics::ColliderRecord* r = world_ ? physics::WorldAccess::of(*world_).shapedRecord(*this) : nullptr;
    if (!r) {
        return Bounds{};
    }
    btVector3 lo, hi;
    r->shape->getAabb(physics::WorldAccess::of(*world_).colliderWorld(*r), lo, hi);
    return Bounds::fromMinMax(physics::fromBt(lo), physics::fromBt(hi));
}

Vector3 Collider::closestPoint(const Vector3& point) const
{
    physics::ColliderRecord* r = world_ ? physics::WorldAccess::of(*world_).shapedRecord(*this) : nullptr;
    return r ? physics::WorldAccess::of(*world_).closestPoint(*r, point) : point;
}

} // namespace engine
