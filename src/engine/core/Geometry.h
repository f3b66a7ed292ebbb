#pragma once

#include "engine/core/Math.h"

#include <optional>

// Small geometric values: a screen or UI rectangle, an axis-aligned box, a ray and a plane.

namespace engine {

/// An axis-aligned rectangle from its minimum corner (x, y) and its size; width and height >= 0.
/// Screen and UI rectangles are in pixels with the origin at the bottom left.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    static Rect fromMinMax(const Vector2& min, const Vector2& max)
    {
        return Rect{min.x, min.y, max.x - min.x, max.y - min.y};
    }

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 min() const { return Vector2(x, y); }
    Vector2 max() const { return Vector2(x + width, y + height); }
    Vector2 size() const { return Vector2(width, height); }
    Vector2 center() const { return Vector2(x + width * 0.5f, y + height * 0.5f); }

    /// Minimum edges inside, maximum edges outside, so rectangles that tile a screen share no point.
    bool contains(const Vector2& point) const;
    /// Whether the two share some area; rectangles that only touch do not overlap.
    bool overlaps(const Rect& other) const;

    friend bool operator==(const Rect&, const Rect&) = default;
};

/// An axis-aligned box. A default box is an empty box at the origin: to wrap points, start from
/// the first one, `Bounds{point, {}}`, then encapsulate the rest.
struct Bounds {
    Vector3 center;
    Vector3 extents; ///< Half the size along each axis, metres, each >= 0.

    static Bounds fromMinMax(const Vector3& min, const Vector3& max)
    {
        return Bounds{(min + max) * 0.5f, (max - min) * 0.5f};
    }
    static Bounds fromCenterSize(const Vector3& center, const Vector3& size)
    {
        return Bounds{center, size * 0.5f};
    }

    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    Vector3 size() const { return extents * 2.0f; }

    /// Grows the box just enough to hold the point, or the other box.
    void encapsulate(const Vector3& point);
    void encapsulate(const Bounds& other);

    /// Faces count as inside.
    bool contains(const Vector3& point) const;
    /// Boxes that touch intersect.
    bool intersects(const Bounds& other) const;
    /// The point of the box nearest to `point`: the point itself when it is inside.
    Vector3 closestPoint(const Vector3& point) const;

    friend bool operator==(const Bounds&, const Bounds&) = default;
};

/// A half-line from `origin` along a unit direction.
class Ray {
public:
    Vector3 origin;

    Ray() = default;
    /// `direction` may have any length; it is stored normalised (a zero direction stays zero).
    Ray(const Vector3& origin, const Vector3& direction)
        : origin(origin), direction_(math::normalizeSafe(direction))
    {
    }

    const Vector3& direction() const { return direction_; }
    void setDirection(const Vector3& direction) { direction_ = math::normalizeSafe(direction); }

    /// The point `distance` metres along the ray.
    Vector3 getPoint(float distance) const { return origin + direction_ * distance; }

private:
    Vector3 direction_ = math::kForward;
};

/// The plane of points p with dot(normal, p) + distance == 0, normal of unit length. A default
/// plane is the ground through the origin, facing up.
class Plane {
public:
    /// Metres from the plane to the origin along the normal: the plane y = 2 facing up has -2.
    float distance = 0.0f;

    Plane() = default;
    /// `normal` may have any length; it is stored normalised and `distance` is taken as given.
    Plane(const Vector3& normal, float distance) : distance(distance), normal_(math::normalizeSafe(normal)) {}
    /// The plane through `point` facing `normal`.
    Plane(const Vector3& normal, const Vector3& point)
        : distance(-math::dot(math::normalizeSafe(normal), point)), normal_(math::normalizeSafe(normal))
    {
    }

    const Vector3& normal() const { return normal_; }
    void setNormal(const Vector3& normal) { normal_ = math::normalizeSafe(normal); }

    /// Metres from the plane to the point, positive on the side the normal faces.
    float signedDistance(const Vector3& point) const { return math::dot(normal_, point) + distance; }
    /// Whether the point is strictly on the side the normal faces.
    bool positiveSide(const Vector3& point) const { return signedDistance(point) > 0.0f; }
    /// The foot of the perpendicular from `point` onto the plane.
    Vector3 closestPoint(const Vector3& point) const { return point - normal_ * signedDistance(point); }

    /// Metres along the ray to where it crosses the plane, from either side; none when the ray runs
    /// parallel to the plane or points away from it.
    std::optional<float> raycast(const Ray& ray) const;

private:
    Vector3 normal_ = math::kUp;
};

} // namespace engine
