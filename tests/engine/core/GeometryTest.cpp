/*
 * Checks the shapes used for layout and picking against hand-computed values: rectangles, boxes,
 * rays and planes. Most care goes to edges, where the shapes differ: a rectangle leaves out its
 * far edges and ignores mere touching, while a box includes its faces and counts touching as
 * meeting. Rays and planes bring their directions to unit length, so the distances they give are
 * in world units.
 */
#include "engine/core/Geometry.h"

#include "MathTestHelpers.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Geometry, RectEdgesAndContainment)
{
    // The fields are x, y, width and height, so the far corner is (1 + 3, 2 + 4) = (4, 6).
    const Rect r{1, 2, 3, 4};
    EXPECT_EQ(r.min(), Vector2(1, 2));
    EXPECT_EQ(r.max(), Vector2(4, 6));
    EXPECT_EQ(r.center(), Vector2(2.5f, 4));
    EXPECT_EQ(r.size(), Vector2(3, 4));
    EXPECT_EQ(Rect::fromMinMax(Vector2(1, 2), Vector2(4, 6)), r);

    struct Case {
        Vector2 point;
        bool inside;
    };
    // The near edges belong to the rectangle and the far ones don't, so a point on the border
    // between two neighbours falls in just one of them.
    const Case cases[] = {
        {{1, 2}, true},  {{2.5f, 4}, true},   {{4, 4}, false},
        {{2, 6}, false}, {{0.99f, 3}, false}, {{3.99f, 5.99f}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(r.contains(c.point), c.inside) << c.point.x << ", " << c.point.y;
    }
}

TEST(Geometry, RectsOverlapOnlyWhenTheyShareArea)
{
    const Rect r{0, 0, 2, 2};
    struct Case {
        Rect other;
        bool overlaps;
    };
    const Case cases[] = {
        {{1, 1, 2, 2}, true},   {{0.5f, 0.5f, 0.5f, 0.5f}, true}, // inside
        {{-1, -1, 4, 4}, true},                                   // around
        {{2, 0, 2, 2}, false},                                    // touching an edge
        {{0, -3, 2, 2}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(r.overlaps(c.other), c.overlaps) << c.other.x << ", " << c.other.y;
        // Asked the other way round too, as overlap must not depend on which rectangle is asked.
        EXPECT_EQ(c.other.overlaps(r), c.overlaps) << c.other.x << ", " << c.other.y;
    }
}

TEST(Geometry, BoundsGrowToHoldWhatTheyEncapsulate)
{
    Bounds b = Bounds::fromCenterSize(Vector3(1, 2, 3), Vector3(2, 4, 6));
    EXPECT_EQ(b.extents, Vector3(1, 2, 3));
    EXPECT_EQ(b.min(), Vector3(0, 0, 0));
    EXPECT_EQ(b.max(), Vector3(2, 4, 6));
    EXPECT_EQ(b.size(), Vector3(2, 4, 6));

    // Axes grow separately: x reaches down to -1 and z up to 10, while y = 1 already lies inside
    // and leaves that axis as it was.
    b.encapsulate(Vector3(-1, 1, 10));
    EXPECT_EQ(b.min(), Vector3(-1, 0, 0));
    EXPECT_EQ(b.max(), Vector3(2, 4, 10));
    b.encapsulate(Bounds::fromMinMax(Vector3(0, -5, 0), Vector3(1, 1, 1)));
    EXPECT_EQ(b.min(), Vector3(-1, -5, 0));
    EXPECT_EQ(b.max(), Vector3(2, 4, 10));

    Bounds around{Vector3(5, 5, 5), Vector3(0.0f)}; // starting from a point keeps the origin out
    around.encapsulate(Vector3(6, 7, 8));
    EXPECT_EQ(Bounds::fromMinMax(Vector3(5, 5, 5), Vector3(6, 7, 8)), around);
}

TEST(Geometry, BoundsContainIntersectAndClampPoints)
{
    const Bounds b = Bounds::fromMinMax(Vector3(0.0f), Vector3(2.0f));
    EXPECT_TRUE(b.contains(Vector3(1.0f)));
    EXPECT_TRUE(b.contains(Vector3(2, 0, 1))); // on the faces
    EXPECT_FALSE(b.contains(Vector3(2.01f, 1, 1)));

    EXPECT_TRUE(b.intersects(Bounds::fromMinMax(Vector3(1.0f), Vector3(3.0f))));
    EXPECT_TRUE(b.intersects(Bounds::fromMinMax(Vector3(2, 0, 0), Vector3(3, 1, 1)))); // touching
    EXPECT_FALSE(b.intersects(Bounds::fromMinMax(Vector3(2.5f, 0, 0), Vector3(3, 1, 1))));
    EXPECT_FALSE(b.intersects(Bounds::fromMinMax(Vector3(0, 0, 3), Vector3(1, 1, 4))));

    EXPECT_EQ(b.closestPoint(Vector3(0.5f, 1, 1.5f)), Vector3(0.5f, 1, 1.5f));
    // The point is clamped axis by axis: 5 comes down to 2, -1 comes up to 0, and 1 stays.
    EXPECT_EQ(b.closestPoint(Vector3(5, -1, 1)), Vector3(2, 0, 1));
}

TEST(Geometry, RayDirectionIsUnitLength)
{
    Ray ray(Vector3(1, 2, 3), Vector3(0, 0, 10));
    EXPECT_EQ(ray.direction(), math::kForward);
    // Distance runs along the unit direction: 3 + 2.5 = 5.5 in z, where the raw length of 10 would
    // give 28.
    EXPECT_EQ(ray.getPoint(2.5f), Vector3(1, 2, 5.5f));
    ray.setDirection(Vector3(3, 4, 0));
    EXPECT_VEC3_NEAR(ray.direction(), Vector3(0.6f, 0.8f, 0), 1e-7f);
    // A zero direction has no length to divide by, so it stays zero instead of turning into NaN.
    EXPECT_EQ(Ray(Vector3(0.0f), Vector3(0.0f)).direction(), Vector3(0.0f));
}

TEST(Geometry, PlaneMeasuresSidesAndFeet)
{
    const Plane ground(Vector3(0, 3, 0), Vector3(7, 2, -1)); // y = 2, facing up, normal of any length
    EXPECT_EQ(ground.normal(), math::kUp);
    // Points on the plane satisfy dot(normal, point) + distance = 0. With the unit normal (0, 1,
    // 0) and y = 2 that makes distance -2, and the point at y = 5 measures 5 - 2 = 3.
    EXPECT_EQ(ground.distance, -2.0f);
    EXPECT_EQ(ground.signedDistance(Vector3(1, 5, 1)), 3.0f);
    EXPECT_EQ(ground.signedDistance(Vector3(1, 0, 1)), -2.0f);
    EXPECT_TRUE(ground.positiveSide(Vector3(0, 2.5f, 0)));
    // A point exactly on the plane is not on the positive side.
    EXPECT_FALSE(ground.positiveSide(Vector3(0, 2, 0)));
    EXPECT_EQ(ground.closestPoint(Vector3(1, 5, 1)), Vector3(1, 2, 1));
}

TEST(Geometry, PlaneRaycastHitsFromEitherSideOnlyAhead)
{
    const Plane ground(math::kUp, -2.0f);
    struct Case {
        Vector3 origin, direction;
        std::optional<float> enter;
    };
    // Results are lengths along the unit direction: (0, 2, 0) from y = -1 gives 3, not 1.5, and
    // the diagonal drops 1 / sqrt(2) per unit, so falling 3 takes 3 * sqrt(2). Rays that point
    // away or run parallel give no hit.
    const Case cases[] = {
        {{0, 5, 0}, {0, -1, 0}, 3.0f},
        {{0, -1, 0}, {0, 2, 0}, 3.0f}, // from below
        {{0, 5, 0}, {0, -1, 1}, 3.0f * std::sqrt(2.0f)},
        {{0, 2, 0}, {1, -1, 0}, 0.0f}, // starting on it
        {{0, 5, 0}, {0, 1, 0}, std::nullopt},
        {{0, 5, 0}, {1, 0, 0}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("origin " + mathtest::str(c.origin) + ", direction " + mathtest::str(c.direction));
        const std::optional<float> enter = ground.raycast(Ray(c.origin, c.direction));
        // Stops the test on a mismatch, so the expected value below is read only when it exists.
        ASSERT_EQ(enter.has_value(), c.enter.has_value());
        if (enter) {
            EXPECT_NEAR(*enter, *c.enter, 1e-5f);
        }
    }
}
