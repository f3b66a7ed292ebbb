#pragma once

// The engine's maths, on GLM. Include this header (or one that includes it), never GLM itself: the
// GLM options below must be the same in every file, or inline functions differ between objects.
//
// Conventions, for every module and the game:
// - World units are metres, time is seconds.
// - y is up, x is right, z is forward: a left-handed frame. A positive rotation about an axis is
//   clockwise seen from the axis's tip looking back at the origin: yaw +90 turns forward (0,0,1) to
//   right (1,0,0), pitch -90 turns forward to up (0,1,0), roll +90 turns right to up.
// - Angles are degrees at the API, unless a name says radians.
// - Quaternions are Hamilton quaternions (glm::quat). Beware: its constructor takes w first,
//   Quaternion(w, x, y, z), while its storage and printing are x, y, z, w.
// - Euler angles are x pitch, y yaw, z roll, applied roll first and yaw last (yaw is outermost):
//   euler(x, y, z) == angleAxis(y, up) * angleAxis(x, right) * angleAxis(z, forward). They read back
//   each in [0, 360).
// - The forward of a rotation q is q * (0,0,1), its up q * (0,1,0), its right q * (1,0,0).
// - Matrices are column-major (m[column][row]) and act on column vectors: world = M * local.
// - A default-constructed vector is zero, a quaternion identity and a matrix identity.

#if defined(GLM_SETUP_INCLUDED) && !defined(ENGINE_MATH_GLM_OPTIONS)
#error "A GLM header was included before engine/core/Math.h; include only engine/core/Math.h"
#endif
#define ENGINE_MATH_GLM_OPTIONS

#define GLM_ENABLE_EXPERIMENTAL
#define GLM_FORCE_CTOR_INIT
#define GLM_FORCE_LEFT_HANDED // glm::lookAt and glm::perspective look down +z, as our cameras do
#define GLM_FORCE_XYZW_ONLY

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <limits>

namespace engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Vector2Int = glm::ivec2;
using Vector3Int = glm::ivec3;
using Quaternion = glm::quat;
using Matrix4x4 = glm::mat4;

namespace math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

inline constexpr Vector3 kRight{1.0f, 0.0f, 0.0f};
inline constexpr Vector3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vector3 kForward{0.0f, 0.0f, 1.0f};

// ---- Scalars ---------------------------------------------------------------------------------------

/// `value` limited to [min, max]; with min > max it is one of the two, never undefined.
inline float clamp(float value, float min, float max)
{
    return value < min ? min : (value > max ? max : value);
}
inline int clamp(int value, int min, int max)
{
    return value < min ? min : (value > max ? max : value);
}
inline float clamp01(float value)
{
    return clamp(value, 0.0f, 1.0f);
}

/// 1 for zero and positive values, -1 for negative ones.
inline float sign(float value)
{
    return value >= 0.0f ? 1.0f : -1.0f;
}

/// Whether two floats are equal up to a relative error of 1e-6 (or a few float epsilons near zero).
bool approximately(float a, float b);

/// a at t = 0, b at t = 1; t is clamped to [0, 1].
inline float lerp(float a, float b, float t)
{
    return a + (b - a) * clamp01(t);
}
inline Vector2 lerp(const Vector2& a, const Vector2& b, float t)
{
    return a + (b - a) * clamp01(t);
}
inline Vector3 lerp(const Vector3& a, const Vector3& b, float t)
{
    return a + (b - a) * clamp01(t);
}
inline float lerpUnclamped(float a, float b, float t)
{
    return a + (b - a) * t;
}
inline Vector3 lerpUnclamped(const Vector3& a, const Vector3& b, float t)
{
    return a + (b - a) * t;
}

/// Where `value` lies between a and b, as t in [0, 1]; 0 when a == b.
float inverseLerp(float a, float b, float value);

/// t wrapped into [0, length]: t - floor(t / length) * length. 0 when length <= 0.
float repeat(float t, float length);

/// t bounced back and forth between 0 and length: length - |repeat(t, 2 length) - length|.
float pingPong(float t, float length);

/// Shortest signed difference from `current` to `target`, degrees in (-180, 180].
float deltaAngle(float current, float target);

/// Like lerp, along the shortest way round; degrees, t clamped to [0, 1].
float lerpAngle(float a, float b, float t);

/// `current` moved toward `target` by at most maxDelta; exactly `target` once within maxDelta.
float moveTowards(float current, float target, float maxDelta);

/// moveTowards for angles in degrees, along the shortest way round; exactly `target` on arrival.
float moveTowardsAngle(float current, float target, float maxDelta);

/// Hermite ease between `from` and `to`: from at t <= 0, to at t >= 1, zero slope at both ends.
float smoothStep(float from, float to, float t);

/// Critically damped spring toward `target` that arrives in about `smoothTime` seconds (floored at
/// 1e-4) and never passes it. `velocity` (units per second) is the spring's state: keep it between
/// calls. maxSpeed caps the speed in units per second; deltaTime <= 0 leaves everything unchanged.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = kInfinity);

// ---- Vectors ---------------------------------------------------------------------------------------

inline float dot(const Vector3& a, const Vector3& b)
{
    return glm::dot(a, b);
}
inline Vector3 cross(const Vector3& a, const Vector3& b)
{
    return glm::cross(a, b);
}
inline float length(const Vector3& v)
{
    return glm::length(v);
}
inline float lengthSquared(const Vector3& v)
{
    return glm::dot(v, v);
}
inline float distance(const Vector3& a, const Vector3& b)
{
    return glm::distance(a, b);
}

/// Component-wise product.
inline Vector3 scaleVector(const Vector3& a, const Vector3& b)
{
    return a * b;
}

/// The engine's tolerant comparison: squared distance below 1e-10 (distance below 1e-5 metres).
inline bool nearlyEqual(const Vector3& a, const Vector3& b)
{
    return lengthSquared(a - b) < 1e-10f;
}

/// v at unit length; zero for a vector shorter than 1e-5.
Vector3 normalizeSafe(const Vector3& v);

/// Unsigned angle between two directions, degrees in [0, 180]; 0 if either is zero.
float angle(const Vector3& from, const Vector3& to);

/// angle(from, to), signed as a rotation about `axis` is: positive when turning `from` to `to` is a
/// positive rotation about `axis` (a turn to the right about up is positive).
float signedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);

/// v along `onNormal` (any length); zero for a zero onNormal.
Vector3 project(const Vector3& v, const Vector3& onNormal);

/// v with its part along `planeNormal` (any length) removed; v itself for a zero normal.
Vector3 projectOnPlane(const Vector3& v, const Vector3& planeNormal);

/// v mirrored off a surface with unit normal `normal`.
inline Vector3 reflect(const Vector3& v, const Vector3& normal)
{
    return glm::reflect(v, normal);
}

/// `current` moved toward `target` by at most maxDelta metres; exactly `target` once within it.
Vector3 moveTowards(const Vector3& current, const Vector3& target, float maxDelta);

/// smoothDamp in 3D: the spring acts along the line to `target` and maxSpeed caps the speed.
Vector3 smoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                   float deltaTime, float maxSpeed = kInfinity);

} // namespace math
} // namespace engine
