/*
 * Looks the other collider up through its Ref at each call, so a kept Collision notices when it is
 * gone.
 */
#include "engine/physics/Collision.h"

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"

namespace engine {

Object* Collision::object() const
{
    Collider* c = collider.get();
    return c ? &c->object() : nullptr;
}

int Collision::layer() const
{
    Object* o = object();
    return o ? o->layer() : -1;
}

} // namespace engine
