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

Vector3 eulerAngles(const Quaternion& q)
{
    // Multiplying out yaw * pitch * roll with half angles Y, P, R gives
    //   w + x = k+ cos(Y - R),  y - z = k+ sin(Y - R),  k+ = sqrt(2) cos(P - 45 degrees)
    //   w - x = k- cos(Y + R),  y + z = k- sin(Y + R),  k- = sqrt(2) sin(45 degrees - P)
    // so every angle comes from an atan2 of well-scaled terms, even next to pitch +-90, and the
    // quaternion's sign and length drop out.
    float plusCos = q.w + q.x;
    float plusSin = q.y - q.z;
    float minusCos = q.w - q.x;
    float minusSin = q.y + q.z;
    float kPlus = std::hypot(plusCos, plusSin);
    float kMinus = std::hypot(minusCos, minusSin);
    if (kPlus == 0.0f && kMinus == 0.0f) {
        return Vector3(0.0f);
    }
    float pitch = 0.5f * kPi - 2.0f * std::atan2(kMinus, kPlus);
    float yawMinusRoll = std::atan2(plusSin, plusCos); // half of it
    float yawPlusRoll = std::atan2(minusSin, minusCos);

    // At pitch +90 k- vanishes and only yaw - roll is defined (yaw + roll at -90): read roll as 0.
    constexpr float kGimbal = 1e-6f; // within about 0.0001 degrees of straight up or down
    if (kMinus < kGimbal * kPlus) {
        yawPlusRoll = yawMinusRoll;
    } else if (kPlus < kGimbal * kMinus) {
        yawMinusRoll = yawPlusRoll;
    }
    return Vector3(wrapDegrees(pitch * kRadToDeg), wrapDegrees((yawPlusRoll + yawMinusRoll) * kRadToDeg),
                   wrapDegrees((yawPlusRoll - yawMinusRoll) * kRadToDeg));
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
