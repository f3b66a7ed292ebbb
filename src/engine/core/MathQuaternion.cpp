#include "engine/core/MathQuaternion.h"

#include <cmath>

namespace engine::math {

namespace {

// Rotation about a unit axis, radians.
Quaternion aboutUnitAxis(float radians, const Vector3& axis)
{
    float half = radians * 0.5f;
    float s = std::sin(half);
    return Quaternion(std::cos(half), axis.x * s, axis.y * s, axis.z * s);
}

// Degrees wrapped into [0, 360); -0 reads as 0.
float wrapDegrees(float degrees)
{
    float wrapped = repeat(degrees, 360.0f);
    return wrapped >= 360.0f ? 0.0f : wrapped + 0.0f;
}

} // namespace

Quaternion angleAxis(float degrees, const Vector3& axis)
{
    Vector3 unit = normalizeSafe(axis);
    if (unit == Vector3(0.0f)) {
        return Quaternion();
    }
    return aboutUnitAxis(degrees * kDegToRad, unit);
}

Quaternion euler(float x, float y, float z)
{
    return aboutUnitAxis(y * kDegToRad, kUp) * aboutUnitAxis(x * kDegToRad, kRight) *
           aboutUnitAxis(z * kDegToRad, kForward);
}

Vector3 eulerAngles(const Quaternion& rotation)
{
    float len = glm::length(rotation);
    if (!(len > 0.0f)) {
        return Vector3(0.0f);
    }
    Quaternion q = rotation / len;

    // Rows and columns of the matrix Ry(yaw) * Rx(pitch) * Rz(roll) that the angles are read from:
    // m12 = -sin(pitch); m02, m22 = sin(yaw), cos(yaw) times cos(pitch); m10, m11 = sin(roll),
    // cos(roll) times cos(pitch).
    float m02 = 2.0f * (q.x * q.z + q.w * q.y);
    float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    float m12 = 2.0f * (q.y * q.z - q.w * q.x);
    float m10 = 2.0f * (q.x * q.y + q.w * q.z);
    float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);

    float cosPitch = std::sqrt(m02 * m02 + m22 * m22);
    float pitch = std::atan2(-m12, cosPitch);
    float yaw = 0.0f;
    float roll = 0.0f;

    // Below this cos(pitch) the yaw and roll products are mostly rounding noise: the rotation is
    // (nearly) a pure yaw after a +-90 pitch, so read it as yaw alone.
    constexpr float kGimbalCos = 3e-4f;
    if (cosPitch > kGimbalCos) {
        yaw = std::atan2(m02, m22);
        roll = std::atan2(m10, m11);
    } else {
        float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
        float m20 = 2.0f * (q.x * q.z - q.w * q.y);
        yaw = std::atan2(-m20, m00);
    }
    return Vector3(wrapDegrees(pitch * kRadToDeg), wrapDegrees(yaw * kRadToDeg),
                   wrapDegrees(roll * kRadToDeg));
}

Quaternion fromToRotation(const Vector3& from, const Vector3& to)
{
    Vector3 a = normalizeSafe(from);
    Vector3 b = normalizeSafe(to);
    if (a == Vector3(0.0f) || b == Vector3(0.0f)) {
        return Quaternion();
    }
    // The half-way quaternion (1 + a.b, a x b), written through s = a + b: for unit vectors
    // |s|^2 / 2 == 1 + a.b and a x s == a x b, and both stay accurate as a and b near opposite.
    Vector3 s = a + b;
    float w = 0.5f * glm::dot(s, s);
    constexpr float kOpposite = 1e-12f; // |s| below 1e-6: opposite to within a microradian
    if (w < kOpposite) {
        Vector3 axis = kUp - a * a.y;
        if (glm::dot(axis, axis) < 1e-6f) {
            axis = kRight - a * a.x;
        }
        axis = glm::normalize(axis);
        return Quaternion(0.0f, axis.x, axis.y, axis.z);
    }
    Vector3 c = glm::cross(a, s);
    return glm::normalize(Quaternion(w, c.x, c.y, c.z));
}

Quaternion lookRotation(const Vector3& forward, const Vector3& up)
{
    Vector3 f = normalizeSafe(forward);
    if (f == Vector3(0.0f)) {
        return Quaternion();
    }
    Vector3 r = glm::cross(normalizeSafe(up), f);
    float rLength = glm::length(r);
    constexpr float kParallel = 1e-5f; // sine of the angle between forward and up, about 0.0006 degrees
    if (rLength < kParallel) {
        return fromToRotation(kForward, f);
    }
    r /= rLength;
    Vector3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

Quaternion slerp(const Quaternion& a, const Quaternion& b, float t)
{
    return glm::normalize(glm::slerp(a, b, clamp01(t)));
}

Quaternion rotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees)
{
    float total = angle(from, to);
    if (total <= maxDegrees || total == 0.0f) {
        return to;
    }
    if (maxDegrees <= 0.0f) {
        return from;
    }
    return slerp(from, to, maxDegrees / total);
}

float angle(const Quaternion& a, const Quaternion& b)
{
    Quaternion r = glm::inverse(a) * b;
    float sinHalf = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    return 2.0f * std::atan2(sinHalf, std::fabs(r.w)) * kRadToDeg;
}

} // namespace engine::math
