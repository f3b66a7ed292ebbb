#include "engine/anim/TwoBoneIK.h"

#include "engine/core/MathQuaternion.h"
#include "engine/core/Transform.h"

#include <cmath>

namespace engine {

namespace {

// Keeps the elbow this far from fully straight or fully folded, so the bend plane stays defined.
constexpr float kReachMargin = 1e-4f;

float angleBetween(const Vector3& a, const Vector3& b)
{
    float d = math::clamp(math::dot(math::normalizeSafe(a), math::normalizeSafe(b)), -1.0f, 1.0f);
    return std::acos(d);
}

} // namespace

void solveTwoBoneIK(Transform& root, Transform& mid, Transform& end, const Vector3& target, float weight,
                    const Vector3& bendHint)
{
    weight = math::clamp01(weight);
    if (!(weight > 0.0f)) {
        return;
    }
    const Vector3 a = root.position();
    const Vector3 b = mid.position();
    const Vector3 c = end.position();
    const Vector3 goal = math::lerp(c, target, weight);

    const float upper = math::distance(a, b);
    const float lower = math::distance(b, c);
    if (upper < 1e-6f || lower < 1e-6f) {
        return;
    }
    const float reachMax = (upper + lower) * (1.0f - kReachMargin);
    const float reachMin = std::fabs(upper - lower) * (1.0f + kReachMargin) + kReachMargin;
    const float reach = math::clamp(math::distance(a, goal), reachMin, reachMax);

    // 1. Bend the elbow until the chain spans `reach`: the angle at the elbow between the two bones
    //    follows from the law of cosines.
    const Vector3 ab = b - a;
    const Vector3 bc = c - b;
    Vector3 axis = math::cross(ab, bc);
    if (math::lengthSquared(axis) < 1e-12f * math::lengthSquared(ab) * math::lengthSquared(bc)) {
        axis = math::cross(ab, bendHint);
        if (math::lengthSquared(axis) < 1e-12f) {
            axis = math::cross(ab, math::kForward);
            if (math::lengthSquared(axis) < 1e-12f) {
                axis = math::cross(ab, math::kRight);
            }
        }
    }
    axis = math::normalizeSafe(axis);
    const float current = angleBetween(a - b, c - b);
    const float cosWanted = (upper * upper + lower * lower - reach * reach) / (2.0f * upper * lower);
    const float wanted = std::acos(math::clamp(cosWanted, -1.0f, 1.0f));
    // Turning the forearm about ab x bc opens the angle between the bones' directions, which closes
    // the angle at the elbow by as much.
    const Quaternion bend = glm::angleAxis(current - wanted, axis);
    mid.setRotation(glm::normalize(bend * mid.rotation()));

    // 2. Swing the whole chain about the shoulder so the hand lies on the line to the goal.
    const Vector3 handNow = end.position();
    const Quaternion swing = math::fromToRotation(handNow - a, goal - a);
    root.setRotation(glm::normalize(swing * root.rotation()));
}

} // namespace engine
