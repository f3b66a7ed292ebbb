/*
 * Registers the sphere collider's type and reflects its centre and radius on top of the base
 * collider's fields.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/Type.h"

REGISTER_TYPE(engine::SphereCollider);

namespace engine {

void SphereCollider::reflect(Type<SphereCollider>& type)
{
    type.base<Collider>().field("center", &SphereCollider::center).field("radius", &SphereCollider::radius);
}

} // namespace engine
