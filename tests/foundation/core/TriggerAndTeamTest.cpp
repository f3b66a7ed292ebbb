/*
 * Drives trigger zones, the team alliance tables and the collision sound of rigid bodies through a
 * simulated world, with step() moving time on. Objects are mostly built inactive, given their
 * components and settings, and only then activated, because the components under test do their
 * set-up on activation. The results are then read from collider flags, layers, static ally queries
 * and the list of logged errors. Timed checks count steps, 64 of them to a second, so a change of
 * frame length would shift the moments at which they look.
 */
#include "QuelFixture.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/core/QuelConfig.h"
#include "foundation/core/RigidbodyAudio.h"
#include "foundation/core/TeamInfo.h"
#include "foundation/core/TriggerBehaviour.h"

#include <cmath>
#include <memory>

using namespace engine;
using namespace Quel;

class TriggerTest : public QuelFixture {
protected:
    // One test blanks a layer name, and that table is static, so it is put back here for whichever
    // test runs next.
    ~TriggerTest() override { Layers::resetToDefaults(); }

    // Hands back a zone that is already active. The collider is added before the zone component
    // and activation comes last, so the component finds the collider when it looks for it. Without
    // the collider the same path ends in a logged error.
    template <class T = TriggerBehaviour>
    T* makeZone(bool withCollider = true)
    {
        Object* o = Object::create("zone");
        o->setActive(false);
        if (withCollider) {
            o->addComponent<BoxCollider>();
        }
        auto* t = o->addComponent<T>();
        o->setActive(true);
        return t;
    }
};

TEST_F(TriggerTest, AZoneTakesTheTriggerLayerWhenThereIsOne)
{
    struct Case {
        const char* name;
        bool config;
        bool triggerLayerExists;
        int layer;
    };
    // Layer 13 is expected only when both the configuration and the layer name exist. If either is
    // missing the zone stays on layer 0, but its collider is still made a trigger.
    for (Case c : {Case{"configured", true, true, 13}, Case{"no configuration yet", false, true, 0},
                   Case{"no trigger layer", true, false, 0}}) {
        Layers::resetToDefaults();
        if (!c.triggerLayerExists) {
            Layers::setName(13, "");
        }
        Object* config = c.config ? Object::create("config") : nullptr;
        if (config) {
            config->addComponent<QuelConfig>();
        }
        TriggerBehaviour* zone = makeZone();
        EXPECT_EQ(zone->object().layer(), c.layer) << c.name;
        EXPECT_TRUE(zone->trigger->isTrigger);
        // Both objects go before the next turn. A configuration left over from the first case
        // would make the "no configuration yet" case find one.
        destroyImmediate(&zone->object());
        if (config) {
            destroyImmediate(config);
        }
    }
}

TEST_F(TriggerTest, AZoneWithoutColliderIsLoggedAndSkipped)
{
    TriggerBehaviour* zone = makeZone(false);
    EXPECT_FALSE(zone->trigger);
    EXPECT_EQ(errors(), std::vector<std::string>{"trigger == null"});
    // reset() has to switch the object back on even though this zone never got a collider to work
    // with.
    zone->object().setActive(false);
    zone->reset();
    EXPECT_TRUE(zone->object().activeSelf());
}

TEST_F(TriggerTest, TheTimedCycle)
{
    auto* zone = makeZone<TriggerBehaviour2>();
    ASSERT_TRUE(zone->trigger);
    // Times (seconds after the start step) at which the collider changes.
    std::vector<double> changes;
    // Sampled before the start step, so a change made during that step would show up as the first
    // entry in the list.
    bool live = zone->trigger->enabled();
    step(); // the start step
    const double started = Time::time();
    for (int i = 0; i < 64 * 4; ++i) {
        step();
        if (zone->trigger->enabled() != live) {
            live = zone->trigger->enabled();
            changes.push_back(Time::time() - started);
        }
    }
    // The collider goes off at 1.0, on at 2.0, off at 2.2 and on at 3.2. The fifth time, 4.2, lies
    // beyond the 256 steps, about 4 s, that the loop runs, so only four entries are compared.
    const std::vector<double> expected{1.0, 2.0, 2.2, 3.2, 4.2};
    ASSERT_GE(changes.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(changes[i], expected[i], kFrame) << "change " << i;
    }
    // Changes alternate, so from an enabled start an odd number of them must leave the collider
    // off.
    EXPECT_FALSE(changes.size() % 2 == 1 && live) << "off, on, off, on: ends where it should";
}

