#pragma once

#include "engine/core/Math.h"

// Rotations as unit quaternions. Angles are degrees; the Euler order and axes are set out in Math.h.

namespace engine::math {

inline Vector3 forward(const Quaternion& q)
{
    return q * kForward;
}
inline Vector3 up(const Quaternion& q)
{
    return q * kUp;
}
inline Vector3 right(const Quaternion& q)
{
    return q * kRight;
}

/// Rotation of `degrees` about `axis` (any length); identity for a zero axis.
Quaternion angleAxis(float degrees, const Vector3& axis);

/// Roll z about forward, then pitch x about right, then yaw y about up: yaw * pitch * roll.
Quaternion euler(float x, float y, float z);
inline Quaternion euler(const Vector3& degrees)
{
    return euler(degrees.x, degrees.y, degrees.z);
}

/// The Euler angles of q, each in [0, 360), pitch within [0, 90] or [270, 360). With the pitch at
/// +-90 only yaw minus or plus roll is defined: roll reads back 0.
Vector3 eulerAngles(const Quaternion& q);

/// The rotation whose forward is `forward` and whose up is as close to `up` as it can be. Identity
/// for a zero forward; when forward is parallel to up (or up is zero), the shortest turn from
/// (0,0,1) to forward.
Quaternion lookRotation(const Vector3& forward, const Vector3& up = kUp);

/// The shortest turn taking direction `from` to direction `to` (any lengths). Opposite directions
/// turn 180 degrees about the axis perpendicular to `from` nearest to up (a yaw for level
/// directions). Identity when either is zero.
Quaternion fromToRotation(const Vector3& from, const Vector3& to);

/// Spherical interpolation along the shorter arc; t is clamped to [0, 1].
Quaternion slerp(const Quaternion& a, const Quaternion& b, float t);

/// `from` turned toward `to` by at most maxDegrees; exactly `to` once within it. Never turns away.
Quaternion rotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);

inline Quaternion inverse(const Quaternion& q)
{
    return glm::inverse(q);
}

/// Angle of the turn from a to b, degrees in [0, 180].
float angle(const Quaternion& a, const Quaternion& b);

} // namespace engine::math
