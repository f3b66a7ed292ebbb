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
        world_->simulation().remove(*this, false);
    }
}

void Collider::reflect(Type<Collider>& type)
{
    type.field("isTrigger", &Collider::isTrigger).field("material", &Collider::material);
}

void Collider::onEnable()
{
    world_ = &PhysicsWorld::current();
    world_->simulation().add(*this);
}

void Collider::onDisable()
{
    if (PhysicsWorld* w = world_) {
        world_ = nullptr;
        w->simulation().remove(*this, true);
    }
}

RigidBody* Collider::attachedRigidbody() const
{
    physics::BodyRecord* r = physics::Simulation::attachedRecord(*this);
    return r ? r->body : nullptr;
}

Bounds Collider::bounds() const
{
    physics::ColliderRecord* r = world_ ? world_->simulation().shapedRecord(*this) : nullptr;
    if (!r) {
        return Bounds{};
    }
    btVector3 lo, hi;
    r->shape->getAabb(world_->simulation().colliderWorld(*r), lo, hi);
    return Bounds::fromMinMax(physics::fromBt(lo), physics::fromBt(hi));
}

Vector3 Collider::closestPoint(const Vector3& point) const
{
    physics::ColliderRecord* r = world_ ? world_->simulation().shapedRecord(*this) : nullptr;
    return r ? world_->simulation().closestPoint(*r, point) : point;
}

} // namespace engine
