/*
 * Registers the hit record and QueryTriggers for reflection, and finds a hit's object and
 * transform by way of its collider.
 */
#include "engine/physics/RaycastHit.h"

#include "engine/core/Object.h"
#include "engine/core/Type.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

REGISTER_ENUM(engine::QueryTriggers, {"Ignore", 0}, {"Collide", 1});
REGISTER_TYPE(engine::RaycastHit);

namespace engine {

void RaycastHit::reflect(Type<RaycastHit>& type)
{
    type.field("point", &RaycastHit::point)
        .field("normal", &RaycastHit::normal)
        .field("distance", &RaycastHit::distance)
        .field("collider", &RaycastHit::collider)
        .field("rigidbody", &RaycastHit::rigidbody);
}

Object* RaycastHit::object() const
{
    Collider* c = collider.get();
    return c ? &c->object() : nullptr;
}

// Builds on object(), so a hit without a collider gives no object and hence nullptr here as well.
Transform* RaycastHit::transform() const
{
    Object* o = object();
    return o ? &o->transform() : nullptr;
}

} // namespace engine
