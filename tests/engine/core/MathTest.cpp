/*
 * Checks the scalar and vector helpers at the places where they are easiest to get wrong: clamped
 * ends, zero lengths, wrap-around and arrival at a target. Tables of cases cover the pure
 * functions. The smoothing tests instead run many frames, passing the same velocity variable back
 * in on each call, because that is where smoothDamp keeps its state. Results are compared exactly
 * where a function promises to return an end or a target, and with a tolerance elsewhere.
 */
#include "engine/core/Math.h"

#include "MathTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using namespace engine::math;

TEST(Math, ClampLerpAndInverseLerpStayInsideTheirEnds)
{
    EXPECT_EQ(clamp(5.0f, 0.0f, 1.0f), 1.0f);
    EXPECT_EQ(clamp(-1.0f, 0.0f, 1.0f), 0.0f);
    EXPECT_EQ(clamp(7, 0, 3), 3);
    EXPECT_EQ(clamp01(0.25f), 0.25f);
    EXPECT_EQ(lerp(0.0f, 10.0f, 1.5f), 10.0f);
    EXPECT_EQ(lerp(0.0f, 10.0f, -1.0f), 0.0f);
    // The unclamped form goes on past the end: 0 + 10 * 1.5 = 15, where lerp stops at 10.
    EXPECT_EQ(lerpUnclamped(0.0f, 10.0f, 1.5f), 15.0f);
    EXPECT_EQ(inverseLerp(0.0f, 10.0f, 2.5f), 0.25f);
    // The ends may run downwards: (2.5 - 10) / (0 - 10) = 0.75.
    EXPECT_EQ(inverseLerp(10.0f, 0.0f, 2.5f), 0.75f);
    EXPECT_EQ(inverseLerp(0.0f, 10.0f, 20.0f), 1.0f);
    // Equal ends would mean 0 / 0; the result is 0 instead.
    EXPECT_EQ(inverseLerp(5.0f, 5.0f, 5.0f), 0.0f);
    // The curve is t * t * (3 - 2t): 0.0625 * 2.5 = 0.15625 of the way from 0 to 10.
    EXPECT_FLOAT_EQ(smoothStep(0.0f, 10.0f, 0.25f), 1.5625f);
    EXPECT_EQ(smoothStep(0.0f, 10.0f, 0.5f), 5.0f);
    // The third argument is a fraction and not a value between the ends, so 3 is clamped to 1 and
    // gives the upper end.
    EXPECT_EQ(smoothStep(2.0f, 4.0f, 3.0f), 4.0f);
}

TEST(Math, SignOfZeroIsPositive)
{
    EXPECT_EQ(sign(0.0f), 1.0f);
    // Negative zero compares equal to zero, so it counts as positive too.
    EXPECT_EQ(sign(-0.0f), 1.0f);
    EXPECT_EQ(sign(3.0f), 1.0f);
    EXPECT_EQ(sign(-0.001f), -1.0f);
}

