/*
 * Exercises loose physics props in a running level: how they receive their behaviour, when they
 * are put back or shown late, and what a hard hit does. The constructor boots the game and loads
 * the level, then each test fetches a prop by name and waits on frames or conditions. Props share
 * one static spark effect, so the spark test reads particles from that and not from a prop. The
 * distances rest on the level's floor being at height 2.5.
 */
#include "game/GameFixture.h"

#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"
#include "game/level/VoRBBehaviour.h"

using namespace engine;

namespace {

// Props under "rbs", off the spawn's way: a kinematic one, one dropped from high up onto the floor,
// one that falls off the world, one that shows late and is dropped again at intervals, and a heavy
// crate above the spawn.
const char* const kProps = R"(
    {"name": "rigidbodyHitFx", "components": [{"type": "ParticleSystem", "fields": {"playOnAwake": false, "loop": false}}]},
    {"name": "rbs", "children": [
        {"name": "lift", "layer": "sceneObject", "position": [5, 3, 5], "components": ["BoxCollider", {"type": "RigidBody", "fields": {"isKinematic": true}}]},
        {"name": "dropped", "layer": "sceneObject", "position": [5, 6, -5], "components": [{"type": "SphereCollider", "fields": {"radius": 0.25}}, "RigidBody"]},
        {"name": "laid", "layer": "sceneObject", "position": [-5, 2.76, -5], "components": [{"type": "SphereCollider", "fields": {"radius": 0.25}}, "RigidBody"]},
        {"name": "lost", "layer": "sceneObject", "position": [40, 3, 0], "components": ["BoxCollider", "RigidBody"]},
        {"name": "late", "layer": "sceneObject", "position": [-5, 4, 5], "components": ["BoxCollider", "RigidBody", {"type": "VoRBBehaviour", "fields": {"delayTime": 3, "resetTime": 10}}]},
        {"name": "crate", "layer": "sceneObject", "position": [0, 40, 0], "components": [{"type": "BoxCollider", "fields": {"size": [0.8, 0.8, 0.8]}}, {"type": "RigidBody", "fields": {"mass": 300}}]}
    ]})";

} // namespace

// Waits only for the level to be in, not for the climber to land, so the props have barely begun
// to move when a test body starts.
class VoRBBehaviourTest : public GameFixture {
protected:
    VoRBBehaviourTest()
    {
        boot({level(false, true, kProps), level(false)});
        app->sceneBeginIndex = 1;
        playLevel(1);
        runUntil([&] { return levelIn(); });
    }
    // Gives null both for an unknown name and for an object that carries no VoRBBehaviour.
    VoRBBehaviour* prop(const char* name) const
    {
        Object* o = inLevel(std::string("rbs/") + name);
        return o ? o->getComponent<VoRBBehaviour>() : nullptr;
    }
};

TEST_F(VoRBBehaviourTest, EveryLooseBodyUnderRbsBecomesAPropWithItsResetPose)
{
    EXPECT_EQ(prop("lift"), nullptr) << "kinematic";
    for (const char* name : {"dropped", "laid", "lost", "crate"}) {
        ASSERT_NE(prop(name), nullptr) << name;
        // These four have no behaviour in the scene text; it was added on loading, with -1 as the
        // delay.
        EXPECT_EQ(prop(name)->delayTime, -1.0f);
    }
    EXPECT_EQ(prop("lost")->resetPosition, Vector3(40, 5, 0)) << "2 m above where it was placed";
    EXPECT_EQ(prop("late")->delayTime, 3.0f) << "a placed prop keeps its values";
    // The static effect is taken from the level's own rigidbodyHitFx object.
    EXPECT_EQ(VoRBBehaviour::rbHitFx.get(), inLevel("rigidbodyHitFx")->getComponent<ParticleSystem>());
}

TEST_F(VoRBBehaviourTest, APropThatFellOutOfTheWorldIsPutBackStill)
{
    VoRBBehaviour* lost = prop("lost");
    // Waits until the box is far below the floor, so that the next wait can only be ended by the
    // reset.
    ASSERT_TRUE(runUntil([&] { return lost->transform().position().y < -45.0f; }, 6.0));
    ASSERT_TRUE(runUntil([&] { return lost->transform().position().y > 0.0f; }, 1.0))
        << "one pass over the props, a frame each";
    EXPECT_NEAR(lost->transform().position().y, 5.0f, 0.1f);
    // A fall of some 48 m leaves a body moving at many metres a second, so a speed this low shows
    // that the reset cleared the velocity as well as the position.
    EXPECT_LT(std::abs(lost->rb->velocity().y), 0.5f);
}

