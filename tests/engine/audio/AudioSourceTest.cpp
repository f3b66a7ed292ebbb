/*
 * Checks sound playback in whole frames of a hand-driven clock, so expected times can be worked
 * out from clip length, pitch and frame rate. The fixture owns a world, a one-second clip and the
 * clock; a test makes a source, calls play, pause or stop on it, and steps the world to move
 * playback on. Position and playing state are then read back from the source. Time scale and
 * listener volume are set through static calls, so the tests that change them put them back.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/Mixer.h"

#include "engine/core/Object.h"
#include "engine/core/Script.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/core/World.h"

#include "../platform/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace engine;
using engine::test::LogCapture;

namespace {

// Clears its source's play-at-creation flag in its creation step, as a delayed-play script does.
class HoldsItsSound : public Script {
protected:
    // The flag has to be read after the awake steps of the object's scripts; a source that began
    // playing in its own awake would start before this clears it.
    void awake() override { getComponent<AudioSource>()->playOnAwake = false; }
};

class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest()
    {
        Log::setEcho(false);
        // 100 frames at 100 Hz: exactly one second.
        clip = AudioClip::fromSamples("second", std::vector<float>(100, 0.25f), 1, 100);
    }
    ~AudioSourceTest() override { Log::setEcho(true); }

    void step(int n = 1)
    {
        // The clock is a running sum of 1/fps and carries rounding error, so positions are mostly
        // compared within 1e-9 while frame counts must still come out exact.
        for (int i = 0; i < n; ++i) {
            now += 1.0 / fps;
            world.frame(now);
        }
    }

    AudioSource* makeSource(bool playOnAwake = false)
    {
        Object* o = Object::create("speaker");
        // Adding the component to an inactive object leaves time to set the clip and flag.
        // Activating it last lets playOnAwake act on the finished setup, so with true the source
        // is playing on return, before a frame has run.
        o->setActive(false);
        auto* s = o->addComponent<AudioSource>();
        s->clip = clip.get();
        s->playOnAwake = playOnAwake;
        o->setActive(true);
        return s;
    }

    // Frames run after play() until the source stops; -1 if it plays on past `limit`.
    int framesUntilStopped(AudioSource* s, int limit = 1000)
    {
        // The frame that ends playback is counted: a source with 45 frames left returns 45.
        for (int n = 1; n <= limit; ++n) {
            step();
            if (!s->isPlaying()) {
                return n;
            }
        }
        return -1;
    }

    // Members are destroyed in reverse order, so the clip goes before the world whose sources
    // still point at it.
    World world;
    std::unique_ptr<AudioClip> clip;
    double now = 0.0;
    int fps = 60;
};

} // namespace

REGISTER_TYPE(HoldsItsSound);

TEST_F(AudioSourceTest, PlaysForTheClipsLengthOverPitchOnTheVirtualClock)
{
    // frames is fps times the one-second length divided by pitch: 60 / 2 = 30, and 60 / 0.5 = 120.
    struct Case {
        int fps;
        float pitch;
        int frames;
    };
    for (const Case& c : {Case{60, 1.0f, 60}, Case{60, 2.0f, 30}, Case{50, 1.0f, 50}, Case{60, 0.5f, 120}}) {
        SCOPED_TRACE(std::to_string(c.fps) + " fps, pitch " + std::to_string(c.pitch));
        fps = c.fps;
        AudioSource* s = makeSource();
        s->setPitch(c.pitch);
        step();
        s->play();
        EXPECT_TRUE(s->isPlaying());
        EXPECT_EQ(s->time(), 0.0);
        // Position is in clip seconds, not elapsed ones: at pitch 2, 15 frames last 0.25 s but
        // cover 0.5 s of the clip.
        step(c.frames / 2);
        EXPECT_NEAR(s->time(), 0.5, 1e-9) << "half the frames, half the clip";
        EXPECT_EQ(framesUntilStopped(s), c.frames - c.frames / 2);
        EXPECT_EQ(s->time(), 0.0) << "a stopped source is back at the start";
    }
}

TEST_F(AudioSourceTest, LoopingGoesOnAndWraps)
{
    AudioSource* s = makeSource();
    s->loop = true;
    s->play();
    // 150 frames at 60 fps are 2.5 s, which is two full passes and half of a third.
    step(150);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.5, 1e-9);
}

TEST_F(AudioSourceTest, PlayRestartsAndStopEnds)
{
    AudioSource* s = makeSource();
    s->play();
    // Without a restart 20 frames would be left here, so the count of 60 below proves that play()
    // went back to the start.
    step(40);
    s->play();
    EXPECT_EQ(s->time(), 0.0);
    EXPECT_EQ(framesUntilStopped(s), 60) << "the whole clip again";

    s->play();
    step(10);
    s->stop();
    EXPECT_FALSE(s->isPlaying());
    step();
    EXPECT_EQ(s->time(), 0.0);
}

TEST_F(AudioSourceTest, ADelayedPlayWaitsOnUnscaledTimeAndCountsAsPlaying)
{
    AudioSource* s = makeSource();
    Time::setTimeScale(0.0f); // a paused game still hears its delayed sounds
    s->playDelayed(0.5f);
    EXPECT_TRUE(s->isPlaying());
    // The delay of 0.5 s is 30 frames. The 30th uses it up without moving the clip, and the next
    // 30 bring it to 0.5 s, all with the time scale at zero.
    step(30);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0) << "starts exactly at the end of the delay";
    step(30);
    EXPECT_NEAR(s->time(), 0.5, 1e-9);
    EXPECT_EQ(framesUntilStopped(s), 30);
    Time::setTimeScale(1.0f);

    s->playDelayed(0.0f); // no delay: at once
    step(1);
    EXPECT_NEAR(s->time(), 1.0 / 60, 1e-9);
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndTheDelay)
{
    AudioSource* s = makeSource();
    s->play();
    // 15 of the 60 frames are used, so the position holds at 0.25 s through the pause and 45
    // remain.
    step(15);
    s->pause();
    EXPECT_FALSE(s->isPlaying());
    step(100);
    EXPECT_NEAR(s->time(), 0.25, 1e-9);
    s->unPause();
    EXPECT_EQ(framesUntilStopped(s), 45);

    // A 0.25 s delay is 15 frames: 6 pass before the pause and 9 after it. The 100 paused frames
    // count for nothing, and the clip first moves on the frame after those.
    s->playDelayed(0.25f);
    step(6);
    s->pause();
    step(100);
    s->unPause();
    step(9);
    EXPECT_EQ(s->time(), 0.0) << "the delay left when paused counts on after";
    step(1);
    EXPECT_NEAR(s->time(), 1.0 / 60, 1e-9);
}

TEST_F(AudioSourceTest, PlaysWhenEnabledUnlessAScriptOnItsObjectHoldsIt)
{
    AudioSource* plain = makeSource(true);
    EXPECT_TRUE(plain->isPlaying());

    Object* o = Object::create("held");
    o->setActive(false);
    auto* held = o->addComponent<AudioSource>();
    held->clip = clip.get();
    // playOnAwake is left at its default here, and the script is added after the source, so it is
    // the script's awake that decides the outcome.
    o->addComponent<HoldsItsSound>();
    o->setActive(true);
    EXPECT_FALSE(held->isPlaying());

    plain->object().setActive(false);
    EXPECT_FALSE(plain->isPlaying()) << "disabling stops";
    // The disabled source has left the mixer, while the held one still counts although it is
    // silent.
    EXPECT_EQ(World::current().service<Mixer>().sourceCount(), 1);
}

TEST_F(AudioSourceTest, ACountsAsStoppedWhenItsClipGoes)
{
    AudioSource* s = makeSource();
    s->play();
    step(5);
    // The source keeps its pointer to the clip, and the next frame has to notice that the clip is
    // gone.
    clip.reset();
    step();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PlayingWithoutAClipOrDisabledIsLogged)
{
    LogCapture log;
    AudioSource* s = makeSource();
    s->clip = nullptr;
    s->play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(log.count(LogLevel::Warning, "no clip"), 1);
    s->clip = clip.get();
    s->setEnabled(false);
    s->playDelayed(1.0f);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(log.count(LogLevel::Warning, "disabled"), 1);
}

TEST_F(AudioSourceTest, AClipAtAPointPlaysOnceAndItsObjectGoes)
{
    AudioSource* s = AudioSource::playClipAtPoint(clip.get(), Vector3(1, 2, 3), 0.5f);
    ASSERT_NE(s, nullptr);
    // The object destroys itself, so the Ref is what can still be asked afterwards; the raw source
    // pointer must not be used once the clip has ended.
    Ref<Object> object = &s->object();
    EXPECT_EQ(object->transform().position(), Vector3(1, 2, 3));
    EXPECT_EQ(s->spatialBlend(), 1.0f);
    EXPECT_EQ(s->volume(), 0.5f);
    EXPECT_TRUE(s->isPlaying());
    step(59);
    EXPECT_TRUE(object);
    step();
    EXPECT_FALSE(object) << "destroyed at the end of the frame its clip ended";
}

TEST_F(AudioSourceTest, VolumesAreLimitedToZeroToOneAndNanIsRefused)
{
    struct Case {
        float set;
        float read;
        int errors;
    };
    AudioSource* s = makeSource();
    AudioListener::setVolume(0.3f);
    s->setVolume(0.3f);
    // Order matters: the NaN case expects 0.7, the value left by the case before it, since a
    // refused value changes nothing.
    for (const Case& c : {Case{0.5f, 0.5f, 0}, Case{2.0f, 1.0f, 0}, Case{-1.0f, 0.0f, 0}, Case{0.7f, 0.7f, 0},
                          Case{NAN, 0.7f, 1}}) {
        LogCapture log;
        AudioListener::setVolume(c.set);
        s->setVolume(c.set);
        EXPECT_EQ(AudioListener::volume(), c.read) << c.set;
        EXPECT_EQ(s->volume(), c.read) << c.set;
        // The listener and the source each log the refusal, hence two errors for one NaN. The
        // capture is new in each round, so counts don't add up across cases.
        EXPECT_EQ(log.count(LogLevel::Error, "NaN"), 2 * c.errors) << c.set;
    }
    AudioListener::setVolume(1.0f);
}

TEST_F(AudioSourceTest, FieldsAndPropertiesAreRegisteredByName)
{
    const TypeInfo* type = TypeRegistry::find("engine.AudioSource");
    ASSERT_NE(type, nullptr);
    for (const char* name : {"clip", "volume", "pitch", "loop", "playOnAwake", "spatialBlend", "minDistance",
                             "maxDistance", "isPlaying", "time"}) {
        EXPECT_NE(type->field(name), nullptr) << name;
    }
    AudioSource* s = makeSource();
    // Reads through the registry what a new source holds, so this also fixes the default volume at
    // 1.
    EXPECT_EQ(type->field("volume")->get(s), nlohmann::json(1.0));
    EXPECT_NE(TypeRegistry::find("engine.AudioListener"), nullptr);
    EXPECT_NE(TypeRegistry::find("engine.AudioClip"), nullptr);
}
