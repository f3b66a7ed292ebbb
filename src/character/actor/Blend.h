#pragma once

#include "engine/core/Math.h"

namespace Character {

/// The linear blend from `a` to `b` that lands exactly on `b` at t = 1 (a + (b - a) t may miss it by
/// a rounding), so an eased play that ends on 1 ends exactly on its goal.
inline float blend(float a, float b, float t)
{
    return t >= 1.0f ? b : engine::math::lerpUnclamped(a, b, t);
}

inline engine::Vector3 blend(const engine::Vector3& a, const engine::Vector3& b, float t)
{
    return t >= 1.0f ? b : engine::math::lerpUnclamped(a, b, t);
}

} // namespace Character