TEST_F(VoRBBehaviourTest, ALatePropShowsAfterItsDelayThenDropsAgainAtItsInterval)
{
    // Held by reference from the start, because the object is switched off during its delay.
    Ref<Object> late = inLevel("rbs/late");
    step(2);
    EXPECT_FALSE(late->activeSelf());
    step(3 * kSecond);
    ASSERT_TRUE(late->activeSelf()) << "shown after 3 s";
    // It has just been released, so it is still at its placed height: the first showing does not
    // use the raised reset position.
    EXPECT_NEAR(late->transform().position().y, 4.0f, 0.05f) << "where it was placed";
    step(5 * kSecond);
    // The box is 1 m high, so its centre rests half a metre over the floor at 2.5.
    EXPECT_NEAR(late->transform().position().y, 3.0f, 0.05f) << "resting on the floor";
    // Five of the ten seconds have passed since it was shown, so six more are enough. Resting at
    // 3, it can only get above 5.5 by being reset.
    ASSERT_TRUE(runUntil([&] { return late->transform().position().y > 5.5f; }, 6.0)) << "dropped again after 10 s";
    EXPECT_NEAR(late->transform().position().y, 6.0f, 0.05f) << "from 2 m above where it was placed";
}

TEST_F(VoRBBehaviourTest, OnlyAHardHitSparks)
{
    ParticleSystem* fx = VoRBBehaviour::rbHitFx.get();
    ASSERT_NE(fx, nullptr);
    // The laid ball touches the floor at once, gently; the dropped one lands after about 1 s.
    step(kSecond / 2);
    // Checked after half a second, while the dropped ball is still in the air, so any particle
    // would come from the laid one.
    EXPECT_EQ(fx->particleCount(), 0) << "a prop laid on the floor does not spark";
    ASSERT_TRUE(runUntil([&] { return fx->particleCount() > 0; }, 2.0));
    EXPECT_EQ(fx->particleCount(), 2);
    // Both balls share z = -5, but the dropped one is at x = 5 and the laid one at x = -5, so this
    // also tells which of them sparked.
    EXPECT_NEAR(fx->transform().position().x, 5.0f, 0.3f) << "at the contact";
    EXPECT_NEAR(fx->transform().position().y, 2.5f, 0.3f);
}

TEST_F(VoRBBehaviourTest, AHeavyCrateFallingOnTheClimberKnocksItOver)
{
    ASSERT_TRUE(runUntil([&] { return app->mainActor->curStateName() == "idle"; }, 8.0)) << "the climber has landed";
    // The crate from 4 m above the standing climber's head.
    VoRBBehaviour* crate = prop("crate");
    // The crate started at height 40 over the spawn and has been falling meanwhile, so it is
    // placed anew relative to wherever the climber landed.
    crate->transform().setPosition(app->mainActor->transform().position() + Vector3(0, 6, 0));
    // Both velocities are cleared so that the blow comes from this 6 m drop alone, not from speed
    // gathered earlier.
    crate->rb->setVelocity(Vector3(0.0f));
    crate->rb->setAngularVelocity(Vector3(0.0f));
    ASSERT_TRUE(runUntil([&] { return app->mainActor->curStateName() == "fall"; }, 6.0)) << "the crate struck it";
    EXPECT_TRUE(gameErrors().empty());
}

TEST_F(VoRBBehaviourTest, AResetWithoutABodyIsReportedAndTheRestOfTheResetDone)
{
    Object* o = Object::create("bare", inLevel("rbs"));
    o->transform().setPosition({1, 2, 3});
    auto* bare = o->addComponent<VoRBBehaviour>();
    // Moved away after the component was added, with no frame in between: the reset pose must have
    // been recorded on adding, from (1, 2, 3).
    o->transform().setPosition({9, 9, 9});
    bare->reset();
    // The missing body does not cut the reset short: the object returns to 2 m above (1, 2, 3),
    // and the log names it.
    EXPECT_EQ(o->transform().position(), Vector3(1, 4, 3));
    EXPECT_TRUE(logged("rb == null  rb=bare (VoRBBehaviour)"));
}
