/*
 * Runs level triggers inside a booted game of two generated levels and checks what they do to the
 * score, clock, respawn point, level index and physics bodies. The constructor boots the game;
 * each test then calls startIn, which loads a level and waits for the climber to land, before
 * climberTo teleports it into a zone. A few frames after each teleport let the physics report the
 * overlap before results are read. The game object, app, carries score, time and scene index from
 * one step to the next.
 */
#include "game/GameFixture.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "game/level/HazardTriggers.h"
#include "game/level/LevelTriggers.h"
#include "game/level/VoIconFx.h"

using namespace engine;

namespace {

// Zones off to the side of the spawn, at the climber's height on the floor; the climber is put in
// them by its own teleport.
const char* const kZones = R"(
    {"name": "score_1", "position": [6, 3, 0], "components": ["BoxCollider", {"type": "VoScoreTrigger", "fields": {"icon": {"ref": "level/score_1/icon"}, "stopFx": {"ref": "level/score_1/sparkle"}}}],
     "children": [{"name": "icon", "position": [0, 1, 0], "components": ["VoIconFx"]},
                  {"name": "sparkle", "components": ["ParticleSystem"]}]},
    {"name": "score_2", "position": [6, 3, 0], "components": ["BoxCollider", {"type": "VoScoreTrigger", "fields": {"score": 7}}]},
    {"name": "time_1", "position": [-6, 3, 0], "components": ["BoxCollider", "VoTimeTrigger"]},
    {"name": "checkpoint", "position": [0, 3, 8], "components": ["BoxCollider", {"type": "VoResetSpawningPoint", "fields": {"point": {"ref": "level/checkpoint/point"}}}],
     "children": [{"name": "point", "position": [0, 1, 2]}]},
    {"name": "exit", "position": [0, 3, -8], "components": ["BoxCollider", "VoToNextScene"]})";

// The crate and the ball start 0.2 m above the centres of the blast and pad boxes, so they are
// inside from the first frame. The pad is rolled by 90 degrees about z, which lays its up axis
// along x.
const char* const kHazards = R"(
    {"name": "blast", "position": [8, 3, 8], "components": [{"type": "BoxCollider", "fields": {"size": [2, 2, 1]}}, "VoExplosionTrigger"]},
    {"name": "pad", "position": [-8, 3, 8], "rotation": [0, 0, -90], "components": [{"type": "BoxCollider", "fields": {"size": [2, 2, 2]}}, "VoForceTrigger"]},
    {"name": "crate", "layer": "sceneObject", "position": [8, 3.2, 8], "components": [{"type": "BoxCollider", "fields": {"size": [0.5, 0.5, 0.5]}}, {"type": "RigidBody", "fields": {"mass": 2}}]},
    {"name": "ball", "layer": "sceneObject", "position": [-8, 3.2, 8], "components": [{"type": "SphereCollider", "fields": {"radius": 0.25}}, {"type": "RigidBody", "fields": {"mass": 1}}]})";

} // namespace

// Level 1 holds the zones, level 2 the hazards; the loop is 1 to 2.
class LevelTriggersTest : public GameFixture {
protected:
    // The begin and end indices are set before any level is played, since they decide which level
    // follows the exit.
    LevelTriggersTest()
    {
        boot({level(false, true, kZones), level(false, true, kHazards)});
        app->sceneBeginIndex = 1;
        app->sceneEndIndex = 2;
    }

    // Returns void because the ASSERT macros leave the function with a plain return.
    void startIn(int index)
    {
        playLevel(index);
        ASSERT_TRUE(runUntil([&] { return app->gaming() && levelIn() && !app->inTransition(); }));
        // The drop from 20 m and the landing.
        ASSERT_TRUE(runUntil([&] { return app->mainActor->transform().position().y < 4.0f; }, 6.0));
        // Passing below 4 m happens while still dropping; the extra second lets the climber land
        // and settle before a test moves it.
        step(kSecond);
    }
    // Half a metre under the zone's centre: a zone at height 3 puts the climber at 2.5. The path
    // is looked up in the current level, so the zone must exist there.
    void climberTo(const char* path)
    {
        app->mainActor->teleport(inLevel(path)->transform().position() + Vector3(0, -0.5f, 0));
    }
};

TEST_F(LevelTriggersTest, PickUpsGiveTheirPointsAndSecondsOnceAndVanish)
{
    startIn(1);
    // Looked up before anything is collected, so the later checks address the same objects after
    // they have been switched off.
    Ref<Object> icon = inLevel("score_1/icon");
    Ref<Object> score1 = inLevel("score_1"), time1 = inLevel("time_1");

    climberTo("score_1");
    step(3);
    // score_2 sets 7 and score_1 leaves the field at its default, which adds the other 5.
    EXPECT_EQ(app->score(), 12) << "two pick-ups in one place: both count";
    // The icon's flight lasts one second; the four frames are slack.
    step(kSecond + 4);
    EXPECT_EQ(icon->transform().localScale(), Vector3(0.0f)) << "the icon shrank to nothing";
    EXPECT_TRUE(score1->activeSelf()) << "while its sparkle dies out";
    step(kSecond);
    EXPECT_FALSE(score1->activeSelf()) << "gone once its effect is over";

    // Read right before the pick-up because the game clock runs on. The three frames stepped are
    // about 0.05 s, well inside the 0.2 tolerance.
    const float timeBefore = app->time();
    climberTo("time_1");
    step(3);
    EXPECT_NEAR(app->time(), timeBefore + 5.0f, 0.2f);
    step(kSecond + 4);
    EXPECT_FALSE(time1->activeSelf());
    // Overlaps the place of both score zones once more; the total has to stay at 12.
    climberTo("score_1"); // nothing left there
    step(5);
    EXPECT_EQ(app->score(), 12);
    EXPECT_TRUE(gameErrors().empty());
}

