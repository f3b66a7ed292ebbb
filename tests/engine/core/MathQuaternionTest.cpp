/*
 * Pins down the rotation conventions: angles in degrees, Euler angles as (pitch, yaw, roll) with
 * yaw outermost, and +z as forward. Tests compare rotations by their effect or with a sameness
 * check where signs or angle triples may differ, because q and -q are the same rotation and
 * several triples can describe it. Exact equality is kept for results that must be the identity or
 * the target itself. Much of the input is awkward on purpose: vertical pitch, parallel or zero
 * vectors, opposite directions and tiny angles.
 */
#include "engine/core/MathQuaternion.h"

#include "MathTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

using namespace engine;
using namespace engine::math;
using mathtest::str;

namespace {

// True for a quaternion without NaN or infinity whose length is within 1e-5 of 1. The tests assert
// this before using the result, so a division by zero inside a function is reported as such and
// not as a wrong direction.
bool finiteUnit(const Quaternion& q)
{
    return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) &&
           std::fabs(glm::length(q) - 1.0f) < 1e-5f;
}

} // namespace

TEST(MathQuaternion, EulerTurnsAxesYawOutermost)
{
    struct Case {
        Vector3 degrees, local, world;
    };
    // The three mixed cases tell the orders apart. For (-90, 90, 0) applied to right, the pitch
    // leaves right alone and the yaw then turns it to -forward. The last case shows the sign of
    // pitch: +30 looks down, giving y = -sin 30 = -0.5.
    const Case cases[] = {
        {{0, 90, 0}, kForward, kRight},
        {{0, -90, 0}, kForward, -kRight},
        {{-90, 0, 0}, kForward, kUp},
        {{90, 0, 0}, kForward, -kUp},
        {{0, 0, 90}, kRight, kUp},
        {{-90, 90, 0}, kForward, kUp},     // looking up, whatever the yaw
        {{-90, 90, 0}, kRight, -kForward}, // with pitch outermost: -up
        {{0, 90, 90}, kUp, kForward},      // with roll outermost: -right
        {{30, 0, 0}, kForward, Vector3(0, -0.5f, std::sqrt(3.0f) / 2)},
    };
    for (const Case& c : cases) {
        EXPECT_VEC3_NEAR(euler(c.degrees) * c.local, c.world, 1e-6f)
            << "euler" << str(c.degrees) << " * " << str(c.local);
    }
    // The rightmost factor acts first: roll 30, then pitch 10, then yaw 20.
    EXPECT_SAME_ROTATION(euler(10, 20, 30),
                         angleAxis(20, kUp) * angleAxis(10, kRight) * angleAxis(30, kForward), 1e-4f);

    const Quaternion yawRight = euler(0, 90, 0);
    EXPECT_VEC3_NEAR(forward(yawRight), kRight, 1e-6f);
    EXPECT_VEC3_NEAR(right(yawRight), -kForward, 1e-6f);
    EXPECT_VEC3_NEAR(up(yawRight), kUp, 1e-6f);
}

TEST(MathQuaternion, EulerAnglesReadBackInZeroTo360)
{
    struct Case {
        Vector3 in, out;
    };
    // Angles are wrapped into range, so -30 reads 330 and 370 reads 10. A pitch of -120 goes past
    // vertical and reads as -60, that is 300, with yaw 30 + 180 = 210 and roll 180. At pitch 90
    // yaw and roll turn about the same axis; the whole turn is read as yaw and roll is 0.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},           {{10, 20, 30}, {10, 20, 30}}, {{-30, 0, 0}, {330, 0, 0}},
        {{0, -45, 0}, {0, 315, 0}},       {{0, 0, -10}, {0, 0, 350}},   {{370, 400, -370}, {10, 40, 350}},
        {{120, 0, 0}, {60, 180, 180}}, // pitch past vertical: the same rotation with yaw and roll flipped
        {{-120, 30, 0}, {300, 210, 180}}, {{90, 30, 0}, {90, 30, 0}},
    };
    for (const Case& c : cases) {
        Vector3 read = eulerAngles(euler(c.in));
        for (int axis = 0; axis < 3; ++axis) {
            // 360 and 0 are the same angle but only 0 is a valid read-back.
            EXPECT_NEAR(read[axis], c.out[axis], 2e-3f) << "euler" << str(c.in) << " read " << str(read);
        }
    }
}