TEST_F(TriggerTest, NoCycleWithoutAnOffTimeAndNoColliderLeftOff)
{
    Object* o = Object::create("zone");
    o->setActive(false);
    o->addComponent<BoxCollider>();
    auto* zone = o->addComponent<TriggerBehaviour2>();
    // Must be set before activation, as the cycle is decided from then on. At the end of the 3 s
    // below, a running cycle would be in its off phase from 2.2 to 3.2, so the single check is
    // enough to show that none ran.
    zone->invokeTime = 0.0f;
    o->setActive(true);
    step(64 * 3);
    EXPECT_TRUE(zone->trigger->enabled());
    EXPECT_TRUE(zone->trigger->isTrigger);

    // Switched off while the cycle had its collider off: the collider is not left off for ever.
    auto* cycling = makeZone<TriggerBehaviour2>();
    // 72 steps are about 1.1 s, shortly after the collider goes off at 1.0 and well before it
    // returns at 2.0.
    step(64 + 8);
    ASSERT_FALSE(cycling->trigger->enabled());
    cycling->object().setActive(false);
    cycling->object().setActive(true);
    EXPECT_TRUE(cycling->trigger->enabled());
    // A restarted cycle would have the collider off again after these 3 s, between 2.2 and 3.2.
    step(64 * 3);
    EXPECT_TRUE(cycling->trigger->enabled()) << "the cycle does not restart";
}

TEST_F(TriggerTest, TheWarningEffectPlaysToItsEndBeforeTheZoneComesBack)
{
    Object* o = Object::create("zone");
    o->setActive(false);
    o->addComponent<BoxCollider>();
    auto* zone = o->addComponent<TriggerBehaviour2>();
    Object* warn = Object::create("warn", o);
    auto* fx = warn->addComponent<ParticleSystem>();
    fx->loop = false;
    // The effect must not start by itself, so that its playing time counts from the moment the
    // zone starts it.
    fx->playOnAwake = false;
    fx->duration = 0.5f;
    fx->startLifetime = 0.25f;
    zone->invokeFx = fx;
    o->setActive(true);
    step(); // start
    const double started = Time::time();
    double back = -1.0;
    for (int i = 0; i < 64 * 4 && back < 0; ++i) {
        step();
        // The collider is also on during the first second. Looking only after 1.5 s skips that
        // phase and catches the return. If it never returns, back stays at -1 and the lower bound
        // below fails.
        if (Time::time() - started > 1.5 && zone->trigger->enabled()) {
            back = Time::time() - started;
        }
    }
    EXPECT_GT(back, 2.0 + 0.5) << "after the 1 s off phase and the effect's own life";
    // The upper bound adds the 0.25 s a last particle may live after the 0.5 s of emission, and
    // 0.1 s of slack: 2.85 s in all.
    EXPECT_LT(back, 2.0 + 0.5 + 0.25 + 0.1);
}

using TeamTest = QuelFixture;

