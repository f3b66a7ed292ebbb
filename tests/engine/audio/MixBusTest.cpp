/*
 * Renders short blocks from the mixing bus straight into memory and checks the samples, with no
 * sound card or world. Clips are built as a tone, a constant or a ramp so that one output value
 * tells what was mixed or which frame was read. A test hands the bus a list of voices and then
 * renders; a later list updates, moves or drops voices by their key and serial. Output is stereo
 * with left and right interleaved, so frame i is at 2 * i and 2 * i + 1.
 */
#include "engine/audio/MixBus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

using namespace engine;
using engine::audio::MixBus;
using engine::audio::Voice;

namespace {

std::shared_ptr<const ClipData> sine(float hertz, int frequency, float seconds, float amplitude = 0.5f)
{
    auto clip = std::make_shared<ClipData>();
    clip->frequency = frequency;
    int n = static_cast<int>(seconds * static_cast<float>(frequency));
    for (int i = 0; i < n; ++i) {
        clip->samples.push_back(amplitude * std::sin(2.0f * std::numbers::pi_v<float> * hertz *
                                                     static_cast<float>(i) / static_cast<float>(frequency)));
    }
    return clip;
}

// Voices in one list need different keys, as the key is how the bus tells them apart; fields not
// set here keep their defaults.
Voice voice(std::shared_ptr<const ClipData> clip, uint64_t key = 1)
{
    Voice v;
    v.key = key;
    v.clip = std::move(clip);
    return v;
}

// Taking the list by value gives exchange() a named vector to work on and leaves the caller's list
// alone.
void give(MixBus& bus, std::vector<Voice> voices)
{
    bus.exchange(voices);
}

std::vector<float> render(MixBus& bus, int frames)
{
    std::vector<float> out(2 * static_cast<std::size_t>(frames));
    bus.render(out.data(), frames);
    return out;
}

// Upward zero crossings of the left channel.
int crossings(const std::vector<float>& stereo)
{
    int n = 0;
    // Starts at the second frame because each left sample is compared with the one a frame
    // earlier.
    for (std::size_t i = 2; i < stereo.size(); i += 2) {
        n += stereo[i - 2] < 0.0f && stereo[i] >= 0.0f;
    }
    return n;
}

} // namespace

TEST(MixBus, ResamplesForTheClipsFrequencyAndThePitch)
{
    struct Case {
        float pitch;
        int crossings; // in half a second at the bus's frequency
    };
    // Half a second of 440 Hz has 220 cycles, and pitch 2 doubles that. It also reads a full
    // second of the clip, which the two-second tone covers.
    for (const Case& c : {Case{1.0f, 220}, Case{2.0f, 440}, Case{0.5f, 110}}) {
        MixBus bus(48000);
        Voice v = voice(sine(440.0f, 22050, 2.0f));
        v.pitch = c.pitch;
        give(bus, {v});
        EXPECT_NEAR(crossings(render(bus, 24000)), c.crossings, 1) << "pitch " << c.pitch;
    }
}

TEST(MixBus, NothingReachesFullScaleAndQuietMixesPassUntouched)
{
    MixBus bus(44100);
    std::vector<Voice> loud;
    // Sixteen full-scale tones in phase add up to peaks near 16, far beyond what the limiter may
    // let out.
    for (uint64_t k = 1; k <= 16; ++k) {
        loud.push_back(voice(sine(100.0f, 44100, 0.1f, 1.0f), k));
    }
    give(bus, loud);
    float peak = 0.0f;
    for (float s : render(bus, 4410)) {
        peak = std::max(peak, std::fabs(s));
    }
    EXPECT_LT(peak, 1.0f);
    EXPECT_GT(peak, 0.95f);

    MixBus quiet(44100);
    Voice v = voice(sine(100.0f, 44100, 0.1f, 0.5f));
    give(quiet, {v});
    std::vector<float> out = render(quiet, 100);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(out[2 * i], v.clip->samples[i]) << "at the clip's own frequency, below the knee: exact";
    }
    EXPECT_EQ(MixBus::limit(-0.8f), -0.8f);
    EXPECT_LT(MixBus::limit(50.0f), 1.0f);
}

TEST(MixBus, ALoopWrapsWithoutAGapAndAOneShotEnds)
{
    auto clip = std::make_shared<ClipData>();
    clip->frequency = 1000;
    clip->samples = std::vector<float>(10, 0.5f); // ten frames of a constant
    MixBus bus(1000);
    Voice looping = voice(clip, 1);
    looping.loop = true;
    Voice once = voice(clip, 2);
    // With the one-shot muted on the right, that channel shows the loop's wraps at frames 10 and
    // 20 on their own. Frame 0 must already be at full level, so a new voice starts at its gains
    // without a ramp.
    once.gainRight = 0.0f;
    give(bus, {looping, once});
    std::vector<float> out = render(bus, 25);
    for (int i = 0; i < 25; ++i) {
        EXPECT_EQ(out[2 * i + 1], 0.5f) << "right: the loop alone, frame " << i;
        // Both while the one-shot lasts: 1.0 summed, bent by the limiter.
        EXPECT_EQ(out[2 * i], i < 10 ? MixBus::limit(1.0f) : 0.5f) << "left, frame " << i;
    }
}

TEST(MixBus, AVoiceGoesOnAcrossListsUntilItsSerialMoves)
{
    auto clip = std::make_shared<ClipData>();
    clip->frequency = 1000;
    for (int i = 0; i < 100; ++i) {
        clip->samples.push_back(static_cast<float>(i) / 200.0f); // a ramp: the value tells the frame
    }
    MixBus bus(1000);
    Voice v = voice(clip);
    give(bus, {v});
    // Uses up frames 0 to 9, so a voice that goes on reads frame 10 next: 10 / 200 = 0.05.
    render(bus, 10);
    give(bus, {v});
    EXPECT_FLOAT_EQ(render(bus, 1)[0], 10.0f / 200.0f) << "same serial: goes on";
    v.serial = 1;
    v.start = 0.05; // seconds: frame 50
    give(bus, {v});
    EXPECT_FLOAT_EQ(render(bus, 1)[0], 50.0f / 200.0f) << "new serial: jumps to its start";
    give(bus, {});
    EXPECT_EQ(render(bus, 1)[0], 0.0f) << "gone from the list: silent";
}

TEST(MixBus, GainChangesRampOverABlock)
{
    auto clip = std::make_shared<ClipData>();
    clip->frequency = 100;
    clip->samples = std::vector<float>(1000, 0.5f);
    MixBus bus(100);
    Voice v = voice(clip);
    give(bus, {v});
    // This block settles the voice at its old gain, which the ramp then starts from.
    render(bus, 4);
    v.gainLeft = 0.0f;
    give(bus, {v});
    std::vector<float> out = render(bus, 4);
    // The left gain falls from 1 to 0 in four equal steps and reaches its target on the block's
    // last frame: 0.5 * 0.75 = 0.375, then 0.25, 0.125 and 0.
    EXPECT_FLOAT_EQ(out[0], 0.375f);
    EXPECT_FLOAT_EQ(out[2], 0.25f);
    EXPECT_FLOAT_EQ(out[4], 0.125f);
    EXPECT_FLOAT_EQ(out[6], 0.0f);
}
