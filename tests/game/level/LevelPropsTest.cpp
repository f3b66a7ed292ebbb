/*
 * Puts five small level behaviours on bare objects and steps them in 1/64 s frames, comparing the
 * resulting transforms with values worked out by hand. The tests set public fields or send a
 * message, advance with step(), then read position, scale or angles. Because the frame length is
 * fixed, durations can be checked as frame counts, with a slack of a frame or two. The rock tests
 * also share the global Random source, so they seed it before a rock is created.
 */
#include "QuelFixture.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/level/VoCloudPosition.h"
#include "game/level/VoFLiftAndDownRock.h"
#include "game/level/VoFloatingIsland.h"
#include "game/level/VoIconFx.h"
#include "game/level/VoWaterAnimation.h"

#include <cmath>

using namespace engine;

namespace {

// 1/64 s frames: one second is 64 frames.
constexpr int kSecond = 64;

// Sets the world position after parenting, so the points a test lists are world coordinates
// wherever the path root stands.
Object* waypoint(Object* path, const char* name, Vector3 p)
{
    Object* o = Object::create(name, path);
    o->transform().setPosition(p);
    return o;
}

} // namespace

// Builders shared by the tests: an island with its path, and a tagged camera for the behaviours
// that follow the view.
class LevelPropsTest : public QuelFixture {
protected:
    // An island over a path of the given waypoints, built inactive and switched on as a level load does.
    VoFloatingIsland* island(std::vector<Vector3> points, float seconds, bool playAtStart = true)
    {
        Object* path = Object::create("path");
        // Waypoints become children p0, p1 and so on, in list order, which is the order the island
        // is expected to visit them.
        for (std::size_t i = 0; i < points.size(); ++i) {
            waypoint(path, ("p" + std::to_string(i)).c_str(), points[i]);
        }
        Object* o = Object::create("island");
        // The object must be inactive while the fields are filled in: activation already places
        // the island on its first waypoint, before any frame runs, and needs pathRoot by then.
        o->setActive(false);
        auto* isle = o->addComponent<VoFloatingIsland>();
        isle->pathRoot = path;
        isle->time = seconds;
        isle->playAtStart = playAtStart;
        o->setActive(true);
        return isle;
    }

    // Tag and pose are in place before the Camera component is added, so no frame sees the camera
    // at the origin.
    Camera* mainCamera(Vector3 at, Vector3 angles)
    {
        Object* o = Object::create("Main Camera");
        o->setTag("MainCamera");
        o->transform().setPosition(at);
        o->transform().setEulerAngles(angles);
        return o->addComponent<Camera>();
    }
};

TEST_F(LevelPropsTest, AnIslandVisitsItsWaypointsInTurnOneLegAtATime)
{
    const Vector3 a(0, 0, 0), b(4, 0, 0), c(4, 2, 0);
    VoFloatingIsland* isle = island({a, b, c}, 2.0f);
    EXPECT_EQ(isle->transform().position(), a) << "placed on the first waypoint at creation";

    // Each leg ends exactly on its waypoint after 2 s (the next leg begins with one frame's rest
    // there), and the legs go B, C, A, B.
    int frame = 0;
    for (Vector3 target : {b, c, a, b}) {
        const int begun = frame;
        // Waits for exact equality, so a leg that stops just short of its waypoint fails. The cap
        // of 192 frames against the expected 128 ends the loop if the island is stuck.
        while (isle->transform().position() != target && frame - begun < 3 * kSecond) {
            step();
            ++frame;
        }
        EXPECT_EQ(isle->transform().position(), target);
        EXPECT_NEAR(frame - begun, 2 * kSecond, 2) << "frames for the leg to " << target.x << "," << target.y;
    }

    // Halfway through a linear leg it is halfway there.
    step(kSecond + 1);
    // The last leg ended on B, so this one climbs from y = 0 to y = 2 in 128 frames. The extra
    // frame above covers the rest on the waypoint; 64 moving frames then give y = 1. One frame is
    // about 0.016 m, so the tolerance is some three frames.
    EXPECT_NEAR(isle->transform().position().y, 1.0f, 0.05f);
    EXPECT_TRUE(errors().empty());
}

TEST_F(LevelPropsTest, AnIslandThatMayNotTravelOrHasNoPathStaysPut)
{
    struct Case {
        const char* name;
        std::vector<Vector3> points;
        bool playAtStart;
        Vector3 stays;
    };
    // An island that does not play is still moved onto its first waypoint, while one with an empty
    // path keeps the origin it was created at.
    for (const Case& c : {Case{"not playing", {{1, 2, 3}, {5, 5, 5}}, false, {1, 2, 3}},
                          Case{"one waypoint", {{1, 2, 3}}, true, {1, 2, 3}},
                          Case{"no waypoint", {}, true, {0, 0, 0}}}) {
        VoFloatingIsland* isle = island(c.points, 1.0f, c.playAtStart);
        // Three times the leg time, enough for a wrongly started island to be caught under way or
        // on another waypoint.
        step(3 * kSecond);
        EXPECT_EQ(isle->transform().position(), c.stays) << c.name;
        destroyImmediate(&isle->object());
    }
    EXPECT_TRUE(errors().empty());
}

