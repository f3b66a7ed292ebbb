/*
 * Containment, overlap and ray tests for the geometric values, worked out from the corners that
 * each type derives from its stored fields.
 */
#include "engine/core/Geometry.h"

#include <cmath>

namespace engine {

bool Rect::contains(const Vector2& point) const
{
    return point.x >= xMin() && point.x < xMax() && point.y >= yMin() && point.y < yMax();
}

bool Rect::overlaps(const Rect& other) const
{
    return other.xMax() > xMin() && other.xMin() < xMax() && other.yMax() > yMin() && other.yMin() < yMax();
}

void Bounds::encapsulate(const Vector3& point)
{
    *this = fromMinMax(glm::min(min(), point), glm::max(max(), point));
}

void Bounds::encapsulate(const Bounds& other)
{
    *this = fromMinMax(glm::min(min(), other.min()), glm::max(max(), other.max()));
}

bool Bounds::contains(const Vector3& point) const
{
    return glm::all(glm::greaterThanEqual(point, min())) && glm::all(glm::lessThanEqual(point, max()));
}

bool Bounds::intersects(const Bounds& other) const
{
    return glm::all(glm::lessThanEqual(min(), other.max())) &&
           glm::all(glm::greaterThanEqual(max(), other.min()));
}

Vector3 Bounds::closestPoint(const Vector3& point) const
{
    // Clamps each axis on its own, which gives the nearest point because the box is axis-aligned.
    return glm::clamp(point, min(), max());
}

std::optional<float> Plane::raycast(const Ray& ray) const
{
    constexpr float kParallel = 1e-6f; // direction . normal below this: the ray runs along the plane
    float approach = math::dot(ray.direction(), normal_);
    // Also keeps the division below away from zero.
    if (std::fabs(approach) < kParallel) {
        return std::nullopt;
    }
    // For the plane y = 2 facing up, a ray going straight down from y = 5 has signed distance 3
    // and approach -1, so enter is 3.
    float enter = -signedDistance(ray.origin) / approach;
    if (enter < 0.0f) {
        return std::nullopt;
    }
    return enter;
}

} // namespace engine
