/*
 * Loads sounds from bytes built in memory, from files and from raw samples, and checks the decoded
 * samples, the clip's shape and the error logged for input that cannot be read. The wav helper
 * writes a complete file through put16, put32 and putTag, mostly from the known samples of ramp,
 * and the tests either compare the clip with those samples or damage the bytes first. LogCapture
 * counts the messages, so a refused file is judged by its null result and by what was logged.
 */
#include "engine/audio/AudioClip.h"

#include "engine/core/World.h"
#include "engine/platform/Files.h"
#include "engine/platform/Folders.h"
#include "engine/scene/Resources.h"

#include "../platform/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

using namespace engine;
using engine::test::LogCapture;
using engine::test::TempFolder;

namespace {

// WAV numbers are little-endian: 0x1234 is written as 34 12. Bits above the low 16 are dropped.
void put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
void putTag(std::vector<uint8_t>& out, const char* tag)
{
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(tag[i]));
    }
}

// A WAV file of `samples` (interleaved, -1..1) as `bits`-bit PCM, or 32-bit float when `isFloat`.
std::vector<uint8_t> wav(const std::vector<float>& samples, int channels, int frequency, int bits,
                         bool isFloat = false, int format = -1)
{
    // The samples are encoded first, because the headers written before them need their size in
    // bytes.
    std::vector<uint8_t> data;
    for (float s : samples) {
        if (isFloat) {
            uint32_t b = 0;
            std::memcpy(&b, &s, 4);
            put32(data, b);
        } else if (bits == 8) {
            // 8-bit WAV samples are unsigned with silence at 128, so -1 becomes 1 and 1 becomes
            // 255.
            data.push_back(static_cast<uint8_t>(std::lround(s * 127.0f) + 128));
        } else {
            // The full scale is 32767 for 16 bits and 2147483647 for 32. The product is taken in
            // double, as a float has too few digits for the wider formats.
            auto v = static_cast<int32_t>(std::lround(static_cast<double>(s) * ((1u << (bits - 1)) - 1)));
            for (int byte = 0; byte < bits / 8; ++byte) {
                // The cast to unsigned keeps the two's complement bits, so -1.0 in 16 bits is
                // -32767 and is written as 01 80.
                data.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * byte)));
            }
        }
    }
    std::vector<uint8_t> out;
    putTag(out, "RIFF");
    // Counts everything after this field: "WAVE", the empty LIST chunk, the format chunk's 16
    // bytes and 8-byte header, the data header and the samples.
    put32(out, static_cast<uint32_t>(4 + 8 + 16 + 8 + 8 + data.size()));
    putTag(out, "WAVE");
    putTag(out, "LIST"); // a chunk the reader must step over
    put32(out, 0);
    putTag(out, "fmt ");
    put32(out, 16);
    // A format given by the caller replaces the code only, not the encoding of the samples, which
    // lets a test claim a format that the reader must refuse.
    put16(out, format >= 0 ? format : (isFloat ? 3 : 1));
    put16(out, channels);
    put32(out, frequency);
    put32(out, frequency * channels * bits / 8);
    put16(out, channels * bits / 8);
    put16(out, bits);
    putTag(out, "data");
    put32(out, static_cast<uint32_t>(data.size()));
    for (uint8_t b : data) {
        out.push_back(b);
    }
    return out;
}

// Rises evenly from -0.9 to 0.9, so ramp(10) goes up by 0.2 a sample. n must be at least 2, as the
// step divides by n - 1.
std::vector<float> ramp(int n)
{
    std::vector<float> s;
    for (int i = 0; i < n; ++i) {
        s.push_back(-0.9f + 1.8f * static_cast<float>(i) / static_cast<float>(n - 1));
    }
    return s;
}

} // namespace

