#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Math.h"

namespace engine {
class BoxCollider;
}

namespace Quel {

/// Random points in axis-aligned boxes, from the engine's shared random source. Each coordinate is
/// uniform over its range with both ends included, drawn x, then y, then z.
class BoundsEx {
public:
    static engine::Vector3 getRandomPoint(const engine::Bounds& b);
    /// A point in the box of that size centred on the origin.
    static engine::Vector3 getRandomPoint(const engine::Vector3& size);
    static engine::Vector3 getRandomPoint(const engine::Vector3& center, const engine::Vector3& size);
    /// In the collider's box moved to its object's position; its rotation and scale are not applied.
    static engine::Vector3 getRandomPoint(const engine::BoxCollider& c);
};

} // namespace Quel
