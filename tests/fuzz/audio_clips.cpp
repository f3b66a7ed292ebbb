// The sound decoders (WAV and Ogg Vorbis) on any bytes: a clip of one or two channels of finite
// samples, or nothing.

#include "FuzzSupport.h"

#include "engine/audio/AudioClip.h"

#include <cmath>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::Bench bench;
    auto clip = engine::AudioClip::fromBytes(std::span<const uint8_t>(data, size), "fuzz");
    if (!clip) {
        return 0;
    }
    fuzz::check(clip->channels() == 1 || clip->channels() == 2, "one or two channels");
    fuzz::check(clip->frequency() > 0, "a frequency");
    for (float s : clip->data()->samples) {
        fuzz::check(std::isfinite(s), "finite samples");
    }
    return 0;
}