TEST(MathQuaternion, EulerAnglesRebuildTheSameRotationEverywhere)
{
    // Includes pitch +-90, where only yaw -+ roll is defined, and the steps either side of it.
    for (float x = -180.0f; x <= 180.0f; x += 15.0f) {
        for (float y = -170.0f; y <= 190.0f; y += 40.0f) {
            for (float z = -175.0f; z <= 180.0f; z += 35.0f) {
                // The small nudges land just beside the vertical pitch, where reading the angles
                // back is most sensitive to rounding.
                for (float nudge : {0.0f, 0.001f, 0.01f}) {
                    const Quaternion q = euler(x + nudge, y, z);
                    const Vector3 read = eulerAngles(q);
                    for (int axis = 0; axis < 3; ++axis) {
                        ASSERT_GE(read[axis], 0.0f) << str(read);
                        ASSERT_LT(read[axis], 360.0f) << str(read);
                    }
                    // Pitch stays within 90 degrees of level: 0 to 90 looking down, 270 to 360
                    // looking up.
                    ASSERT_TRUE(read.x <= 90.0f || read.x >= 270.0f) << str(read);
                    // Compares rotations and not angles, since the angles read back may differ
                    // from those put in. The ASSERT stops at the first of 8250 combinations that
                    // fails.
                    ASSERT_PRED_FORMAT3(mathtest::sameRotation, euler(read), q, 1e-3f)
                        << "from euler(" << x + nudge << ", " << y << ", " << z << ")";
                }
            }
        }
    }
}

