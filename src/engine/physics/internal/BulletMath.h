#pragma once

// Conversions between the engine's maths and Bullet's. Both are plain single-precision numbers in
// the same axes, so nothing is mirrored: a quaternion keeps its x, y, z, w.

#include "engine/core/Math.h"

#include <LinearMath/btTransform.h>

namespace engine::physics {

inline btVector3 toBt(const Vector3& v)
{
    return btVector3(v.x, v.y, v.z);
}
inline Vector3 fromBt(const btVector3& v)
{
    return Vector3(v.x(), v.y(), v.z());
}
inline btQuaternion toBt(const Quaternion& q)
{
    return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Quaternion fromBt(const btQuaternion& q)
{
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}
inline btTransform toBt(const Vector3& position, const Quaternion& rotation)
{
    return btTransform(toBt(rotation), toBt(position));
}

} // namespace engine::physics
