#include "engine/audio/ClipDecoders.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <climits>
#include <cstring>

namespace engine::audio {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr int kMaxFrequency = 384000;

uint32_t u32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

uint16_t u16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

float sampleAt(const uint8_t* p, int bits, bool isFloat)
{
    switch (bits) {
    case 8:
        return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
    case 16:
        return static_cast<float>(static_cast<int16_t>(u16(p))) / 32768.0f;
    case 24: {
        int32_t v = static_cast<int32_t>(u32(p) << 8 & 0xFFFFFF00u) >> 8;
        return static_cast<float>(v) / 8388608.0f;
    }
    default: {
        uint32_t bitsOf = u32(p);
        if (isFloat) {
            float f = 0.0f;
            std::memcpy(&f, &bitsOf, sizeof f);
            return f == f ? f : 0.0f; // a NaN sample would poison the whole mix
        }
        return static_cast<float>(static_cast<double>(static_cast<int32_t>(bitsOf)) / 2147483648.0);
    }
    }
}

} // namespace

std::optional<ClipData> decodeWav(std::span<const uint8_t> bytes, std::string& error)
{
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        error = "not a RIFF WAVE file";
        return std::nullopt;
    }
    const uint8_t* fmt = nullptr;
    uint32_t fmtSize = 0;
    const uint8_t* data = nullptr;
    std::size_t dataSize = 0;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + at;
        std::size_t size = u32(chunk + 4);
        std::size_t available = bytes.size() - at - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size <= available) {
            fmt = chunk + 8;
            fmtSize = static_cast<uint32_t>(size);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            dataSize = std::min(size, available); // a cut-off file keeps what it has
        }
        if (size > available) {
            break;
        }
        at += 8 + size + (size & 1);
    }
    if (!fmt || fmtSize < 16) {
        error = "no format chunk";
        return std::nullopt;
    }
    if (!data) {
        error = "no data chunk";
        return std::nullopt;
    }
    uint16_t format = u16(fmt);
    int channels = u16(fmt + 2);
    uint32_t frequency = u32(fmt + 4);
    int blockAlign = u16(fmt + 12);
    int bits = u16(fmt + 14);
    if (format == kFormatExtensible && fmtSize >= 40) {
        format = u16(fmt + 24); // the sub-format's first two bytes are the plain format tag
    }
    bool isFloat = format == kFormatFloat;
    if (!(format == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) &&
        !(isFloat && bits == 32)) {
        error =
            "unsupported sample format " + std::to_string(format) + " of " + std::to_string(bits) + " bits";
        return std::nullopt;
    }
    if (channels < 1 || channels > 2) {
        error = "unsupported channel count " + std::to_string(channels);
        return std::nullopt;
    }
    if (frequency < 1 || frequency > kMaxFrequency) {
        error = "unsupported frequency " + std::to_string(frequency);
        return std::nullopt;
    }
    if (blockAlign != channels * bits / 8) {
        error = "inconsistent block size " + std::to_string(blockAlign);
        return std::nullopt;
    }
    ClipData clip;
    clip.channels = channels;
    clip.frequency = static_cast<int>(frequency);
    std::size_t count = dataSize / blockAlign * channels;
    clip.samples.resize(count);
    int step = bits / 8;
    for (std::size_t i = 0; i < count; ++i) {
        clip.samples[i] = sampleAt(data + i * step, bits, isFloat);
    }
    return clip;
}

std::optional<ClipData> decodeVorbis(std::span<const uint8_t> bytes, std::string& error)
{
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        error = "file too large";
        return std::nullopt;
    }
    int code = 0;
    stb_vorbis* vorbis = stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &code, nullptr);
    if (!vorbis) {
        error = "not an Ogg Vorbis stream (stb_vorbis error " + std::to_string(code) + ")";
        return std::nullopt;
    }
    stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    if (info.channels < 1 || info.channels > 2) {
        stb_vorbis_close(vorbis);
        error = "unsupported channel count " + std::to_string(info.channels);
        return std::nullopt;
    }
    ClipData clip;
    clip.channels = info.channels;
    clip.frequency = static_cast<int>(info.sample_rate);
    constexpr int kChunkFrames = 4096;
    std::vector<float> chunk(static_cast<std::size_t>(kChunkFrames) * info.channels);
    while (true) {
        int frames = stb_vorbis_get_samples_float_interleaved(vorbis, info.channels, chunk.data(),
                                                              static_cast<int>(chunk.size()));
        if (frames <= 0) {
            break;
        }
        clip.samples.insert(clip.samples.end(), chunk.begin(), chunk.begin() + frames * info.channels);
    }
    stb_vorbis_close(vorbis);
    if (clip.samples.empty()) {
        error = "an Ogg Vorbis stream without samples";
        return std::nullopt;
    }
    return clip;
}

} // namespace engine::audio
