#include "engine/core/AnimationCurve.h"

#include <gtest/gtest.h>

#include <initializer_list>

using namespace engine;

TEST(AnimationCurve, LinearAndConstantCurvesHoldOutsideTheirKeys)
{
    const AnimationCurve line = AnimationCurve::linear(0.0f, 0.0f, 2.0f, 4.0f);
    struct Case {
        float time, value;
    };
    const Case lineCases[] = {{-1.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 1.0f},
                              {1.0f, 2.0f},  {2.0f, 4.0f}, {3.0f, 4.0f}};
    for (const Case& c : lineCases) {
        EXPECT_FLOAT_EQ(line.evaluate(c.time), c.value) << "at " << c.time;
    }
    const AnimationCurve flat = AnimationCurve::constant(0.0f, 1.0f, 7.0f);
    for (float t : {-1.0f, 0.0f, 0.3f, 1.0f, 5.0f}) {
        EXPECT_EQ(flat.evaluate(t), 7.0f) << "at " << t;
    }
    EXPECT_EQ(AnimationCurve::linear(1.0f, 3.0f, 1.0f, 5.0f).evaluate(0.0f), 3.0f);
}

TEST(AnimationCurve, HermiteSegmentsUseTangentsScaledByTheirSpan)
{
    // Flat tangents give an ease in and out: 3s^2 - 2s^3.
    const AnimationCurve ease{{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}};
    EXPECT_FLOAT_EQ(ease.evaluate(0.25f), 0.15625f);
    EXPECT_FLOAT_EQ(ease.evaluate(0.5f), 0.5f);

    // Slope 1 over a span of 2 is a straight line only if the tangent is scaled by the span.
    const AnimationCurve slope{{0.0f, 0.0f, 0.0f, 1.0f}, {2.0f, 2.0f, 1.0f, 0.0f}};
    EXPECT_FLOAT_EQ(slope.evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(slope.evaluate(1.5f), 1.5f);

    // The out tangent of the first key shapes the start, the in tangent of the second the end.
    const AnimationCurve bump{{0.0f, 0.0f, 0.0f, 4.0f}, {1.0f, 0.0f, 0.0f, 0.0f}};
    EXPECT_FLOAT_EQ(bump.evaluate(0.5f), 4.0f * 0.125f);
}

TEST(AnimationCurve, KeysStayInTimeOrder)
{
    AnimationCurve curve{{2.0f, 20.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 10.0f, 0.0f, 0.0f}};
    ASSERT_EQ(curve.keys().size(), 3u);
    EXPECT_EQ(curve.keys()[0].time, 0.0f);
    EXPECT_EQ(curve.keys()[2].time, 2.0f);
    EXPECT_EQ(curve.evaluate(1.0f), 10.0f);
    EXPECT_FLOAT_EQ(curve.evaluate(1.5f), 15.0f);

    EXPECT_EQ(curve.addKey({1.5f, 0.0f, 0.0f, 0.0f}), 2u);
    EXPECT_EQ(curve.addKey({-1.0f, 5.0f, 0.0f, 0.0f}), 0u);
    EXPECT_EQ(curve.evaluate(1.5f), 0.0f);
    EXPECT_EQ(curve.evaluate(-3.0f), 5.0f);
}

TEST(AnimationCurve, EmptyAndSingleKeyCurvesAreFlat)
{
    EXPECT_EQ(AnimationCurve().evaluate(1.0f), 0.0f);
    const AnimationCurve one{{3.0f, 9.0f, 1.0f, 1.0f}};
    for (float t : {-10.0f, 3.0f, 10.0f}) {
        EXPECT_EQ(one.evaluate(t), 9.0f);
    }
}