TEST(MathQuaternion, LookRotationPointsForwardWithUpKeptAbove)
{
    struct Case {
        Vector3 forward, up;
    };
    const Case cases[] = {
        {kForward, kUp},
        {kRight, kUp},
        {Vector3(0, 0, -3), kUp},
        {Vector3(1, 1, 0), kUp},
        {Vector3(2, -1, 5), Vector3(0, 4, 0)},
        {kForward, Vector3(1, 1, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("forward " + str(c.forward) + ", up " + str(c.up));
        const Quaternion q = lookRotation(c.forward, c.up);
        ASSERT_TRUE(finiteUnit(q)) << str(q);
        EXPECT_VEC3_NEAR(forward(q), glm::normalize(c.forward), 1e-6f);
        EXPECT_NEAR(dot(up(q), forward(q)), 0.0f, 1e-6f);
        EXPECT_NEAR(dot(right(q), c.up), 0.0f, 1e-5f); // up stays in the plane of forward and up
        // An upside-down result would pass the right-angle checks above; this one rules it out.
        EXPECT_GT(dot(up(q), c.up), 0.0f);
    }
    // Leaving out the second argument gives the same result as passing the world up.
    EXPECT_SAME_ROTATION(lookRotation(kRight), euler(0, 90, 0), 1e-4f);
    EXPECT_SAME_ROTATION(lookRotation(-kForward), euler(0, 180, 0), 1e-4f);
}

TEST(MathQuaternion, LookRotationSurvivesDegenerateInput)
{
    // Zero and nearly zero directions give exactly the identity, not a NaN from normalizing them.
    EXPECT_EQ(lookRotation(Vector3(0.0f)), Quaternion());
    EXPECT_EQ(lookRotation(Vector3(1e-7f, 0, 0)), Quaternion());

    struct Case {
        Vector3 forward, up;
    };
    // Here up is parallel to forward, nearly so, or zero, so it cannot settle the roll. The loop
    // therefore asks just for a valid rotation that points the right way.
    const Case parallel[] = {
        {kUp, kUp},
        {Vector3(0, -2, 0), kUp},
        {kForward, Vector3(0.0f)},
        {kForward, Vector3(0, 0, 5)},
        {Vector3(0, 1, 1e-7f), kUp},
    };
    for (const Case& c : parallel) {
        SCOPED_TRACE("forward " + str(c.forward) + ", up " + str(c.up));
        const Quaternion q = lookRotation(c.forward, c.up);
        ASSERT_TRUE(finiteUnit(q)) << str(q);
        EXPECT_VEC3_NEAR(forward(q), glm::normalize(c.forward), 1e-6f);
    }
    // Looking straight up is a pitch, not a roll or a spin.
    EXPECT_SAME_ROTATION(lookRotation(kUp), euler(-90, 0, 0), 1e-4f);
}

TEST(MathQuaternion, FromToRotationTakesTheShortestArcEvenForOppositeVectors)
{
    struct Case {
        Vector3 from, to;
    };
    // For opposite vectors the cross product is zero and gives no axis, so one has to be chosen.
    // The last two pairs are almost opposite, where the axis exists but is badly conditioned.
    // Lengths must not matter: (2,0,0) to (5,0,0) is no turn at all.
    const Case cases[] = {
        {kRight, kUp},
        {Vector3(2, 0, 0), Vector3(5, 0, 0)},
        {Vector3(1, 2, 3), Vector3(-3, 1, 0.5f)},
        {kForward, -kForward},
        {kRight, -kRight},
        {kUp, -kUp},
        {Vector3(1, 2, 3), Vector3(-2, -4, -6)},
        {kForward, Vector3(1e-3f, 0, -1)},
        {kForward, Vector3(1e-7f, 0, -1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("from " + str(c.from) + " to " + str(c.to));
        const Quaternion q = fromToRotation(c.from, c.to);
        ASSERT_TRUE(finiteUnit(q)) << str(q);
        EXPECT_VEC3_NEAR(q * glm::normalize(c.from), glm::normalize(c.to), 2e-6f);
        // Landing on the target is not enough, as an extra spin about it would go unnoticed. The
        // turn must be no larger than the angle between the two vectors.
        EXPECT_NEAR(angle(Quaternion(), q), angle(c.from, c.to), 1e-3f);
    }
    // A level about-turn is a yaw: the up of whatever turns stays up.
    EXPECT_SAME_ROTATION(fromToRotation(kForward, -kForward), angleAxis(180, kUp), 1e-4f);
    EXPECT_EQ(fromToRotation(Vector3(0.0f), kUp), Quaternion());
}

TEST(MathQuaternion, RotateTowardsStepsEvenlyAndArrivesExactly)
{
    const Quaternion target = euler(0, 90, 0);
    Quaternion q;
    for (int step = 1; step <= 8; ++step) {
        q = rotateTowards(q, target, 10.0f);
        EXPECT_NEAR(angle(q, target), 90.0f - 10.0f * step, 1e-3f);
    }
    // Eight steps of 10 leave 10 of the 90 degrees. The ninth must return the target itself, so
    // callers can test for arrival with ==.
    q = rotateTowards(q, target, 10.0f);
    EXPECT_EQ(q, target);
    EXPECT_EQ(rotateTowards(Quaternion(), target, 0.0f), Quaternion());
    // A negative step does not turn away from the target; it leaves the rotation as it was.
    EXPECT_EQ(rotateTowards(Quaternion(), target, -5.0f), Quaternion());
}

TEST(MathQuaternion, SlerpIsClampedAndTakesTheShorterWay)
{
    const Quaternion a;
    const Quaternion b = euler(0, 90, 0);
    EXPECT_SAME_ROTATION(slerp(a, b, 0.5f), euler(0, 45, 0), 1e-4f);
    EXPECT_SAME_ROTATION(slerp(a, b, 2.0f), b, 1e-4f);
    EXPECT_SAME_ROTATION(slerp(a, b, -1.0f), a, 1e-4f);
    // Taken as it stands, -b would be reached by turning 270 degrees the other way, with a yaw of
    // -135 at the halfway point.
    EXPECT_SAME_ROTATION(slerp(a, -b, 0.5f), euler(0, 45, 0), 1e-4f); // -b is b
}

TEST(MathQuaternion, AngleBetweenRotationsIsInDegrees)
{
    EXPECT_NEAR(angle(Quaternion(), euler(0, 90, 0)), 90.0f, 1e-4f);
    // A yaw of 270 is 90 the other way, and the smaller turn counts.
    EXPECT_NEAR(angle(Quaternion(), euler(0, 270, 0)), 90.0f, 1e-4f);
    EXPECT_NEAR(angle(euler(0, 30, 0), -euler(0, 30, 0)), 0.0f, 1e-4f);
    // The cosine of so small an angle rounds to 1 in a float, so taking its arc cosine would give
    // 0.
    EXPECT_NEAR(angle(Quaternion(), angleAxis(0.001f, kUp)), 0.001f, 1e-6f);
    // The shared rotation cancels out and leaves the 33 degree turn, whose axis need not have unit
    // length.
    EXPECT_NEAR(angle(euler(10, 20, 30), euler(10, 20, 30) * angleAxis(33, Vector3(1, 2, 3))), 33.0f, 1e-3f);
}

TEST(MathQuaternion, AngleAxisAndInverse)
{
    EXPECT_SAME_ROTATION(angleAxis(90, Vector3(0, 5, 0)), euler(0, 90, 0), 1e-4f);
    // A zero axis names no direction to turn about, so the result is the identity whatever the
    // angle.
    EXPECT_EQ(angleAxis(90, Vector3(0.0f)), Quaternion());
    const Quaternion q = euler(12, -40, 77);
    EXPECT_SAME_ROTATION(q * inverse(q), Quaternion(), 1e-4f);
    EXPECT_VEC3_NEAR(inverse(q) * (q * Vector3(1, 2, 3)), Vector3(1, 2, 3), 1e-5f);
}