TEST(AudioClip, WavSamplesComeBackInEveryFormat)
{
    struct Case {
        int bits;
        bool isFloat;
        int channels;
        float tolerance; // one step of the format
    };
    const std::vector<float> samples = ramp(200);
    // One 8-bit step is 1/127, just within the 1/100 allowed, while float samples must come back
    // exactly.
    for (const Case& c :
         {Case{8, false, 1, 1.0f / 100}, Case{16, false, 2, 1.0f / 16000}, Case{24, false, 1, 1.0f / 4000000},
          Case{32, false, 2, 1.0e-6f}, Case{32, true, 1, 0.0f}}) {
        SCOPED_TRACE(std::to_string(c.bits) + (c.isFloat ? " float" : " bits") + ", channels " +
                     std::to_string(c.channels));
        auto bytes = wav(samples, c.channels, 22050, c.bits, c.isFloat);
        auto clip = AudioClip::fromBytes(bytes, "ramp");
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->frequency(), 22050);
        // samples() counts frames: the 200 interleaved values are 100 frames in stereo, though
        // data() still holds all 200.
        EXPECT_EQ(clip->samples(), 200 / c.channels);
        EXPECT_DOUBLE_EQ(clip->length(), 200.0 / c.channels / 22050.0);
        ASSERT_EQ(clip->data()->samples.size(), samples.size());
        for (std::size_t i = 0; i < samples.size(); ++i) {
            ASSERT_NEAR(clip->data()->samples[i], samples[i], c.tolerance) << "sample " << i;
        }
    }
}

TEST(AudioClip, ACutOffWavKeepsItsWholeFrames)
{
    auto bytes = wav(ramp(100), 2, 44100, 16);
    bytes.resize(bytes.size() - 3); // the last frame loses 3 of its 4 bytes
    auto clip = AudioClip::fromBytes(bytes, "cut");
    ASSERT_NE(clip, nullptr);
    // 50 frames of 4 bytes are 200 bytes. The data header still says 200 but 197 are left, which
    // hold 49 whole frames.
    EXPECT_EQ(clip->samples(), 49);
}

TEST(AudioClip, BrokenFilesAreLoggedAndGiveNoClip)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* error;
    };
    auto header = wav(ramp(10), 1, 8000, 16);
    std::vector<Case> cases = {
        {"empty", {}, "not a RIFF WAVE file"},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'}, "not a RIFF WAVE file"},
        {"header only", std::vector<uint8_t>(header.begin(), header.begin() + 20), "no format chunk"},
        {"ADPCM", wav(ramp(10), 1, 8000, 16, false, 2), "unsupported sample format 2"},
        {"three channels", wav(ramp(12), 3, 8000, 16), "unsupported channel count 3"},
        {"odd block size", wav(ramp(12), 1, 8000, 16), "inconsistent block size 3"},
        {"bad Ogg", {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0}, "not an Ogg Vorbis stream"},
    };
    // The index must follow the order of the list above. Byte 40 comes from the layout wav writes:
    // 12 bytes of RIFF header, 8 of LIST, 8 of format chunk header, then 12 bytes of format fields
    // before the block size.
    cases[5].bytes[40] = 3; // the block size field: 3 bytes a frame for mono 16 bits
    for (const Case& c : cases) {
        // A new capture for each case, so that the count of one below covers this case alone.
        LogCapture log;
        EXPECT_EQ(AudioClip::fromBytes(c.bytes, "broken"), nullptr) << c.what;
        EXPECT_EQ(log.count(LogLevel::Error, std::string("Cannot read the sound broken: ") + c.error), 1)
            << c.what;
    }
}

TEST(AudioClip, OggVorbisDecodesToItsTone)
{
    auto clip = AudioClip::load(HANDHOLD_TEST_DATA "/tone441.ogg");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "tone441");
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_NEAR(clip->length(), 0.25, 0.001);
    // A 441 Hz sine crosses zero upwards 441 times a second: about 110 times in 0.25 s.
    const auto& s = clip->data()->samples;
    int crossings = 0;
    float peak = 0.0f;
    for (std::size_t i = 1; i < s.size(); ++i) {
        // The pair of < and >= counts a crossing once, even when a sample is exactly zero.
        crossings += s[i - 1] < 0.0f && s[i] >= 0.0f;
        peak = std::max(peak, std::fabs(s[i]));
    }
    EXPECT_NEAR(crossings, 110, 2);
    // -6 dB is 10^(-6/20), about 0.5 of full scale.
    EXPECT_NEAR(peak, 0.5f, 0.05f) << "made at -6 dBFS";
}