TEST_F(TeamTest, AlliancesBothWaysAndDirected)
{
    EXPECT_TRUE(TeamInfo::isAlly(TeamInfo::TeamB, TeamInfo::TeamB)) << "no table: a team is its own ally";
    EXPECT_FALSE(TeamInfo::isAlly(TeamInfo::TeamA, TeamInfo::TeamC));
    // Unlike TeamInfo, the directed table does not make a team its own ally.
    EXPECT_FALSE(TeamInfo2::isAlly(TeamInfo2::TeamA, TeamInfo2::TeamA));

    Object* o = Object::create("teams");
    o->setActive(false);
    o->addComponent<TeamInfo>()->allyInfos = {{TeamInfo::TeamA, TeamInfo::TeamC}};
    o->addComponent<TeamInfo2>()->allyInfos = {{TeamInfo2::TeamA, TeamInfo2::TeamC}};
    o->setActive(true);
    // One pair becomes one mask with a bit for each team: TeamA is bit 0 and TeamC is bit 2, so 1
    // | 4 = 5. The mask has no order, which is why the alliance holds both ways.
    EXPECT_EQ(TeamInfo::singleton()->allyMasks, std::vector<int>{5});
    // The directed entry keeps the asking team in the upper 16 bits and the target in the lower
    // ones. TeamC asking about TeamA would be (2 << 16) | 0, which is not in the list.
    EXPECT_EQ(TeamInfo2::singleton()->allyMasks, std::vector<int>{(0 << 16) | 2});

    struct Case {
        TeamInfo::ID l, r;
        bool ally;
    };
    for (Case c :
         {Case{TeamInfo::TeamC, TeamInfo::TeamA, true}, Case{TeamInfo::TeamA, TeamInfo::TeamC, true},
          Case{TeamInfo::TeamA, TeamInfo::TeamB, false}, Case{TeamInfo::TeamB, TeamInfo::TeamB, true}}) {
        EXPECT_EQ(TeamInfo::isAlly(c.l, c.r), c.ally) << c.l << " " << c.r;
    }
    struct Case2 {
        TeamInfo2::ID self, target;
        bool ally;
    };
    for (Case2 c :
         {Case2{TeamInfo2::TeamA, TeamInfo2::TeamC, true}, Case2{TeamInfo2::TeamC, TeamInfo2::TeamA, false},
          Case2{TeamInfo2::TeamB, TeamInfo2::TeamB, false}}) {
        EXPECT_EQ(TeamInfo2::isAlly(c.self, c.target), c.ally) << int(c.self) << " " << int(c.target);
    }

    // A second table goes without a word; a second directed table is reported as any singleton.
    Object* again = Object::create("again");
    again->addComponent<TeamInfo>();
    again->addComponent<TeamInfo2>();
    // The surplus components are gone after a step. The single error in the whole test comes from
    // the directed table.
    step();
    EXPECT_EQ(again->componentCount(), 0u);
    EXPECT_EQ(errors().size(), 1u);
}

class RigidbodyAudioTest : public QuelFixture {
protected:
    RigidbodyAudioTest()
    {
        clip = AudioClip::fromSamples("knock", std::vector<float>(100, 0.0f), 1, 100);
        Object* ground = Object::create("ground");
        ground->addComponent<BoxCollider>()->size = Vector3(10.0f, 1.0f, 10.0f);
        // Centred at -0.5 with a height of 1, the box has its top face at y = 0.
        ground->transform().setPosition(Vector3(0.0f, -0.5f, 0.0f));
    }
    // A ball falling on the ground at a steady speed; whether its sound played when it landed.
    bool landsAt(float speed, bool withSound = true)
    {
        Object* ball = Object::create("ball");
        ball->setActive(false);
        ball->transform().setPosition(Vector3(0.0f, 2.0f, 0.0f)); // 1.5 m above the ground
        ball->addComponent<SphereCollider>()->radius = 0.5f;
        auto* body = ball->addComponent<RigidBody>();
        body->setUseGravity(false);
        AudioSource* audio = withSound ? ball->addComponent<AudioSource>() : nullptr;
        if (audio) {
            audio->clip = clip.get();
        }
        ball->addComponent<RigidbodyAudio>();
        ball->setActive(true);
        // A source that played on activation would make isPlaying() true without any hit.
        EXPECT_TRUE(!audio || !audio->playOnAwake);
        body->setVelocity(Vector3(0.0f, -speed, 0.0f));
        // 80 steps are 1.25 s. At 1.5 m/s the ball lands after 1 s and at 3 m/s after 0.5 s, so
        // both speeds reach the ground, and the clip must still be playing up to 0.75 s after the
        // hit.
        step(80);
        const bool played = audio && audio->isPlaying();
        destroyImmediate(ball);
        return played;
    }
    // Owned by the fixture, while the sources hold a bare pointer. landsAt() destroys its ball
    // before returning, so no source is left with that pointer when the clip goes.
    std::unique_ptr<AudioClip> clip;
};

TEST_F(RigidbodyAudioTest, PlaysOnlyForAHardEnoughHit)
{
    EXPECT_FALSE(landsAt(1.5f));
    EXPECT_TRUE(landsAt(3.0f));
    EXPECT_TRUE(errors().empty());
    // The same hard hit without a source plays nothing and logs one error instead of failing.
    EXPECT_FALSE(landsAt(3.0f, false));
    EXPECT_EQ(errors(), std::vector<std::string>{"audio == null"});
}
