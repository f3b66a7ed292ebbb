#pragma once

#include "engine/scene/Resource.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

template <class T>
class Type;

/// Decoded samples, shared with the sound card's thread so a clip may go while a voice still plays.
struct ClipData {
    std::vector<float> samples; ///< -1..1, interleaved by channel.
    int channels = 1;           ///< 1 or 2.
    int frequency = 44100;      ///< Frames a second.

    int64_t frames() const { return static_cast<int64_t>(samples.size()) / channels; }
};

/// A sound, decoded in full when loaded: WAV (PCM of 8, 16, 24 or 32 bits, or 32-bit float) or Ogg
/// Vorbis, mono or stereo. A file that cannot be read gives a logged error and no clip. As a
/// resource: `Resources::load<AudioClip>("audio/chime")` reads "resources/audio/chime.wav" or ".ogg".
class AudioClip : public Resource {
public:
    /// A WAV or Ogg Vorbis file, told apart by its first bytes. The clip is named after the file,
    /// without folder and extension.
    static std::unique_ptr<AudioClip> load(const std::string& path);
    static std::unique_ptr<AudioClip> fromBytes(std::span<const uint8_t> bytes, std::string name);
    /// Samples in -1..1, interleaved by channel; `channels` 1 or 2, `frequency` frames a second.
    static std::unique_ptr<AudioClip> fromSamples(std::string name, std::vector<float> samples, int channels,
                                                  int frequency);

    /// Seconds.
    double length() const;
    /// Frames (samples per channel).
    int64_t samples() const { return data_->frames(); }
    int channels() const { return data_->channels; }
    int frequency() const { return data_->frequency; }

    const std::shared_ptr<const ClipData>& data() const { return data_; }

    static void reflect(Type<AudioClip>& type);

private:
    AudioClip(std::string name, std::shared_ptr<const ClipData> data);

    std::shared_ptr<const ClipData> data_;
};

} // namespace engine
