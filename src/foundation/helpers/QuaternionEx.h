#pragma once

#include "engine/core/Math.h"

namespace Quel {

/// The rotated right, up and forward axes of a unit rotation: the columns of its matrix.
class QuaternionEx {
public:
    QuaternionEx() = delete;

    static engine::Vector3 xAxis(const engine::Quaternion& q);
    static engine::Vector3 yAxis(const engine::Quaternion& q);
    static engine::Vector3 zAxis(const engine::Quaternion& q);
    /// The same three axes, read from the matrix of position zero, rotation q and scale one.
    static void ToAxes(const engine::Quaternion& q, engine::Vector3& xaxis, engine::Vector3& yaxis,
                       engine::Vector3& zaxis);
};

} // namespace Quel
