/*
 * Runs particle effects frame by frame and checks when the helper routines end, stop or destroy
 * them. makeFx builds an effect with known times, a routine is started on host, and framesUntil
 * steps the fixture while counting frames. A frame lasts 1/64 s, so the expected counts follow
 * from the durations: 0.25 s is 16 frames and a particle's 1/8 s is 8. Upper bounds leave a few
 * frames of slack for the routine to notice that an effect has died.
 */
#include "QuelFixture.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/helpers/AutoDestroyParticleSystem.h"
#include "foundation/helpers/EntityEx.h"
#include "foundation/helpers/ParticleSystemEx.h"

#include <memory>

using namespace engine;
using Quel::ParticleSystemEx;

namespace {
class Host : public Script {};
} // namespace

class ParticleSystemExTest : public QuelFixture {
protected:
    ParticleSystemExTest() { clip = AudioClip::fromSamples("hit", std::vector<float>(1000, 0.0f), 1, 100); }

    // An effect of `duration` seconds emitting one particle a frame, each living 1/8 s.
    ParticleSystem* makeFx(const char* name, bool loop, float duration, bool withSound = false,
                           Object* parent = nullptr)
    {
        Object* o = Object::create(name, parent);
        // The object stays inactive until it is fully set up, so that playOnAwake and the timings
        // are already in place when it is activated.
        o->setActive(false);
        auto* fx = o->addComponent<ParticleSystem>();
        fx->loop = loop;
        fx->duration = duration;
        fx->playOnAwake = false;
        fx->startLifetime = 0.125f;
        fx->rateOverTime = 64.0f;
        if (withSound) {
            auto* audio = o->addComponent<AudioSource>();
            audio->clip = clip.get();
            audio->playOnAwake = false;
        }
        o->setActive(true);
        return fx;
    }
    // Frames until `done` holds, at most 2000.
    template <class F>
    int framesUntil(F done)
    {
        // The cap keeps a condition that never comes true from hanging the run. The result is then
        // 2000, which breaks the caller's upper bound or exact count.
        int n = 0;
        while (!done() && n < 2000) {
            step();
            ++n;
        }
        return n;
    }

    // The fixture owns the clip and the audio sources are handed its plain pointer, so the clip
    // has to last as long as the test uses them.
    std::unique_ptr<AudioClip> clip;
    Host* host = Object::create("host")->addComponent<Host>();
};

TEST_F(ParticleSystemExTest, PlayAndWaitEndsWhenTheEffectHasDied)
{
    ParticleSystem* fx = makeFx("fx", false, 0.25f, true);
    RoutineHandle h = host->startRoutine(ParticleSystemEx::playAndWaitStopFx(fx));
    // No frame has been stepped yet: startRoutine runs the routine up to its first wait at once,
    // so effect and sound are already playing.
    EXPECT_TRUE(fx->isPlaying());
    EXPECT_TRUE(fx->getComponent<AudioSource>()->isPlaying());
    const int frames = framesUntil([&] { return !h.isRunning(); });
    EXPECT_FALSE(fx->isAlive());
    // 16 frames of emission, then the last particle's 1/8 s, then the look that finds it gone.
    EXPECT_GE(frames, 16 + 8);
    EXPECT_LE(frames, 16 + 8 + 2);

    ParticleSystem* looping = makeFx("loop", true, 1.0f);
    // A looping effect would never die by itself, so both waiting routines refuse it: they log one
    // error each and have ended by the time startRoutine returns.
    for (auto make : {&ParticleSystemEx::playAndWaitStopFx, &ParticleSystemEx::waitDeadFx}) {
        EXPECT_FALSE(host->startRoutine(make(looping)).isRunning());
    }
    EXPECT_FALSE(looping->isPlaying()) << "refused, not played";
    EXPECT_EQ(errors(), (std::vector<std::string>{"fx.main.loop == true", "fx.main.loop == true"}));
    EXPECT_EQ(logs[0].context, "loop (engine.ParticleSystem)");

    for (auto make : {&ParticleSystemEx::playAndWaitStopFx, &ParticleSystemEx::stopAndWaitFx,
                      &ParticleSystemEx::waitDeadFx}) {
        EXPECT_FALSE(host->startRoutine(make(nullptr)).isRunning());
    }
    ParticleSystemEx::playFx(nullptr);
}

