#include "QuelFixture.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Type.h"
#include "foundation/helpers/AudioDelayPlay.h"
#include "foundation/helpers/AudioSourceEx.h"
#include "foundation/helpers/AutoDestroyAudioSource.h"

#include <memory>

using namespace engine;
using Quel::AudioSourceEx;

namespace {
// Hosts the fades, as the application object hosts the music's.
class Host : public Script {};
} // namespace

class AudioHelpersTest : public QuelFixture {
protected:
    AudioHelpersTest()
    {
        // Twenty seconds of quiet at 100 Hz: long enough for every fade here.
        clip = AudioClip::fromSamples("music", std::vector<float>(2000, 0.0f), 1, 100);
        Object* o = Object::create("music");
        o->setActive(false);
        audio = o->addComponent<AudioSource>();
        audio->clip = clip.get();
        audio->playOnAwake = false;
        o->setActive(true);
        host = Object::create("host")->addComponent<Host>();
    }

    std::unique_ptr<AudioClip> clip;
    AudioSource* audio = nullptr;
    Host* host = nullptr;
};

TEST_F(AudioHelpersTest, FadeOutRunsOnRealTimeThenStopsAndRestoresTheVolume)
{
    Time::setTimeScale(0.0f); // paused: the fade goes on
    audio->setVolume(0.5f);
    audio->play();
    host->startRoutine(AudioSourceEx::fadeOut(audio, 0.5f));
    EXPECT_EQ(audio->volume(), 0.5f) << "the first frame keeps the volume";
    std::vector<float> volumes;
    for (int i = 0; i < 32; ++i) {
        step();
        volumes.push_back(audio->volume());
    }
    EXPECT_EQ(volumes[0], 0.5f * (1.0f - 1.0f / 32.0f));
    EXPECT_EQ(volumes[15], 0.25f);
    EXPECT_EQ(volumes[31], 0.0f) << "0.5 s later the last value is exactly 0";
    EXPECT_TRUE(audio->isPlaying());
    step();
    EXPECT_FALSE(audio->isPlaying());
    EXPECT_EQ(audio->volume(), 0.5f) << "the next play starts at the old volume";
    Time::setTimeScale(1.0f);
}

TEST_F(AudioHelpersTest, FadeInPlaysFromSilenceUpToTheVolumeItHad)
{
    struct Case {
        float volume;
        float afterOne;
    };
    for (Case c : {Case{0.8f, 0.8f / 32.0f}, Case{0.0f, 0.0f}}) {
        audio->stop();
        audio->setVolume(c.volume);
        host->startRoutine(AudioSourceEx::fadeIn(audio, 0.5f));
        EXPECT_TRUE(audio->isPlaying());
        EXPECT_EQ(audio->volume(), 0.0f);
        step();
        EXPECT_FLOAT_EQ(audio->volume(), c.afterOne);
        step(40);
        EXPECT_EQ(audio->volume(), c.volume);
        EXPECT_TRUE(audio->isPlaying());
    }
}

// A cloud asked for while the last one's five-second fade-out runs: the new fade takes over from
// the full volume, and the old one neither stops the music nor leaves it at half.
TEST_F(AudioHelpersTest, ANewFadeTakesOverFromTheRunningOne)
{
    audio->setVolume(0.8f);
    audio->play();
    host->startRoutine(AudioSourceEx::fadeOut(audio, 5.0f));
    step(160);
    EXPECT_FLOAT_EQ(audio->volume(), 0.4f);

    host->startRoutine(AudioSourceEx::fadeIn(audio, 0.5f));
    EXPECT_EQ(audio->volume(), 0.0f);
    step(32);
    EXPECT_EQ(audio->volume(), 0.8f);
    step(400);
    EXPECT_TRUE(audio->isPlaying());
    EXPECT_EQ(audio->volume(), 0.8f);

    // Taken over the other way: the fade-out runs to its end from the full volume.
    host->startRoutine(AudioSourceEx::fadeIn(audio, 1.0f));
    step(32);
    host->startRoutine(AudioSourceEx::fadeOut(audio, 0.5f));
    EXPECT_EQ(audio->volume(), 0.8f);
    step(33);
    EXPECT_FALSE(audio->isPlaying());
    EXPECT_EQ(audio->volume(), 0.8f);
}

TEST_F(AudioHelpersTest, AFadeCutShortLeavesTheVolumeAndHoldsNothing)
{
    audio->setVolume(1.0f);
    audio->play();
    Object* other = Object::create("other");
    other->addComponent<Host>()->startRoutine(AudioSourceEx::fadeOut(audio, 1.0f));
    step(32);
    destroy(other);
    step(); // the fade takes one more step before its host goes at the end of the frame
    const float left = audio->volume();
    EXPECT_FLOAT_EQ(left, 1.0f - 33.0f / 64.0f);
    step(10);
    EXPECT_EQ(audio->volume(), left);
    host->startRoutine(AudioSourceEx::fadeOut(audio, 0.25f));
    step(17);
    EXPECT_FALSE(audio->isPlaying());
    EXPECT_EQ(audio->volume(), left) << "the cut fade's base is not kept";
    host->startRoutine(AudioSourceEx::fadeIn(nullptr));
    EXPECT_TRUE(logs.empty());
}

TEST_F(AudioHelpersTest, DelayedPlayWaitsForTheStartStep)
{
    Object* o = Object::create("voice");
    o->setActive(false);
    auto* source = o->addComponent<AudioSource>();
    source->clip = clip.get();
    auto* delayed = o->addComponent<Quel::AudioDelayPlay>();
    o->setActive(true);
    EXPECT_FALSE(source->playOnAwake);
    EXPECT_FALSE(source->isPlaying()) << "not at creation";
    step();
    EXPECT_TRUE(source->isPlaying()) << "at start, delay 0";
    EXPECT_EQ(delayed->delay, 0.0f);
}

TEST_F(AudioHelpersTest, AnAutoDestroyedSourceGoesWhenItHasStopped)
{
    struct Case {
        bool playing;
        int framesAlive; // after the frame that runs its start step
    };
    // One second of sound: it stops in the frame whose clock reaches 1 s, looked at in frame 65.
    auto second = AudioClip::fromSamples("second", std::vector<float>(100, 0.0f), 1, 100);
    for (Case c : {Case{false, 32}, Case{true, 64}}) {
        Object* o = Object::create("shot");
        o->setActive(false);
        auto* source = o->addComponent<AudioSource>();
        source->playOnAwake = false;
        source->clip = second.get();
        o->addComponent<Quel::AutoDestroyAudioSource>();
        o->setActive(true);
        if (c.playing) {
            source->play();
        }
        Ref<Object> ref(o);
        step(); // start step
        int frames = 0;
        while (ref && frames < 1000) {
            step();
            ++frames;
        }
        EXPECT_EQ(frames, c.framesAlive) << c.playing;
    }
}
