/*
 * Pins down the random generator: repeatable streams, saved states, exact range ends and even
 * distributions. Tests of the ends build a state whose next raw word is known, through
 * `stateGiving`, and look at a single draw. Tests of spread use a fixed seed and many draws, so
 * their statistical tolerances give the same verdict on each run. The generator is shared static
 * state, so each test sets its seed or state before it relies on a draw.
 */
#include "engine/core/Random.h"

#include "engine/core/Log.h"

#include "MathTestHelpers.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

using namespace engine;

namespace {

// A generator state whose next raw word is `word`: xoshiro128** outputs rotl(w1 * 5, 7) * 9, and
// 5 and 9 are invertible modulo 2^32.
Random::State stateGiving(uint32_t word)
{
    constexpr uint32_t kInverseOf9 = 0x38E38E39u;
    constexpr uint32_t kInverseOf5 = 0xCCCCCCCDu;
    // The output steps are undone in reverse order: the multiplication by 9, then the rotation (a
    // right rotation by 7), then the multiplication by 5. For instance 9 * 0x38E38E39 =
    // 0x200000001, which is 1 modulo 2^32.
    uint32_t y = word * kInverseOf9;
    uint32_t x = (y >> 7) | (y << 25);
    // The leading 1 does not affect the next output but keeps the state from being all zero: a
    // wanted word of 0 makes the second element 0 as well.
    return Random::State{{1u, x * kInverseOf5, 0u, 0u}};
}

} // namespace

TEST(Random, TheSameSeedGivesTheSameStream)
{
    // Mixes the kinds of draw, so a shape or rotation that consumed a varying amount of outside
    // randomness would break the comparison.
    auto draw = [] {
        std::vector<float> out;
        for (int i = 0; i < 8; ++i) {
            out.push_back(Random::value());
            out.push_back(static_cast<float>(Random::range(-100, 100)));
            out.push_back(Random::insideUnitSphere().y);
            out.push_back(Random::rotation().w);
        }
        return out;
    };
    Random::seed(1234);
    const std::vector<float> first = draw();
    Random::seed(1234);
    EXPECT_EQ(draw(), first);
    Random::seed(1235);
    EXPECT_NE(draw(), first);
}

TEST(Random, SeedOneGivesAFixedSequenceOnEveryMachine)
{
    Random::seed(1);
    const float values[] = {0.394672483f, 0.331344813f, 0.147750095f, 0.248716131f, 0.166883484f};
    for (float expected : values) {
        // Compared exactly, not within a tolerance, so a change in the algorithm or in its
        // rounding fails here.
        EXPECT_EQ(Random::value(), expected);
    }
    // These continue the stream after the five floats above; reordering the two loops changes the
    // expected numbers.
    const int ints[] = {974, 879, 631, 665, 626};
    for (int expected : ints) {
        EXPECT_EQ(Random::range(0, 1000), expected);
    }
}

TEST(Random, AStateRestoredReplaysTheStream)
{
    Random::seed(7);
    // One draw before saving makes the saved state a point inside the stream rather than a freshly
    // seeded one.
    Random::value();
    const Random::State saved = Random::state();
    std::vector<float> first;
    for (int i = 0; i < 10; ++i) {
        first.push_back(Random::range(-5.0f, 5.0f));
    }
    Random::setState(saved);
    for (float expected : first) {
        EXPECT_EQ(Random::range(-5.0f, 5.0f), expected);
    }
}

TEST(Random, AnAllZeroStateIsRefusedWithAnError)
{
    Log::setEcho(false);
    std::vector<LogEntry> seen;
    auto id = Log::subscribe([&](const LogEntry& e) { seen.push_back(e); });
    Random::setState(Random::State{});
    Log::unsubscribe(id);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].level, LogLevel::Error);

    // xoshiro would give zeros forever from an all-zero state. After the refusal the next value is
    // the first one of seed 0.
    const float afterRefusal = Random::value();
    Random::seed(0);
    EXPECT_EQ(Random::value(), afterRefusal);
}

