/*
 * Registers CapsuleCollider as a type and reflects its center, radius, height and direction by
 * name, with Collider as base; no values are checked here.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/Type.h"

REGISTER_TYPE(engine::CapsuleCollider);

namespace engine {

void CapsuleCollider::reflect(Type<CapsuleCollider>& type)
{
    type.base<Collider>()
        .field("center", &CapsuleCollider::center)
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height)
        .field("direction", &CapsuleCollider::direction);
}

} // namespace engine
