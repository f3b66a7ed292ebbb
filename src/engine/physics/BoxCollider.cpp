/*
 * Registers BoxCollider as a type and reflects center and size under those names, with Collider as
 * base.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Type.h"

REGISTER_TYPE(engine::BoxCollider);

namespace engine {

void BoxCollider::reflect(Type<BoxCollider>& type)
{
    type.base<Collider>().field("center", &BoxCollider::center).field("size", &BoxCollider::size);
}

} // namespace engine
