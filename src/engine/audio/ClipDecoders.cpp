/*
 * Turns the bytes of a sound file held in memory into interleaved float samples with a channel
 * count and a frequency. One decoder walks the RIFF chunks itself and converts sample by sample;
 * the other lets libvorbisfile pull bytes through callbacks over a memory cursor and gathers the
 * float frames it returns. Both take one or two channels at up to 384000 Hz, turn NaN samples into
 * 0, and fail by filling `error` and returning nothing.
 */
#include "engine/audio/ClipDecoders.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

namespace engine::audio {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr int kMaxFrequency = 384000;
// Ten minutes of 48 kHz stereo: a clip beyond that is a damaged file, not a sound of the game.
constexpr std::size_t kMaxVorbisSamples = std::size_t{48000} * 2 * 600;

// Puts the little-endian bytes together one by one, so the result depends neither on the machine's
// byte order nor on the alignment of `p`.
uint32_t u32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

uint16_t u16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// Integer samples are divided by half their range, which brings them to -1..1: in 16 bits, -32768
// gives -1 and 16384 gives 0.5. Float samples keep their value and may lie outside that range.
float sampleAt(const uint8_t* p, int bits, bool isFloat)
{
    switch (bits) {
    case 8:
        // 8-bit samples are unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255 gives
        // about 0.992.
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
    // `at` may step past the end by the padding byte of the last chunk; the loop test then fails
    // before `available` is computed, so that subtraction cannot wrap.
    while (at + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + at;
        std::size_t size = u32(chunk + 4);
        std::size_t available = bytes.size() - at - 8;
        // A format chunk counts only when it is complete, while sample data may be cut short. When
        // a kind of chunk occurs twice, the later one wins.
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
        // Chunks start at even offsets: one of 5 bytes moves on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    // 16 bytes cover the fields read below, the last of which ends at offset 16.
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
    // A shorter extensible chunk keeps its extensible tag and is turned down by the format check
    // below.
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
    // With the checks above this also makes `blockAlign` at least 1, so the division below is
    // sound. Stereo of 16 bits needs 2 * 16 / 8 = 4.
    if (blockAlign != channels * bits / 8) {
        error = "inconsistent block size " + std::to_string(blockAlign);
        return std::nullopt;
    }
    ClipData clip;
    clip.channels = channels;
    clip.frequency = static_cast<int>(frequency);
    // Dividing first drops an incomplete last frame: 10 bytes of 16-bit stereo are 10 / 4 = 2
    // frames, so 4 samples. An empty data chunk gives a clip without samples, not an error.
    std::size_t count = dataSize / blockAlign * channels;
    clip.samples.resize(count);
    int step = bits / 8;
    for (std::size_t i = 0; i < count; ++i) {
        clip.samples[i] = sampleAt(data + i * step, bits, isFloat);
    }
    return clip;
}

namespace {

// The decoder reads the clip's bytes through these, from memory.
struct MemoryStream {
    std::span<const uint8_t> bytes;
    std::size_t at = 0;
};

// Follows fread: it copies whole items only and returns their number, 0 at the end. `at` never
// passes the size, because seeking refuses such a target, so the subtraction cannot wrap.
std::size_t readStream(void* out, std::size_t size, std::size_t count, void* source)
{
    auto* stream = static_cast<MemoryStream*>(source);
    if (size == 0) {
        return 0;
    }
    std::size_t items = std::min(count, (stream->bytes.size() - stream->at) / size);
    std::memcpy(out, stream->bytes.data() + stream->at, items * size);
    stream->at += items * size;
    return items;
}

// Follows fseek: 0 on success, -1 for a target outside the bytes, with the position left as it
// was. The end itself is allowed, since the library seeks there to learn the length.
int seekStream(void* source, ogg_int64_t offset, int whence)
{
    auto* stream = static_cast<MemoryStream*>(source);
    ogg_int64_t base = whence == SEEK_SET ? 0
                       : whence == SEEK_CUR ? static_cast<ogg_int64_t>(stream->at)
                                            : static_cast<ogg_int64_t>(stream->bytes.size());
    ogg_int64_t to = base + offset;
    if (to < 0 || to > static_cast<ogg_int64_t>(stream->bytes.size())) {
        return -1;
    }
    stream->at = static_cast<std::size_t>(to);
    return 0;
}

long tellStream(void* source)
{
    return static_cast<long>(static_cast<MemoryStream*>(source)->at);
}

std::string vorbisReason(int code)
{
    switch (code) {
    case OV_ENOTVORBIS:
        return "no Vorbis data";
    case OV_EBADHEADER:
        return "a broken Vorbis header";
    case OV_EVERSION:
        return "an unknown Vorbis version";
    case OV_EREAD:
        return "a read error";
    default:
        return "error " + std::to_string(code);
    }
}

} // namespace

std::optional<ClipData> decodeVorbis(std::span<const uint8_t> bytes, std::string& error)
{
    MemoryStream stream{bytes};
    // There is no close callback, because the bytes belong to the caller and outlive the decoder.
    ov_callbacks callbacks{readStream, seekStream, nullptr, tellStream};
    OggVorbis_File file;
    if (int code = ov_open_callbacks(&stream, &file, nullptr, 0, callbacks); code != 0) {
        // A failed open has already released what it took.
        error = "not an Ogg Vorbis stream (" + vorbisReason(code) + ")";
        return std::nullopt;
    }
    // Declared only once the open has succeeded, so that every return from here on releases the
    // decoder exactly once.
    struct Closer {
        OggVorbis_File* file;
        ~Closer() { ov_clear(file); }
    } closer{&file};

    const vorbis_info* info = ov_info(&file, -1);
    if (!info || info->channels < 1 || info->channels > 2) {
        error = "unsupported channel count " + std::to_string(info ? info->channels : 0);
        return std::nullopt;
    }
    if (info->rate < 1 || info->rate > kMaxFrequency) {
        error = "unsupported frequency " + std::to_string(info->rate);
        return std::nullopt;
    }
    ClipData clip;
    clip.channels = info->channels;
    clip.frequency = static_cast<int>(info->rate);
    // Chained streams may change their shape midway; the clip keeps the first link's.
    int link = -1;
    while (true) {
        float** channels = nullptr;
        int section = 0;
        // `frames` counts samples per channel and may be less than asked for. `channels` points
        // into the decoder's own buffers, so the samples are copied out before the next read.
        long frames = ov_read_float(&file, &channels, 4096, &section);
        if (frames == OV_HOLE) {
            continue; // a gap in the data: the decoder goes on after it
        }
        if (frames < 0) {
            error = "a damaged Ogg Vorbis stream (" + vorbisReason(static_cast<int>(frames)) + ")";
            return std::nullopt;
        }
        if (frames == 0) {
            break;
        }
        if (link < 0) {
            link = section;
        } else if (section != link) {
            // A later link of the same shape is appended to the clip; one of another shape ends it
            // without an error, keeping what was decoded so far.
            const vorbis_info* now = ov_info(&file, section);
            if (!now || now->channels != clip.channels || now->rate != clip.frequency) {
                break;
            }
        }
        // Tested before the block is appended, so the list never grows past 57,600,000 samples,
        // counted over all channels.
        if (clip.samples.size() + static_cast<std::size_t>(frames) * clip.channels > kMaxVorbisSamples) {
            error = "an Ogg Vorbis stream longer than ten minutes";
            return std::nullopt;
        }
        for (long i = 0; i < frames; ++i) {
            // The decoder gives one array per channel; the clip wants them interleaved, left
            // before right.
            for (int c = 0; c < clip.channels; ++c) {
                float v = channels[c][i];
                clip.samples.push_back(v == v ? v : 0.0f);
            }
        }
    }
    if (clip.samples.empty()) {
        error = "an Ogg Vorbis stream without samples";
        return std::nullopt;
    }
    return clip;
}

} // namespace engine::audio