TEST_F(LevelPropsTest, ARockBobsBetweenItsBoundsAndTurnsAtEach)
{
    Random::seed(1);
    Object* o = Object::create("rock");
    o->transform().setLocalPosition({0, 10, 0});
    auto* rock = o->addComponent<VoFLiftAndDownRock>();
    step();
    EXPECT_EQ(rock->oriPos, Vector3(0, 10, 0));
    // Set after the first step, when the random direction has been drawn, so that the measured run
    // begins downwards whatever the seed gave.
    rock->down = true;

    float low = 10.0f, high = 10.0f;
    int turnedAt = -1;
    // At 1 m/s the bottom is reached after 3 s, the top after 9 s and the bottom again after 15 s,
    // so 20 s cover both bounds.
    for (int f = 0; f < 20 * kSecond; ++f) {
        step();
        const float y = o->transform().localPosition().y;
        low = std::min(low, y);
        high = std::max(high, y);
        // Keeps only the first frame at which the direction has flipped; -1 would mean it never
        // did.
        if (turnedAt < 0 && !rock->down) {
            turnedAt = f;
        }
    }
    const float frameStep = 1.0f / kSecond;
    EXPECT_NEAR(turnedAt, 3 * kSecond, 2) << "3 m down at 1 m/s";
    EXPECT_GE(low, 7.0f - 2 * frameStep);
    // The rock turns once it has passed a bound, not on it, so it must go slightly beyond 7 and
    // 13, but by no more than two frames' travel, 0.031 m.
    EXPECT_LT(low, 7.0f);
    EXPECT_LE(high, 13.0f + 2 * frameStep);
    EXPECT_GT(high, 13.0f);
}

TEST_F(LevelPropsTest, ARockPicksItsFirstWayFromTheSeededSource)
{
    // Two seeds that draw on both sides of one half give both directions, and one seed always the same.
    std::vector<bool> firstWays;
    // Seed 1 stands first and last, so comparing the ends of the list shows that a seed repeats
    // its result even after other seeds were used.
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 1u}) {
        Random::seed(seed);
        auto* rock = Object::create("rock")->addComponent<VoFLiftAndDownRock>();
        step();
        firstWays.push_back(rock->down);
        // Removed at once, so that a single rock is alive whenever a frame runs after seeding.
        destroyImmediate(&rock->object());
    }
    EXPECT_EQ(firstWays.front(), firstWays.back());
    EXPECT_NE(std::count(firstWays.begin(), firstWays.end(), true), 0);
    EXPECT_NE(std::count(firstWays.begin(), firstWays.end(), false), 0);
}

TEST_F(LevelPropsTest, WaterSwellsOverEightSecondsWhileTurning)
{
    Object* o = Object::create("water");
    o->addComponent<VoWaterAnimation>();
    // One frame brings the scale to its starting value of 0.1; the two 4 s spans are counted from
    // here.
    step();
    EXPECT_NEAR(o->transform().localScale().z, 0.1f, 1e-4f);
    step(4 * kSecond);
    EXPECT_NEAR(o->transform().localScale().z, 0.2f, 1e-3f) << "the top of the swell after 4 s";
    step(4 * kSecond);
    EXPECT_NEAR(o->transform().localScale().z, 0.1f, 1e-3f) << "back after 8 s";
    // 5 degrees a second for 8 s make 40. The first step adds a 513th frame and so 0.08 degrees,
    // which the tolerance takes in.
    EXPECT_NEAR(o->transform().localEulerAngles().y, 5.0f * 8.0f, 0.2f);
}

TEST_F(LevelPropsTest, AnIconFacesTheScreenAndFliesUpShrinkingWhenCollected)
{
    mainCamera({0, 5, -10}, {20, 30, 0});
    Object* pickup = Object::create("score_1");
    pickup->transform().setPosition({3, 1, 0});
    Object* o = Object::create("icon", pickup);
    o->transform().setLocalPosition({0, 1, 0});
    auto* icon = o->addComponent<VoIconFx>();
    step();
    // Compares directions, not a line to the camera: the icon lies parallel to the screen even
    // though it stands off the view axis.
    EXPECT_TRUE(math::nearlyEqual(o->transform().forward(), Camera::main()->transform().forward()));

    // RequireReceiver makes an unhandled message an error, which the check for an empty error list
    // at the end would catch.
    o->sendMessage("onPlayFx", {}, SendOptions::RequireReceiver);
    step(kSecond / 2);
    const Vector3 half = o->transform().localPosition();
    // The flight goes from local y = 1 to 3 in one second. A steady climb would be at about 2 by
    // now, so being above 2 means the first half is the faster one.
    EXPECT_GT(half.y, 2.0f);
    EXPECT_LT(half.y, 3.0f);
    EXPECT_GT(o->transform().localScale().x, 0.0f);
    // Two frames more than the second, so the flight has ended and its final values can be
    // compared exactly.
    step(kSecond / 2 + 2);
    EXPECT_EQ(o->transform().localPosition(), Vector3(0, 3, 0));
    EXPECT_EQ(o->transform().localScale(), Vector3(0, 0, 0));
    EXPECT_TRUE(errors().empty()) << "the pick-ups require a receiver of the collect message";
    EXPECT_TRUE(icon->enabled());
}

TEST_F(LevelPropsTest, ACloudShellFollowsTheMainCameraAfterItMoved)
{
    Camera* camera = mainCamera({1, 2, 3}, {0, 0, 0});
    Object* shell = Object::create("clouds");
    shell->addComponent<VoCloudPosition>();
    step();
    EXPECT_EQ(shell->transform().position(), Vector3(1, 2, 3));
    camera->transform().setPosition({-4, 8, 0});
    // A single frame after the move must suffice, and the match is exact: the shell neither lags
    // behind nor keeps an offset.
    step();
    EXPECT_EQ(shell->transform().position(), Vector3(-4, 8, 0));
}
