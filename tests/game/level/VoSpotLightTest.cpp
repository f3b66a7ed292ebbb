/*
 * Boots a game with two levels and checks how VoSpotLight's key light takes on the colour,
 * intensity and rotation of a target light. The targets come from kLit: the level's "Directional
 * Light" at the start, then the light under whichever trigger zone the main actor is put into. A
 * test starts a level with startIn, enters zones with climberInto, steps past the length of a
 * blend and compares the result with expectLook.
 */
#include "game/GameFixture.h"

#include "engine/core/MathQuaternion.h"
#include "engine/render/Light.h"
#include "game/level/VoSpotLight.h"

using namespace engine;

namespace {

// Both zones name their child "light", so it has to be reached by a path such as "zoneA/light".
// The three looks differ in colour, intensity and rotation, so a blend to the wrong target cannot
// pass expectLook.
const char* const kLit = R"(
    {"name": "Directional Light", "rotation": [50, 30, 0], "components": [{"type": "Light", "fields": {"color": [1, 0.5, 0.2, 1], "intensity": 2}}]},
    {"name": "zoneA", "position": [8, 3, 0], "components": [{"type": "BoxCollider", "fields": {"size": [2, 3, 2]}}, "VoLightDirectionTrigger"],
     "children": [{"name": "light", "rotation": [80, 0, 0], "components": [{"type": "Light", "fields": {"color": [0, 0, 1, 1], "intensity": 0.5}}]}]},
    {"name": "zoneB", "position": [-8, 3, 0], "components": [{"type": "BoxCollider", "fields": {"size": [2, 3, 2]}}, "VoLightDirectionTrigger"],
     "children": [{"name": "light", "rotation": [20, 90, 0], "components": [{"type": "Light", "fields": {"color": [0, 1, 0, 1], "intensity": 3}}]}]})";

} // namespace

// Level 1 has a sun and two light zones, level 2 neither.
class VoSpotLightTest : public GameFixture {
protected:
    VoSpotLightTest()
    {
        boot({level(false, true, kLit), level(false)});
        // Fetched once after boot and used across level changes, so the tests rely on this object
        // outliving the levels.
        spot = VoSpotLight::singleton();
    }
    void startIn(int index)
    {
        playLevel(index);
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_TRUE(runUntil([&] { return levelIn() && !app->inTransition(); }));
        step(2);
    }
    void expectLook(const Color& color, float intensity, const Quaternion& rotation, const char* what)
    {
        Light* key = spot->keyLight();
        EXPECT_NEAR(key->color.r, color.r, 1e-3f) << what;
        EXPECT_NEAR(key->color.g, color.g, 1e-3f) << what;
        EXPECT_NEAR(key->color.b, color.b, 1e-3f) << what;
        EXPECT_NEAR(key->intensity, intensity, 1e-3f) << what;
        // The rotation is read from the first child of the spot light's object, so that child has
        // to stay first.
        EXPECT_LT(math::angle(spot->object().child(0)->transform().rotation(), rotation), 0.1f) << what;
    }
    Light* zoneLight(const char* zone) { return inLevel(std::string(zone) + "/light")->getComponent<Light>(); }
    void climberInto(const char* zone)
    {
        // The zone's centre is at y 3 and its box is 3 high, spanning 1.5 to 4.5, so one unit down
        // puts the actor at y 2, still inside.
        app->mainActor->teleport(inLevel(zone)->transform().position() + Vector3(0, -1, 0));
        step(3);
    }

    VoSpotLight* spot = nullptr;
};

TEST_F(VoSpotLightTest, ALevelStartBlendsTheKeyLightToItsSunOverEightSeconds)
{
    startIn(1);
    Object* sun = inLevel("Directional Light");
    EXPECT_FALSE(sun->activeSelf()) << "the level's sun only shows the way";
    step(4 * kSecond);
    // Half way through, the intensity must be short of the target 2, which a jump straight to the
    // sun's look would fail.
    EXPECT_GT(spot->keyLight()->intensity, 1.5f);
    EXPECT_LT(spot->keyLight()->intensity, 2.0f);
    step(4 * kSecond + 2);
    expectLook({1, 0.5f, 0.2f, 1}, 2.0f, sun->transform().rotation(), "the sun's look");
    EXPECT_FALSE(zoneLight("zoneA")->object().activeSelf()) << "a zone's target light stays off";
    EXPECT_TRUE(gameErrors().empty());
}

TEST_F(VoSpotLightTest, ALevelWithoutASunKeepsTheLookOfTheLast)
{
    startIn(1);
    step(9 * kSecond);
    // The app goes in as a parameter, which the coroutine frame keeps. A capture would live in the
    // temporary lambda and be gone when the routine resumes.
    screen->startRoutine([](VoApp* a) -> Routine {
        co_await a->unloadSceneE(false);
        a->curSceneIndex = 2;
        co_await a->loadSceneE(0.0f);
    }(app));
    ASSERT_TRUE(runUntil([&] { return loadedLevel() == 2 && levelIn(); }));
    step(9 * kSecond);
    EXPECT_NEAR(spot->keyLight()->intensity, 2.0f, 1e-3f);
    EXPECT_NEAR(spot->keyLight()->color.g, 0.5f, 1e-3f);
}

TEST_F(VoSpotLightTest, LightZonesTakeTheBlendOverOneAtATime)
{
    startIn(1);
    step(kSecond);
    // Entering A replaces the level's start blend, which no longer pulls toward the sun.
    climberInto("zoneA");
    // Nine seconds is also longer than the rest of the start blend, so if that one were still
    // running it would have reached the sun's look by now.
    step(9 * kSecond);
    expectLook({0, 0, 1, 1}, 0.5f, zoneLight("zoneA")->transform().rotation(), "zone A");

    // Again A: nothing; then B, then A: both blends run to their end.
    climberInto("zoneA");
    EXPECT_NEAR(spot->keyLight()->intensity, 0.5f, 1e-3f);
    climberInto("zoneB");
    step(9 * kSecond);
    expectLook({0, 1, 0, 1}, 3.0f, zoneLight("zoneB")->transform().rotation(), "zone B");
    climberInto("zoneA");
    step(9 * kSecond);
    expectLook({0, 0, 1, 1}, 0.5f, zoneLight("zoneA")->transform().rotation(), "zone A again");
    EXPECT_TRUE(gameErrors().empty());
}