TEST_F(LevelTriggersTest, ACheckpointMovesWhereTheNextRespawnDrops)
{
    startIn(1);
    const Vector3 point = inLevel("checkpoint/point")->transform().position();
    climberTo("checkpoint");
    step(3);
    EXPECT_EQ(VoSceneRoot::singleton()->spawningPointT()->position(), point);
    // The climber is dropped from 20 m over the point and the bottom limit lies 10 m under it: a
    // point at height 4 gives 24 and -6.
    EXPECT_EQ(VoSceneRoot::singleton()->spawningPoint(), point + Vector3(0, 20, 0));
    EXPECT_EQ(VoSceneRoot::singleton()->respawningBottom(), point.y - 10.0f);

    // Off the floor's edge: the respawn drops the climber above the checkpoint.
    app->mainActor->teleport({40, 3, 40});
    // The climber starts at height 3 and can only fall, so a height above 20 proves the respawn.
    // Stopping there also reads x and z before it lands and moves.
    ASSERT_TRUE(runUntil([&] { return app->mainActor->transform().position().y > 20.0f; }, 5.0));
    const Vector3 at = app->mainActor->transform().position();
    EXPECT_NEAR(at.x, point.x, 0.2f);
    EXPECT_NEAR(at.z, point.z, 0.2f);
    EXPECT_TRUE(gameErrors().empty());
}

TEST_F(LevelTriggersTest, TheExitAddsTimeOnceAndMovesOnToTheNextLevel)
{
    startIn(1);
    const float before = app->time();
    climberTo("exit");
    step(3);
    EXPECT_NEAR(app->time(), before + 120.0f, 0.2f);
    // The index changes within three frames, ahead of the load itself, which is awaited further
    // down through loadedLevel().
    EXPECT_EQ(app->curSceneIndex, 2);
    // Teleports to the exit again while the change of level is under way; a second award would
    // show as 240 extra seconds.
    climberTo("exit");
    step(3);
    EXPECT_NEAR(app->time(), before + 120.0f, 0.3f) << "once only";
    ASSERT_TRUE(runUntil([&] { return loadedLevel() == 2 && levelIn() && !app->inTransition(); }));
    EXPECT_TRUE(app->gaming());
    EXPECT_TRUE(gameErrors().empty());
}

TEST_F(LevelTriggersTest, HazardsThrowPropsAndTheClimber)
{
    startIn(2);
    auto* blast = inLevel("blast")->getComponent<VoExplosionTrigger>();
    // The square root of 4 + 4 + 1 is 3, so the radius follows from the collider's size and is not
    // a field of the scene text.
    EXPECT_FLOAT_EQ(blast->explosionRadius, 3.0f) << "the diagonal of a 2 x 2 x 1 box";
    // The props lay in the zones from the start, while the cycle had them armed.
    RigidBody* crate = inLevel("crate")->getComponent<RigidBody>();
    RigidBody* ball = inLevel("ball")->getComponent<RigidBody>();
    // Merely dropping is not enough: on the floor at 2.5 the crate's centre would rest at 2.75,
    // only 0.45 from where it was placed.
    EXPECT_GT(std::abs(crate->transform().position().y - 3.2f) + std::abs(crate->transform().position().x - 8.0f), 0.5f)
        << "the blast threw the crate";
    const Vector3 up = inLevel("pad")->transform().up();
    ASSERT_GT(std::abs(up.x), 0.99f);
    // Multiplying by up.x makes the check independent of which way the pad points along x: the
    // ball must be over 1 m from its start on that side.
    EXPECT_GT((ball->transform().position().x + 8.0f) * up.x, 1.0f)
        << "the pad, turned on its side, threw the ball along its up";

    // The climber on the launch pad, once it is armed again: knocked over and thrown sideways.
    climberTo("pad");
    // The wait allows for the pad's cycle, since it may be unarmed when the climber arrives.
    ASSERT_TRUE(runUntil([&] { return app->mainActor->curStateName() == "fall"; }, 3.0));
    step(2);
    RigidBody* hips = app->mainActor->rigBody(0);
    ASSERT_NE(hips, nullptr);
    // The body is read two frames after the fall begins, while the throw still dominates; the sign
    // of up.x again picks the side.
    EXPECT_GT(hips->velocity().x * up.x, 5.0f);
    EXPECT_TRUE(gameErrors().empty());
}
