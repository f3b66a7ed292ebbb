#pragma once

#include "engine/core/Math.h"

namespace Quel {

/// Tolerant vector comparisons for game logic (a joystick at rest, a body that has stopped). Much
/// looser than the engine's `math::nearlyEqual` (squared distance below 1e-10).
class Vector3Ex {
public:
    Vector3Ex() = delete;

    /// Squared metres: vectors closer than about 3.2 cm count as equal.
    static constexpr float kSqrEpsilon = 0.001f;

    /// The squared length of l - r is strictly below `sqrEpsilon`.
    static bool equals(const engine::Vector3& l, const engine::Vector3& r, float sqrEpsilon = kSqrEpsilon)
    {
        return engine::math::lengthSquared(l - r) < sqrEpsilon;
    }
    static bool isZero(const engine::Vector3& motion, float sqrEpsilon = kSqrEpsilon)
    {
        return equals(motion, engine::Vector3(0.0f), sqrEpsilon);
    }
    static bool notZero(const engine::Vector3& motion, float sqrEpsilon = kSqrEpsilon)
    {
        return !isZero(motion, sqrEpsilon);
    }
};

} // namespace Quel