TEST(Random, ValueAndFloatRangeReachBothEnds)
{
    struct Case {
        uint32_t word;
        float value;
    };
    // The top 24 bits are divided by 2^24 - 1 = 16777215, so the largest word gives exactly 1. For
    // 0x80000000 the top bits are 8388608, slightly above one half once divided.
    const Case cases[] = {
        {0x00000000u, 0.0f}, {0x000000FFu, 0.0f}, // only the top 24 bits count
        {0xFFFFFFFFu, 1.0f}, {0xFFFFFF00u, 1.0f}, {0x80000000u, 8388608.0f / 16777215.0f},
    };
    for (const Case& c : cases) {
        Random::setState(stateGiving(c.word));
        EXPECT_EQ(Random::value(), c.value) << std::hex << c.word;
    }

    struct Ends {
        float a, b;
    };
    // Covers reversed and equal ends and very different magnitudes. A plain a + (b - a) * t would
    // miss the third upper end: in float, 1e-3 + 1e6 rounds to 1e6, and the sum becomes 0 instead
    // of 1e-3.
    const Ends ends[] = {{0.1f, 0.3f}, {5.0f, -5.0f}, {-1e6f, 1e-3f}, {2.0f, 2.0f}};
    for (const Ends& e : ends) {
        Random::setState(stateGiving(0u));
        EXPECT_EQ(Random::range(e.a, e.b), e.a);
        Random::setState(stateGiving(0xFFFFFFFFu));
        EXPECT_EQ(Random::range(e.a, e.b), e.b);
    }
}

TEST(Random, IntRangeExcludesItsUpperEnd)
{
    Random::setState(stateGiving(0u));
    EXPECT_EQ(Random::range(3, 13), 3);
    Random::setState(stateGiving(0xFFFFFFFFu));
    EXPECT_EQ(Random::range(3, 13), 12);

    struct Case {
        int a, b;
    };
    const Case cases[] = {{0, 10}, {-5, 5}, {3, 4}, {-2, -1}, {0, 2}};
    Random::seed(99);
    for (const Case& c : cases) {
        bool sawLowest = false;
        bool sawHighest = false;
        // With at most ten values in a range, 2000 draws leave practically no chance of missing
        // either end.
        for (int i = 0; i < 2000; ++i) {
            int v = Random::range(c.a, c.b);
            ASSERT_GE(v, c.a);
            ASSERT_LT(v, c.b);
            sawLowest |= v == c.a;
            sawHighest |= v == c.b - 1;
        }
        EXPECT_TRUE(sawLowest && sawHighest) << "[" << c.a << ", " << c.b << ")";
    }
    // An empty or reversed range returns its first argument.
    EXPECT_EQ(Random::range(7, 7), 7);
    EXPECT_EQ(Random::range(9, 2), 9);
    for (int i = 0; i < 100; ++i) {
        // The width here is 2^32 - 1, which does not fit in an int, so the subtraction must not be
        // done in signed arithmetic.
        int v = Random::range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
    }
}

TEST(Random, IntRangeIsEvenlySpread)
{
    Random::seed(5);
    int counts[3] = {};
    constexpr int kDraws = 30000;
    for (int i = 0; i < kDraws; ++i) {
        ++counts[Random::range(0, 3)];
    }
    for (int count : counts) {
        // Each value is expected 10000 times, give or take 300; the standard deviation is about
        // 82.
        EXPECT_NEAR(count, kDraws / 3, kDraws / 100);
    }
}

TEST(Random, ShapesHaveTheirRadiusAndFillEvenly)
{
    Random::seed(11);
    constexpr int kDraws = 4000;
    // The mean radius tells even filling from crowding: a radius drawn evenly from 0 to 1 would
    // average 0.5 in both shapes.
    float ballRadius = 0.0f;
    float discRadius = 0.0f;
    Vector3 sphereMean(0.0f);
    Vector3 forwardMean(0.0f);
    for (int i = 0; i < kDraws; ++i) {
        const Vector3 inside = Random::insideUnitSphere();
        ASSERT_LE(glm::length(inside), 1.0f + 1e-6f);
        ballRadius += glm::length(inside);

        const Vector3 on = Random::onUnitSphere();
        ASSERT_NEAR(glm::length(on), 1.0f, 1e-6f);
        sphereMean += on;

        const Vector2 disc = Random::insideUnitCircle();
        ASSERT_LE(glm::length(disc), 1.0f + 1e-6f);
        discRadius += glm::length(disc);

        const Quaternion q = Random::rotation();
        ASSERT_NEAR(glm::length(q), 1.0f, 1e-6f);
        forwardMean += math::forward(q);
    }
    // Uniform filling puts the mean radius at 3/4 of a ball and 2/3 of a disc, the mean direction at 0.
    EXPECT_NEAR(ballRadius / kDraws, 0.75f, 0.01f);
    EXPECT_NEAR(discRadius / kDraws, 2.0f / 3.0f, 0.01f);
    // The mean of 4000 independent unit vectors has a length of about 1/sqrt(4000) = 0.016, so
    // 0.05 leaves room for chance but not for a bias.
    EXPECT_LT(glm::length(sphereMean / float(kDraws)), 0.05f);
    EXPECT_LT(glm::length(forwardMean / float(kDraws)), 0.05f);
}
