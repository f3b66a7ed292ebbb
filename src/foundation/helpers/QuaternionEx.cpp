/*
 * Gives the rotated basis vectors of a quaternion, either singly from the expanded matrix terms or
 * all three through a matrix. The single forms hold only for length 1, as they do not normalise.
 */
#include "foundation/helpers/QuaternionEx.h"

#include "engine/core/MathMatrix.h"

namespace Quel {

engine::Vector3 QuaternionEx::xAxis(const engine::Quaternion& q)
{
    return {1.0f - 2.0f * (q.y * q.y + q.z * q.z), 2.0f * (q.x * q.y + q.w * q.z),
            2.0f * (q.x * q.z - q.w * q.y)};
}

engine::Vector3 QuaternionEx::yAxis(const engine::Quaternion& q)
{
    return {2.0f * (q.x * q.y - q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z),
            2.0f * (q.y * q.z + q.w * q.x)};
}

// A quarter turn about y, (0, 0.7071, 0, 0.7071), gives about (1, 0, 0).
engine::Vector3 QuaternionEx::zAxis(const engine::Quaternion& q)
{
    return {2.0f * (q.x * q.z + q.w * q.y), 2.0f * (q.y * q.z - q.w * q.x),
            1.0f - 2.0f * (q.x * q.x + q.y * q.y)};
}

void QuaternionEx::ToAxes(const engine::Quaternion& q, engine::Vector3& xaxis, engine::Vector3& yaxis,
                          engine::Vector3& zaxis)
{
    const engine::Matrix4x4 m = engine::math::trs(engine::Vector3(0.0f), q, engine::Vector3(1.0f));
    // Each column is cut to its first three components.
    xaxis = engine::Vector3(m[0]);
    yaxis = engine::Vector3(m[1]);
    zaxis = engine::Vector3(m[2]);
}

} // namespace Quel
