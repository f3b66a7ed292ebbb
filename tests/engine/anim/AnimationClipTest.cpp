/*
 * Checks how a clip turns keys into rotations, by building clips directly or from JSON and
 * sampling them at chosen times. Most keys are yaw angles about the up axis, so a sampled rotation
 * can be read as one number. The cases cover smooth passing through keys, wrapping when looped,
 * the shorter turn, and which faults drop one curve and which refuse the whole clip.
 */
#include "AnimFixture.h"

#include <gtest/gtest.h>

using namespace engine;
using anim_test::yawOf;
using nlohmann::json;

namespace {

float angleTo(const Quaternion& a, const Quaternion& b)
{
    return math::angle(a, b);
}

std::unique_ptr<AnimationClip> yawKeys(bool loop, std::vector<float> times, std::vector<float> yaws,
                                       float length)
{
    auto clip = std::make_unique<AnimationClip>();
    clip->setLength(length);
    clip->setLooping(loop);
    std::vector<Quaternion> rotations;
    for (float y : yaws) {
        rotations.push_back(math::euler(0.0f, y, 0.0f));
    }
    // Times and yaws pair up by index. The only curve gets index 0, which is what the tests pass
    // to sample.
    clip->setCurve("Bone", std::move(times), std::move(rotations));
    return clip;
}

TEST(AnimationClip, PassesThroughItsKeysAndEasesBetween)
{
    auto clip = yawKeys(false, {0.0f, 0.5f, 1.0f}, {0.0f, 40.0f, 100.0f}, 1.0f);
    EXPECT_NEAR(yawOf(clip->sample(0, 0.0f)), 0.0f, 1e-3f);
    EXPECT_NEAR(yawOf(clip->sample(0, 0.5f)), 40.0f, 1e-3f);
    EXPECT_NEAR(yawOf(clip->sample(0, 1.0f)), 100.0f, 1e-3f);
    // Held outside its keys.
    EXPECT_NEAR(yawOf(clip->sample(0, -1.0f)), 0.0f, 1e-3f);
    EXPECT_NEAR(yawOf(clip->sample(0, 7.0f)), 100.0f, 1e-3f);
    // Smooth through the middle key: the turn over 10 ms either side of it is about the same.
    float before = yawOf(clip->sample(0, 0.5f)) - yawOf(clip->sample(0, 0.49f));
    float after = yawOf(clip->sample(0, 0.51f)) - yawOf(clip->sample(0, 0.5f));
    // Straight lines between the keys would turn 0.8 degrees before the key and 1.2 after it, a
    // gap of 0.4 that this tolerance rejects.
    EXPECT_NEAR(before, after, 0.05f);
    // Between two end keys it eases: half way in time is half way in angle.
    auto two = yawKeys(false, {0.0f, 1.0f}, {0.0f, 80.0f}, 1.0f);
    EXPECT_NEAR(yawOf(two->sample(0, 0.5f)), 40.0f, 1e-2f);
    // A constant speed would give exactly 8 degrees here; less means the start is eased.
    EXPECT_LT(yawOf(two->sample(0, 0.1f)), 8.0f);
}

TEST(AnimationClip, LoopingWrapsFromTheLastKeyToTheFirst)
{
    // The key at the length is the first one again and is dropped.
    auto clip = yawKeys(true, {0.0f, 0.5f, 1.0f}, {-30.0f, 30.0f, -30.0f}, 1.0f);
    ASSERT_EQ(clip->curves()[0].times.size(), 2u);
    for (float t : {0.1f, 0.37f, 0.8f}) {
        EXPECT_LT(angleTo(clip->sample(0, t), clip->sample(0, t + 1.0f)), 1e-2f) << t;
        EXPECT_LT(angleTo(clip->sample(0, t), clip->sample(0, t - 3.0f)), 1e-2f) << t;
    }
    EXPECT_NEAR(yawOf(clip->sample(0, 1.0f)), -30.0f, 1e-3f);
    EXPECT_NEAR(yawOf(clip->sample(0, 0.25f)), 0.0f, 1e-2f);
    // 0.75 lies between the last kept key at 0.5 and the first key taken again at 1.0, so half way
    // from 30 back to -30 is 0.
    EXPECT_NEAR(yawOf(clip->sample(0, 0.75f)), 0.0f, 1e-2f);
}

TEST(AnimationClip, TakesTheShorterWayRound)
{
    auto clip = yawKeys(false, {0.0f, 1.0f}, {170.0f, -170.0f}, 1.0f);
    // Half way is the direction straight behind, which may come out as 180 or -180, hence the
    // absolute value. The long way round would pass through 0.
    EXPECT_NEAR(std::fabs(yawOf(clip->sample(0, 0.5f))), 180.0f, 1e-2f);
}

TEST(AnimationClip, FileFormatAndItsErrors)
{
    test::LogCapture logs;
    auto clip = AnimationClip::fromJson(json::parse(R"({"length": 2, "loop": true, "curves": {
        "Euler": [[0, [0, 90, 0]], [1, [0, 0, 0]]],
        "Quat": [[0, [0, 0.7071068, 0, 0.7071068]]],
        "Bad": [[1, [0, 0, 0]], [0.5, [0, 0, 0]]],
        "Worse": [[0, "up"]]}})"),
                                        "x.anim.json");
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->length(), 2.0f);
    EXPECT_TRUE(clip->isLooping());
    // The two faulty curves are left out and the good ones close up: "Bad" has times that go
    // backwards, "Worse" has a word for a rotation. Three numbers are read as Euler degrees, four
    // as a quaternion.
    ASSERT_EQ(clip->curves().size(), 2u);
    EXPECT_EQ(clip->curves()[0].bone, "Euler");
    EXPECT_NEAR(yawOf(clip->sample(0, 0.0f)), 90.0f, 1e-3f);
    // With one key the curve holds it at any time.
    EXPECT_NEAR(yawOf(clip->sample(1, 0.7f)), 90.0f, 1e-3f);
    EXPECT_EQ(logs.count(LogLevel::Error, "clip curve skipped"), 2);

    EXPECT_EQ(AnimationClip::fromJson(json::parse(R"({"length": 0})"), "y"), nullptr);
    // Curves that are no object refuse the whole clip too, but not with the length error, which is
    // why that is counted once.
    EXPECT_EQ(AnimationClip::fromJson(json::parse(R"({"curves": 3})"), "z"), nullptr);
    EXPECT_EQ(logs.count(LogLevel::Error, "clip length <= 0"), 1);
}

} // namespace
