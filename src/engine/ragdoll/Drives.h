#pragma once

#include "engine/core/Math.h"

// The two drives of an active ragdoll, as plain sums on poses and velocities, so that anything that
// steps bodies can apply them the same way. All are explicit: computed before a solver substep of
// `h` seconds from the state at its start, and applied as velocity changes and torque impulses.

namespace engine::drives {

inline constexpr float kGravity = 9.81f;

/// The turn that takes `current` to `target`, as a world rotation vector (axis times radians),
/// the short way round.
Vector3 rotationError(const Quaternion& target, const Quaternion& current);

struct PinGains {
    float frequency = 15.0f; ///< Radians per second of the spring.
    float damping = 1.0f;    ///< Ratio, 1 critical.
    /// Most velocity change a substep, as a multiple of gravity times h (the pin never pulls a
    /// body harder than a few g).
    float maxAcceleration = 3.0f;
};

/// The pin drive's change of a body's velocity over one substep toward a moving target, scaled by
/// `weight` (0..1): a world-space spring on the position and a damper on the velocity relative to
/// the target's (so a body keeps up with a walking target instead of trailing it), clamped.
Vector3 pinVelocityChange(const Vector3& targetPosition, const Vector3& targetVelocity,
                          const Vector3& position, const Vector3& velocity, float weight, float h,
                          const PinGains& gains);
/// The same for the angular velocity toward a target rotation turning at `targetSpin`.
Vector3 pinSpinChange(const Quaternion& targetRotation, const Vector3& targetSpin, const Quaternion& rotation,
                      const Vector3& angularVelocity, float weight, float h, const PinGains& gains);

struct MuscleGains {
    float frequency = 20.0f; ///< Radians per second of the joint spring.
    float damping = 1.0f;    ///< Ratio, 1 critical.
};

/// The muscle drive's torque (newton-metres, world) on a child body toward `relativeTarget`, its
/// wanted rotation relative to its parent: a joint-space spring on the quaternion error and a
/// damper on the spin relative to the parent's, less the relative spin the animation wants,
/// scaled by the pair's reduced inertia and by `weight`, at most `maxTorque`. The parent gets the
/// opposite torque.
Vector3 muscleTorque(const Quaternion& parentRotation, const Quaternion& relativeTarget,
                     const Quaternion& rotation, const Vector3& parentSpin, const Vector3& spin,
                     const Vector3& relativeTargetSpin, float reducedInertia, float weight, float maxTorque,
                     const MuscleGains& gains);

/// The spin (world, radians per second) that turns `from` into `to` in `seconds`; zero for no time.
Vector3 spinBetween(const Quaternion& from, const Quaternion& to, float seconds);

/// The scalar inertia two bodies share through a joint: Ia Ib / (Ia + Ib) of their mean principal
/// moments (kilogram square metres).
float reducedInertia(const Vector3& principalA, const Vector3& principalB);

/// `v` shortened to `maxLength` when longer; true when it was.
bool clampLength(Vector3& v, float maxLength);

} // namespace engine::drives
