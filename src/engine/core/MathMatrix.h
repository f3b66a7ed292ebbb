#pragma once

#include "engine/core/Math.h"

// 4x4 matrices (column-major, acting on column vectors) and the local-to-world sums a transform makes.
// A transform with position p, rotation r and scale s maps a local point x to p + r * (s * x).

namespace engine::math {

/// Translation * rotation * scale: scales first, then rotates, then moves.
Matrix4x4 trs(const Vector3& position, const Quaternion& rotation, const Vector3& scale);

/// The general inverse; a singular matrix gives a matrix of non-finite values.
inline Matrix4x4 inverse(const Matrix4x4& m)
{
    return glm::inverse(m);
}

/// m applied to the point p (w = 1), divided by the resulting w unless it is 0, so projection
/// matrices work too.
Vector3 multiplyPoint(const Matrix4x4& m, const Vector3& p);

/// m applied to the direction v (w = 0): translation does not apply.
inline Vector3 multiplyVector(const Matrix4x4& m, const Vector3& v)
{
    return glm::mat3(m) * v;
}

/// A local point in world space.
inline Vector3 transformPoint(const Vector3& position, const Quaternion& rotation, const Vector3& scale,
                              const Vector3& localPoint)
{
    return position + rotation * (scale * localPoint);
}

/// A world point in the local space; an axis of zero scale reads as 0.
Vector3 inverseTransformPoint(const Vector3& position, const Quaternion& rotation, const Vector3& scale,
                              const Vector3& worldPoint);

/// A local offset (scaled and rotated, not moved) in world space.
inline Vector3 transformVector(const Quaternion& rotation, const Vector3& scale, const Vector3& localVector)
{
    return rotation * (scale * localVector);
}

/// A local direction (rotated only, length kept) in world space, and back.
inline Vector3 transformDirection(const Quaternion& rotation, const Vector3& localDirection)
{
    return rotation * localDirection;
}
inline Vector3 inverseTransformDirection(const Quaternion& rotation, const Vector3& worldDirection)
{
    return glm::inverse(rotation) * worldDirection;
}

} // namespace engine::math
