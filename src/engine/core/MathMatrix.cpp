/*
 * Builds a transform's matrix and maps points through a matrix or back through a transform's
 * separate parts.
 */
#include "engine/core/MathMatrix.h"

namespace engine::math {

Matrix4x4 trs(const Vector3& position, const Quaternion& rotation, const Vector3& scale)
{
    glm::mat3 r = glm::mat3_cast(rotation);
    Matrix4x4 m(1.0f);
    // Scaling the rotation's columns equals rotation * scale, without a full matrix product.
    m[0] = Vector4(r[0] * scale.x, 0.0f);
    m[1] = Vector4(r[1] * scale.y, 0.0f);
    m[2] = Vector4(r[2] * scale.z, 0.0f);
    m[3] = Vector4(position, 1.0f);
    return m;
}

Vector3 multiplyPoint(const Matrix4x4& m, const Vector3& p)
{
    Vector4 h = m * Vector4(p, 1.0f);
    // Affine matrices such as those from trs leave w at 1, so the division changes nothing.
    return h.w != 0.0f ? Vector3(h) / h.w : Vector3(h);
}

Vector3 inverseTransformPoint(const Vector3& position, const Quaternion& rotation, const Vector3& scale,
                              const Vector3& worldPoint)
{
    // Undoes the steps in reverse order: translation, rotation, then scale.
    Vector3 scaled = glm::inverse(rotation) * (worldPoint - position);
    auto unscale = [](float v, float s) { return s != 0.0f ? v / s : 0.0f; };
    return Vector3(unscale(scaled.x, scale.x), unscale(scaled.y, scale.y), unscale(scaled.z, scale.z));
}

} // namespace engine::math
