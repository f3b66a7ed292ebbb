#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A box of `size` around `center`.
class BoxCollider : public Collider {
public:
    Vector3 center{0.0f}; ///< Local metres.
    Vector3 size{1.0f};   ///< Local metres, each > 0.

    static void reflect(Type<BoxCollider>& type);
};

} // namespace engine