TEST(Math, ApproximatelyIsRelativeAwayFromZero)
{
    struct Case {
        float a, b;
        bool equal;
    };
    // The allowed gap grows with the size of the numbers: at 1e6 a difference of 0.5 still passes
    // and 2 does not. Near zero a small fixed gap takes over, as a purely relative one would
    // shrink to nothing.
    const Case cases[] = {
        {1.0f, 1.0f + 1e-7f, true}, {1.0f, 1.00001f, false},   {0.0f, 1e-7f, true},
        {0.0f, 1e-5f, false},       {1e6f, 1e6f + 0.5f, true}, {1e6f, 1e6f + 2.0f, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(approximately(c.a, c.b), c.equal) << c.a << " vs " << c.b;
    }
}

TEST(Math, RepeatAndPingPongFoldIntoTheirRange)
{
    struct Case {
        float t, length, repeated, pingPonged;
    };
    // repeat jumps back to 0 at length, while pingPong turns round there: at t = 2 with length 2
    // they give 0 and 2. For 370 and 360 they give 10 and 360 - 10 = 350. Negative t folds into
    // the same range, and length 0 gives 0 for both.
    const Case cases[] = {
        {0.0f, 2.0f, 0.0f, 0.0f},        {1.0f, 2.0f, 1.0f, 1.0f},  {2.0f, 2.0f, 0.0f, 2.0f},
        {3.0f, 2.0f, 1.0f, 1.0f},        {4.0f, 2.0f, 0.0f, 0.0f},  {5.5f, 2.0f, 1.5f, 1.5f},
        {-1.0f, 2.0f, 1.0f, 1.0f},       {-2.0f, 2.0f, 0.0f, 2.0f}, {370.0f, 360.0f, 10.0f, 350.0f},
        {-10.0f, 360.0f, 350.0f, 10.0f}, {7.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(repeat(c.t, c.length), c.repeated) << "repeat(" << c.t << ", " << c.length << ")";
        EXPECT_FLOAT_EQ(pingPong(c.t, c.length), c.pingPonged)
            << "pingPong(" << c.t << ", " << c.length << ")";
    }
    // A tiny negative t must not read back as `length` itself from rounding.
    float r = repeat(-1e-9f, 360.0f);
    EXPECT_GE(r, 0.0f);
    EXPECT_LE(r, 360.0f);
}

TEST(Math, AnglesTakeTheShortestWayRound)
{
    EXPECT_FLOAT_EQ(deltaAngle(10.0f, 350.0f), -20.0f);
    EXPECT_FLOAT_EQ(deltaAngle(350.0f, 10.0f), 20.0f);
    // A half turn is equally far both ways; either sign of the input gives +180.
    EXPECT_FLOAT_EQ(deltaAngle(0.0f, 180.0f), 180.0f);
    EXPECT_FLOAT_EQ(deltaAngle(0.0f, -180.0f), 180.0f);
    EXPECT_FLOAT_EQ(deltaAngle(720.0f, 45.0f), 45.0f);

    // The result is not wrapped: 350 plus half of +20 is 360, and 0 plus half of -90 is -45.
    EXPECT_FLOAT_EQ(lerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
    EXPECT_FLOAT_EQ(lerpAngle(0.0f, 270.0f, 0.5f), -45.0f);
    EXPECT_FLOAT_EQ(lerpAngle(0.0f, 90.0f, 2.0f), 90.0f);

    EXPECT_FLOAT_EQ(moveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
    // Just 20 degrees are left, less than the step of 30, so the target comes back as given: 10
    // and not 370.
    EXPECT_EQ(moveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f);
}

TEST(Math, MoveTowardsArrivesExactlyAtTheTarget)
{
    struct Case {
        float current, target, maxDelta, expected;
    };
    const Case cases[] = {
        {0.0f, 1.0f, 0.3f, 0.3f}, {0.9f, 1.0f, 0.3f, 1.0f}, {5.0f, -5.0f, 2.0f, 3.0f},
        {1.0f, 0.0f, 2.0f, 0.0f}, {2.0f, 2.0f, 0.0f, 2.0f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(moveTowards(c.current, c.target, c.maxDelta), c.expected)
            << c.current << " -> " << c.target << " by " << c.maxDelta;
    }

    // Steps that do not divide the distance still land on the target bit for bit, far from the origin.
    const Vector3 target(1000.05f, -3.0f, 12.0f);
    Vector3 at(990.0f, 4.0f, 10.0f);
    int steps = 0;
    // Uses exact comparison on purpose; the limit of 100 turns a near miss into a failure instead
    // of an endless loop.
    while (at != target && steps < 100) {
        at = moveTowards(at, target, 0.7f);
        ++steps;
    }
    EXPECT_EQ(at, target);
    // The distance is about 12.41, and 12.41 / 0.7 = 17.7, so the 18th, shorter step arrives.
    EXPECT_EQ(steps, static_cast<int>(std::ceil(distance(Vector3(990.0f, 4.0f, 10.0f), target) / 0.7f)));
}

TEST(Math, SmoothDampSettlesOnTheTargetWithoutPassingIt)
{
    struct Case {
        float smoothTime, deltaTime;
    };
    // Includes a step five times as long as the smoothing time and a smoothing time of 0, both of
    // which could overshoot or divide by zero.
    const Case cases[] = {{0.3f, 1.0f / 60.0f}, {0.1f, 0.5f}, {1.0f, 1.0f / 30.0f}, {0.0f, 1.0f / 60.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "smoothTime " << c.smoothTime << ", deltaTime " << c.deltaTime);
        float value = 0.0f;
        float velocity = 0.0f;
        float previous = value;
        for (float t = 0.0f; t < 10.0f; t += c.deltaTime) {
            value = smoothDamp(value, 10.0f, velocity, c.smoothTime, c.deltaTime);
            ASSERT_LE(value, 10.0f);
            // Together with the check above, this means the value climbs without ever turning back
            // or passing the target.
            ASSERT_GE(value, previous);
            previous = value;
        }
        EXPECT_NEAR(value, 10.0f, 1e-3f);
        EXPECT_NEAR(velocity, 0.0f, 1e-2f);
    }
}

TEST(Math, SmoothDampStopsAtTheTargetWhenAStepWouldCarryItPast)
{
    float velocity = 100.0f; // rushing toward a target only 1 away
    // At speed 100 a step of 0.1 would cover about 10 units. The value stops at 1 and the velocity
    // is cleared, so the next call does not carry on past the target.
    EXPECT_EQ(smoothDamp(0.0f, 1.0f, velocity, 0.1f, 0.1f), 1.0f);
    EXPECT_EQ(velocity, 0.0f);

    Vector3 velocity3(0.0f, 0.0f, 100.0f);
    EXPECT_EQ(smoothDamp(Vector3(0.0f), Vector3(0.0f, 0.0f, 1.0f), velocity3, 0.1f, 0.1f),
              Vector3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(velocity3, Vector3(0.0f));
}

TEST(Math, SmoothDampKeepsUnderMaxSpeedAndIgnoresAZeroStep)
{
    constexpr float kMaxSpeed = 5.0f;
    constexpr float kDt = 1.0f / 60.0f;
    float value = 0.0f;
    float velocity = 0.0f;
    for (int i = 0; i < 120; ++i) {
        value = smoothDamp(value, 100.0f, velocity, 0.5f, kDt, kMaxSpeed);
        ASSERT_LE(velocity, kMaxSpeed * 1.01f);
    }
    // 120 steps of 1/60 are 2 seconds, so the limit of 5 allows at most 10 units.
    EXPECT_LE(value, 2.0f * kMaxSpeed);
    EXPECT_GT(value, kMaxSpeed); // the cap is a speed limit, not a brake

    float before = velocity;
    // With no time passing, value and velocity both stay as they are; a velocity found by dividing
    // by the step would be lost here.
    EXPECT_EQ(smoothDamp(value, 100.0f, velocity, 0.5f, 0.0f, kMaxSpeed), value);
    EXPECT_EQ(velocity, before);
}

TEST(Math, SmoothDampInSpaceApproachesAlongTheLine)
{
    const Vector3 start(0.0f);
    const Vector3 target(3.0f, -4.0f, 12.0f);
    Vector3 at = start;
    Vector3 velocity(0.0f);
    float previousDistance = distance(at, target);
    for (int i = 0; i < 600; ++i) {
        at = smoothDamp(at, target, velocity, 0.25f, 1.0f / 60.0f);
        // The dot product turns negative once the point lies beyond the plane through the target,
        // so this detects overshoot in any direction.
        ASSERT_GE(dot(target - at, target - start), 0.0f) << "passed the target at step " << i;
        ASSERT_LE(distance(at, target), previousDistance);
        previousDistance = distance(at, target);
    }
    EXPECT_VEC3_NEAR(at, target, 1e-3f);
}

TEST(Math, AngleBetweenVectorsIsInDegreesAndPrecise)
{
    struct Case {
        Vector3 from, to;
        float degrees;
    };
    const Case cases[] = {
        {kRight, kUp, 90.0f},
        {kRight, kRight, 0.0f},
        {kRight, -kRight, 180.0f},
        {Vector3(1, 1, 0), kRight, 45.0f},
        {Vector3(1000, 0, 0), Vector3(0, 0.001f, 0), 90.0f},
        {Vector3(0.0f), kRight, 0.0f},
        {kRight, Vector3(1, 1e-4f, 0), 1e-4f * kRadToDeg}, // acos of a dot would lose this one
    };
    for (const Case& c : cases) {
        // The tolerance shrinks with the angle. The last case is about 0.0057 degrees, so an
        // answer of 0 would miss by far more than the 1e-5 allowed.
        EXPECT_NEAR(angle(c.from, c.to), c.degrees, c.degrees * 1e-5f + 1e-5f)
            << mathtest::str(c.from) << " to " << mathtest::str(c.to);
    }
    // Signed like a rotation about the axis: turning right about up is positive.
    EXPECT_FLOAT_EQ(signedAngle(kForward, kRight, kUp), 90.0f);
    // Swapping the vectors or flipping the axis changes the sign.
    EXPECT_FLOAT_EQ(signedAngle(kRight, kForward, kUp), -90.0f);
    EXPECT_FLOAT_EQ(signedAngle(kForward, kRight, -kUp), -90.0f);
}

TEST(Math, NormalizeSafeTurnsTinyVectorsToZero)
{
    EXPECT_VEC3_NEAR(normalizeSafe(Vector3(3, 4, 0)), Vector3(0.6f, 0.8f, 0), 1e-7f);
    EXPECT_EQ(normalizeSafe(Vector3(0.0f)), Vector3(0.0f));
    // The cut-off lies between this length and the 2e-5 below, which is still scaled up to a full
    // unit vector.
    EXPECT_EQ(normalizeSafe(Vector3(1e-6f, 0, 0)), Vector3(0.0f));
    EXPECT_VEC3_NEAR(normalizeSafe(Vector3(2e-5f, 0, 0)), kRight, 1e-7f);
}

TEST(Math, ProjectionsAcceptAnyNormalLengthAndSurviveZero)
{
    const Vector3 v(1, 2, 3);
    EXPECT_VEC3_NEAR(projectOnPlane(v, Vector3(0, 2, 0)), Vector3(1, 0, 3), 1e-6f);
    // A zero normal defines no plane, so v is unchanged, while project gives zero. The two parts
    // therefore still add up to v.
    EXPECT_EQ(projectOnPlane(v, Vector3(0.0f)), v);
    EXPECT_VEC3_NEAR(project(v, Vector3(0, 0, 5)), Vector3(0, 0, 3), 1e-6f);
    EXPECT_EQ(project(v, Vector3(0.0f)), Vector3(0.0f));
    EXPECT_VEC3_NEAR(reflect(Vector3(1, -1, 0), kUp), Vector3(1, 1, 0), 1e-7f);
    EXPECT_EQ(scaleVector(v, Vector3(2, 0, -1)), Vector3(2, 0, -3));
    // Fixes the handedness of the axes; with the arguments swapped the result would be -right.
    EXPECT_EQ(cross(kUp, kForward), kRight);
}

TEST(Math, NearlyEqualMeansWithinTenMicrometres)
{
    EXPECT_TRUE(nearlyEqual(Vector3(1, 2, 3), Vector3(1, 2, 3)));
    EXPECT_TRUE(nearlyEqual(Vector3(0.0f), Vector3(9e-6f, 0, 0)));
    EXPECT_FALSE(nearlyEqual(Vector3(0.0f), Vector3(1.1e-5f, 0, 0)));
    // The limit applies to the distance and not to each axis: two offsets of 8e-6 make about
    // 1.13e-5.
    EXPECT_FALSE(nearlyEqual(Vector3(0.0f), Vector3(8e-6f, 8e-6f, 0)));
}

TEST(Math, DefaultValuesAreZeroAndIdentity)
{
    // glm leaves default-constructed values uninitialized unless it is configured otherwise. Other
    // tests rely on this one, for instance by using Quaternion() as the identity, whose first
    // constructor argument is w.
    EXPECT_EQ(Vector3(), Vector3(0.0f));
    EXPECT_EQ(Quaternion(), Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(Matrix4x4(), Matrix4x4(1.0f));
}
