#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A capsule along one local axis, `height` from end to end with its caps.
class CapsuleCollider : public Collider {
public:
    Vector3 center{0.0f}; ///< Local metres.
    float radius = 0.5f;  ///< Local metres, > 0; the larger scale across the axis applies.
    float height = 2.0f;  ///< Local metres end to end; at or below 2 * radius it is a ball.
    int direction = 1;    ///< The long axis: 0 x, 1 y, 2 z.

    static void reflect(Type<CapsuleCollider>& type);
};

} // namespace engine
