/*
 * Turns encoded bytes or raw samples into clips that hold shared, constant sample data. Files and
 * resources both pass through fromBytes, which picks a decoder from the content, while fromSamples
 * checks and tidies samples made in code. Failures are logged and give nullptr, so a clip that
 * exists has data.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/ClipDecoders.h"
#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "engine/platform/Files.h"
#include "engine/scene/Resources.h"

#include <cmath>
#include <cstring>
#include <filesystem>

REGISTER_TYPE(engine::AudioClip);

namespace engine {

void AudioClip::reflect(Type<AudioClip>& type)
{
    type.property("length", &AudioClip::length)
        .property("samples", &AudioClip::samples)
        .property("channels", &AudioClip::channels)
        .property("frequency", &AudioClip::frequency);
}

namespace {

// The initializer exists for its side effect: it registers the reader during static
// initialization. The reader goes by content too, so an Ogg stream named .wav still decodes.
[[maybe_unused]] const bool kClipReader = [] {
    Resources::registerReader<AudioClip>(
        {".wav", ".ogg"}, [](std::span<const uint8_t> bytes, const std::string& name, const std::string&) {
            return std::unique_ptr<Instance>(AudioClip::fromBytes(bytes, name));
        });
    return true;
}();

} // namespace

// Both callers pass non-null data, which the accessors dereference unchecked.
AudioClip::AudioClip(std::string name, std::shared_ptr<const ClipData> data) : data_(std::move(data))
{
    setName(std::move(name));
}

std::unique_ptr<AudioClip> AudioClip::load(const std::string& path)
{
    auto bytes = files::readBytes(path);
    if (!bytes) {
        return nullptr; // readBytes has logged why
    }
    return fromBytes(*bytes, std::filesystem::path(path).stem().string());
}

std::unique_ptr<AudioClip> AudioClip::fromBytes(std::span<const uint8_t> bytes, std::string name)
{
    std::string error;
    std::optional<ClipData> data;
    // The size test keeps memcmp within short input. Anything without the Ogg mark goes to the WAV
    // decoder, whose error is then the one reported.
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) {
        data = audio::decodeVorbis(bytes, error);
    } else {
        data = audio::decodeWav(bytes, error);
    }
    if (!data) {
        Log::error("Cannot read the sound " + name + ": " + error);
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot call it.
    return std::unique_ptr<AudioClip>(
        new AudioClip(std::move(name), std::make_shared<ClipData>(std::move(*data))));
}

std::unique_ptr<AudioClip> AudioClip::fromSamples(std::string name, std::vector<float> samples, int channels,
                                                  int frequency)
{
    if (channels < 1 || channels > 2 || frequency < 1) {
        Log::error("AudioClip " + name + ": channels must be 1 or 2 and frequency above 0  channels=" +
                   std::to_string(channels) + " frequency=" + std::to_string(frequency));
        return nullptr;
    }
    auto data = std::make_shared<ClipData>();
    data->channels = channels;
    data->frequency = frequency;
    data->samples = std::move(samples);
    // Drops an incomplete last frame: 5 stereo samples become 5 / 2 * 2 = 4.
    data->samples.resize(data->samples.size() / channels * channels);
    // NaN and infinities become silence; finite values outside -1..1 are kept as they are.
    for (float& s : data->samples) {
        s = std::isfinite(s) ? s : 0.0f;
    }
    return std::unique_ptr<AudioClip>(new AudioClip(std::move(name), std::move(data)));
}

double AudioClip::length() const
{
    // The cast avoids integer division: 66150 frames at 44100 give 1.5 s, not 1.
    return static_cast<double>(data_->frames()) / data_->frequency;
}

} // namespace engine
