/*
 * Scalar and vector helpers that keep no state between calls; the spring functions hand their
 * state back through the caller's velocity reference. The angle functions build on one another:
 * repeat wraps a value, deltaAngle turns that into a shortest signed turn, and lerpAngle and
 * moveTowardsAngle step along it. Degenerate input such as an empty range, a zero vector or a
 * non-positive time step is answered early with a fixed value, before any division by it.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine::math {

bool approximately(float a, float b)
{
    constexpr float kRelative = 1e-6f;
    // About 9.5e-7, which outweighs the relative term while both magnitudes are below roughly
    // 0.95. Without it 0 and 0 would fail the strict comparison.
    constexpr float kAbsolute = std::numeric_limits<float>::epsilon() * 8.0f;
    return std::fabs(b - a) < std::max(kRelative * std::max(std::fabs(a), std::fabs(b)), kAbsolute);
}

float inverseLerp(float a, float b, float value)
{
    // A reversed range works too, since both differences change sign: a = 10, b = 0, value = 7.5
    // gives -2.5 / -10 = 0.25.
    return a != b ? clamp01((value - a) / (b - a)) : 0.0f;
}

float repeat(float t, float length)
{
    // Written as a negated test so that a NaN length also returns 0.
    if (!(length > 0.0f)) {
        return 0.0f;
    }
    // floor rounds down, so negative t wraps upward: -30 with length 360 gives -30 + 360 = 330.
    // The clamp catches rounding that lands just outside the range.
    return clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float pingPong(float t, float length)
{
    // With length 10, t = 13 gives 10 - |13 - 10| = 7, on the way back down.
    return length - std::fabs(repeat(t, length * 2.0f) - length);
}

float deltaAngle(float current, float target)
{
    float delta = repeat(target - current, 360.0f);
    // From 10 to 350 the wrapped difference is 340, which becomes -20.
    return delta > 180.0f ? delta - 360.0f : delta;
}

float lerpAngle(float a, float b, float t)
{
    // The result is not wrapped: halfway from 350 to 10 is 360, not 0.
    return a + deltaAngle(a, b) * clamp01(t);
}

float moveTowards(float current, float target, float maxDelta)
{
    if (std::fabs(target - current) <= maxDelta) {
        return target;
    }
    return current + sign(target - current) * maxDelta;
}

float moveTowardsAngle(float current, float target, float maxDelta)
{
    float delta = deltaAngle(current, target);
    if (std::fabs(delta) <= maxDelta) {
        return target;
    }
    // Aims at current + delta, not target, so that the step crosses the 0/360 seam the short way.
    return moveTowards(current, current + delta, maxDelta);
}

float smoothStep(float from, float to, float t)
{
    t = clamp01(t);
    t = t * t * (3.0f - 2.0f * t);
    return to * t + from * (1.0f - t);
}

namespace {

constexpr float kMinSmoothTime = 1e-4f; // seconds; below this the spring's exponent overflows

// exp(-omega * dt) by its Taylor-like fit, accurate enough for a spring and cheap.
float springDecay(float omega, float deltaTime)
{
    float x = omega * deltaTime;
    return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
}

} // namespace

float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed)
{
    if (!(deltaTime > 0.0f)) {
        return current;
    }
    smoothTime = std::max(kMinSmoothTime, smoothTime);
    float omega = 2.0f / smoothTime;
    float decay = springDecay(omega, deltaTime);

    // Limiting the distance the spring sees limits its speed: at maxSpeed 10 and smoothTime 0.5 it
    // is pulled by at most 5 units.
    float maxChange = maxSpeed * smoothTime;
    float change = clamp(current - target, -maxChange, maxChange);
    float goal = current - change; // the target as far as the speed cap lets us see it

    // Needs the incoming velocity, so it must be computed before the next line overwrites it.
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = goal + (change + temp) * decay;

    // The fit above can carry the spring past the target on a long step: stop there instead.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        // Leftover speed would carry the next call past the target.
        velocity = 0.0f;
    }
    return output;
}

Vector3 normalizeSafe(const Vector3& v)
{
    constexpr float kMinLength = 1e-5f;
    float len = glm::length(v);
    return len > kMinLength ? v / len : Vector3(0.0f);
}

float angle(const Vector3& from, const Vector3& to)
{
    // atan2 keeps full precision for tiny and near-opposite angles, where acos of a dot does not.
    return std::atan2(glm::length(glm::cross(from, to)), glm::dot(from, to)) * kRadToDeg;
}

float signedAngle(const Vector3& from, const Vector3& to, const Vector3& axis)
{
    // Exactly parallel or opposite vectors have a zero cross product, which sign counts as
    // positive, so opposite ones give +180.
    return angle(from, to) * sign(glm::dot(axis, glm::cross(from, to)));
}

namespace {
constexpr float kMinNormalSquared = 1e-12f; // a normal shorter than 1e-6 has no direction
}

Vector3 project(const Vector3& v, const Vector3& onNormal)
{
    float sqrLength = glm::dot(onNormal, onNormal);
    if (sqrLength < kMinNormalSquared) {
        return Vector3(0.0f);
    }
    // Dividing by the squared length makes up for a normal that is not unit length: v = (3, 4, 0)
    // on (0, 2, 0) gives (0, 2, 0) * 8 / 4 = (0, 4, 0).
    return onNormal * (glm::dot(v, onNormal) / sqrLength);
}

Vector3 projectOnPlane(const Vector3& v, const Vector3& planeNormal)
{
    float sqrLength = glm::dot(planeNormal, planeNormal);
    if (sqrLength < kMinNormalSquared) {
        return v;
    }
    return v - planeNormal * (glm::dot(v, planeNormal) / sqrLength);
}

Vector3 moveTowards(const Vector3& current, const Vector3& target, float maxDelta)
{
    Vector3 toTarget = target - current;
    float dist = glm::length(toTarget);
    // The zero test keeps a negative maxDelta from dividing by zero below.
    if (dist <= maxDelta || dist == 0.0f) {
        return target;
    }
    return current + toTarget * (maxDelta / dist);
}

Vector3 smoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                   float deltaTime, float maxSpeed)
{
    if (!(deltaTime > 0.0f)) {
        return current;
    }
    smoothTime = std::max(kMinSmoothTime, smoothTime);
    float omega = 2.0f / smoothTime;
    float decay = springDecay(omega, deltaTime);

    float maxChange = maxSpeed * smoothTime;
    Vector3 change = current - target;
    float sqrChange = glm::dot(change, change);
    if (sqrChange > maxChange * maxChange) {
        // Scales the whole vector, so the cap shortens the pull without bending its direction.
        change *= maxChange / std::sqrt(sqrChange);
    }
    Vector3 goal = current - change;

    Vector3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    Vector3 output = goal + (change + temp) * decay;

    // Positive once the output lies beyond the target, measured along the line from current.
    if (glm::dot(target - current, output - target) > 0.0f) {
        output = target;
        velocity = Vector3(0.0f);
    }
    return output;
}

} // namespace engine::math