TEST_F(ParticleSystemExTest, StopAndWaitFadesTheSoundThenWaitsForTheLastParticle)
{
    ParticleSystem* fx = makeFx("fx", true, 1.0f, true);
    ParticleSystemEx::playFx(fx);
    auto* audio = fx->getComponent<AudioSource>();
    EXPECT_TRUE(audio->isPlaying());
    step(10);
    RoutineHandle h = host->startRoutine(ParticleSystemEx::stopAndWaitFx(fx));
    EXPECT_FALSE(fx->isPlaying());
    const int frames = framesUntil([&] { return !h.isRunning(); });
    // 0.5 s is 32 frames and the routine ends on the one after. The particles need just 8 frames,
    // so the fade decides the length.
    EXPECT_EQ(frames, 33) << "the 0.5 s fade outlasts the particles";
    EXPECT_FALSE(audio->isPlaying());
    EXPECT_FALSE(ParticleSystemEx::psAlive(host));
}

TEST_F(ParticleSystemExTest, StopAndDestroyOnTheHostEndsLoopsAndDestroysOnceAllHaveDied)
{
    ParticleSystem* fx = makeFx("fx", true, 0.25f);
    ParticleSystem* child = makeFx("child", true, 0.5f, false, &fx->object());
    ParticleSystemEx::psPlay(fx);
    EXPECT_TRUE(child->isPlaying()) << "children follow";
    step(4);
    // The reference turns false once the object is destroyed, which lets the loop below end
    // without touching a dead object.
    Ref<Object> ref(&fx->object());
    destroy(host); // the caller may go: the routine runs on the routine host
    ParticleSystemEx::stopAndDestroyParticleSystem(fx);
    EXPECT_FALSE(fx->loop);
    EXPECT_FALSE(child->loop);
    // Renamed, deactivated and detached in the frame the routine finds them all dead; gone at its end.
    std::string lastName;
    int frames = 0;
    int deadAt = -1;
    while (ref && frames < 2000) {
        // Tested before the step, so deadAt is the count of frames after which no particle in the
        // effect or its child was left. The destruction is then measured from there.
        if (deadAt < 0 && !ParticleSystemEx::psAlive(fx)) {
            deadAt = frames;
        }
        lastName = ref->name();
        step();
        ++frames;
    }
    EXPECT_GE(deadAt, 0);
    EXPECT_LE(frames - deadAt, 4) << "found dead at the next look";
    EXPECT_EQ(frames % 4, 0) << "looked at every fourth frame";
    // The child had already played 4 frames when it was told to stop looping, so 28 of its
    // 32-frame cycle are left.
    EXPECT_GE(frames, 28) << "the child's cycle ends at 0.5 s, its last particle 1/8 s later";
    EXPECT_EQ(lastName, "fx");
}

TEST_F(ParticleSystemExTest, AutoDestroyStopsAfterTheEffectsDurationThenDestroys)
{
    Object* o = Object::create("burst");
    o->setActive(false);
    auto* fx = o->addComponent<ParticleSystem>();
    fx->duration = 2.0f;
    fx->startLifetime = 0.125f;
    fx->rateOverTime = 64.0f;
    auto* auto_ = o->addComponent<Quel::AutoDestroyParticleSystem>();
    o->setActive(true);
    // The script took its stop time from the effect's duration, so duration has to be set before
    // the object is activated.
    EXPECT_EQ(auto_->stopTime, 2.0f);
    Ref<Object> ref(o);
    // 128 frames of 1/64 s are exactly 2 s. The effect still plays at that point and stops on the
    // next frame.
    step(128);
    EXPECT_TRUE(fx->isPlaying()) << "a looping effect plays on until stopped";
    step();
    EXPECT_FALSE(fx->isPlaying()) << "stopped once 2 s have passed";
    const int frames = framesUntil([&] { return !ref; });
    // The last particle needs 8 frames to die. The other 5 are slack for finding that out and
    // destroying the object.
    EXPECT_GE(frames, 8);
    EXPECT_LE(frames, 8 + 5);
}