TEST(AudioClip, ADamagedOggGivesNoClipOrAShorterOne)
{
    auto whole = files::readBytes(HANDHOLD_TEST_DATA "/tone441.ogg");
    ASSERT_TRUE(whole);
    auto full = AudioClip::fromBytes(*whole, "whole");
    ASSERT_NE(full, nullptr);
    std::vector<std::vector<uint8_t>> damaged;
    for (std::size_t cut : {std::size_t{28}, std::size_t{58}, std::size_t{166}, whole->size() / 2, whole->size() - 1}) {
        damaged.emplace_back(whole->begin(), whole->begin() + static_cast<std::ptrdiff_t>(cut));
    }
    // Bytes of the headers and of the first audio page turned over.
    for (std::size_t at = 30; at < std::min<std::size_t>(whole->size(), 4000); at += 97) {
        damaged.push_back(*whole);
        // Each copy has a single changed byte, as an XOR with a nonzero value cannot leave it the
        // same.
        damaged.back()[at] ^= 0xA5;
    }
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        LogCapture log;
        auto clip = AudioClip::fromBytes(damaged[i], "damaged");
        // Either outcome is accepted. What fails is a refusal without exactly one error, or a clip
        // longer than the whole one by more than 4096 samples.
        if (clip) {
            EXPECT_LE(clip->samples(), full->samples() + 4096) << "case " << i;
        } else {
            EXPECT_EQ(log.count(LogLevel::Error, "Cannot read the sound damaged: "), 1) << "case " << i;
        }
    }
}

TEST(AudioClip, LoadingAMissingFileIsLogged)
{
    TempFolder dir;
    LogCapture log;
    EXPECT_EQ(AudioClip::load(dir / "none.wav"), nullptr);
    EXPECT_GE(log.count(LogLevel::Error), 1);
}

TEST(AudioClip, FromSamplesRefusesBadShapesAndScrubsNonFiniteSamples)
{
    LogCapture log;
    EXPECT_EQ(AudioClip::fromSamples("x", {0.0f}, 3, 44100), nullptr);
    EXPECT_EQ(AudioClip::fromSamples("x", {0.0f}, 1, 0), nullptr);
    EXPECT_EQ(log.count(LogLevel::Error), 2);
    // Five values in stereo are two frames and a half: the last value is dropped, and the two that
    // are not finite become zero.
    auto clip = AudioClip::fromSamples("x", {0.5f, NAN, INFINITY, 0.25f, 0.1f}, 2, 100);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->data()->samples, (std::vector<float>{0.5f, 0.0f, 0.0f, 0.25f}));
}

TEST(AudioClip, LoadsAsAResourceByName)
{
    World world;
    TempFolder dir;
    Resources::setFolder(dir.path());
    files::createDirectories(dir / "audio");
    auto bytes = wav(ramp(50), 1, 8000, 16);
    ASSERT_TRUE(files::writeBytesAtomic(dir / "audio/step.wav", bytes));
    // The name is relative to the resource folder and has no extension.
    auto* clip = Resources::load<AudioClip>("audio/step");
    // Put back before the assertion below, which leaves the test at once when it fails and would
    // let the folder setting reach later tests.
    Resources::setFolder("");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->samples(), 50);
}

TEST(AudioClip, TheGamesSoundsLoadAndPeakBelowMinusOneDecibel)
{
    const std::string folder = Folders::dataPath() + "/resources/audio";
    auto paths = files::listFiles(folder);
    // Without a minimum count, an empty folder would pass, as the loop would check nothing.
    EXPECT_GE(paths.size(), 10u);
    // -1 dB as an amplitude is about 0.891 of full scale.
    const float ceiling = std::pow(10.0f, -1.0f / 20.0f);
    for (const std::string& name : paths) {
        auto clip = AudioClip::load(name);
        ASSERT_NE(clip, nullptr) << name;
        float peak = 0.0f;
        for (float s : clip->data()->samples) {
            peak = std::max(peak, std::fabs(s));
        }
        EXPECT_LT(peak, ceiling) << name;
        EXPECT_GT(peak, 0.05f) << name << " is all but silent";
    }
}
