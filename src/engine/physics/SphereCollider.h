#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A ball of `radius` around `center`; a non-uniform scale takes its largest axis.
class SphereCollider : public Collider {
public:
    Vector3 center{0.0f}; ///< Local metres.
    float radius = 0.5f;  ///< Local metres, > 0.

    static void reflect(Type<SphereCollider>& type);
};

} // namespace engine
