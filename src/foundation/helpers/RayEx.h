#pragma once

#include "engine/core/Geometry.h"

namespace Quel {

/// Rays aimed from a point at a target.
class RayEx {
public:
    RayEx() = delete;

    /// From `origin` towards `target` (the direction is normalised by the ray).
    static engine::Ray Ray(const engine::Vector3& origin, const engine::Vector3& target)
    {
        return engine::Ray(origin, target - origin);
    }
    /// A copy of `ray` moved to `origin` and aimed at `target`.
    static engine::Ray Ray(engine::Ray ray, const engine::Vector3& origin, const engine::Vector3& target)
    {
        ray.origin = origin;
        ray.setDirection(target - origin);
        return ray;
    }
};

} // namespace Quel
