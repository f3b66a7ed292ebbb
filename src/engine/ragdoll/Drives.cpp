#include "engine/ragdoll/Drives.h"

#include "engine/core/MathQuaternion.h"

#include <cmath>

namespace engine::drives {

Vector3 rotationError(const Quaternion& target, const Quaternion& current)
{
    Quaternion d = target * glm::inverse(current);
    if (d.w < 0.0f) {
        d = -d;
    }
    Vector3 axis(d.x, d.y, d.z);
    float s = math::length(axis);
    if (s < 1e-7f) {
        return axis * 2.0f;
    }
    float angle = 2.0f * std::atan2(s, d.w);
    return axis * (angle / s);
}

bool clampLength(Vector3& v, float maxLength)
{
    float l2 = math::lengthSquared(v);
    if (l2 > maxLength * maxLength) {
        v *= maxLength / std::sqrt(l2);
        return true;
    }
    return false;
}

Vector3 pinVelocityChange(const Vector3& targetPosition, const Vector3& targetVelocity,
                          const Vector3& position, const Vector3& velocity, float weight, float h,
                          const PinGains& g)
{
    const float w = g.frequency;
    Vector3 dv = (targetPosition - position) * (w * w) + (targetVelocity - velocity) * (2.0f * g.damping * w);
    dv *= weight * h;
    clampLength(dv, g.maxAcceleration * kGravity * h);
    return dv;
}

Vector3 pinSpinChange(const Quaternion& targetRotation, const Vector3& targetSpin, const Quaternion& rotation,
                      const Vector3& angularVelocity, float weight, float h, const PinGains& g)
{
    const float w = g.frequency;
    Vector3 dw = rotationError(targetRotation, rotation) * (w * w) +
                 (targetSpin - angularVelocity) * (2.0f * g.damping * w);
    dw *= weight * h;
    // The same bound as the linear change, taken over a tenth of a metre.
    clampLength(dw, g.maxAcceleration * kGravity * h * 10.0f);
    return dw;
}

Vector3 muscleTorque(const Quaternion& parentRotation, const Quaternion& relativeTarget,
                     const Quaternion& rotation, const Vector3& parentSpin, const Vector3& spin,
                     const Vector3& relativeTargetSpin, float reducedInertia, float weight, float maxTorque,
                     const MuscleGains& g)
{
    const float w = g.frequency;
    Vector3 error = rotationError(parentRotation * relativeTarget, rotation);
    Vector3 slip = spin - parentSpin - relativeTargetSpin;
    Vector3 torque = (error * (w * w) - slip * (2.0f * g.damping * w)) * (reducedInertia * weight);
    clampLength(torque, maxTorque);
    return torque;
}

Vector3 spinBetween(const Quaternion& from, const Quaternion& to, float seconds)
{
    return seconds > 0.0f ? rotationError(to, from) / seconds : Vector3(0.0f);
}

float reducedInertia(const Vector3& a, const Vector3& b)
{
    float ia = (a.x + a.y + a.z) / 3.0f;
    float ib = (b.x + b.y + b.z) / 3.0f;
    return ia + ib > 0.0f ? ia * ib / (ia + ib) : 0.0f;
}

} // namespace engine::drives
