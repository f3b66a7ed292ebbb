#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine::audio {

/// One sound as the main thread wants it heard this frame.
struct Voice {
    uint64_t key = 0;    ///< The source it belongs to; the same from frame to frame.
    uint32_t serial = 0; ///< Moves on when the source restarts or seeks: the cursor jumps to `start`.
    std::shared_ptr<const ClipData> clip;
    double start = 0.0; ///< Clip seconds where playing starts at a new serial.
    float gainLeft = 1.0f;
    float gainRight = 1.0f;
    float pitch = 1.0f; ///< Playback speed; 2 is an octave up.
    bool loop = false;
    bool paused = false;

    // Kept by the bus between lists.
    double cursor = 0.0; ///< Frames into the clip.
    bool ended = false;
    bool fresh = true;
    float heardLeft = 0.0f;
    float heardRight = 0.0f;
};

/// Mixes voices into interleaved stereo float at one frequency: cubic resampling for the clip's
/// frequency and pitch, gains ramped over each block so changes never click, and a soft limiter so
/// the output never reaches full scale however many voices add up. Used on the sound card's thread;
/// no allocation while rendering.
class MixBus {
public:
    explicit MixBus(int frequency) : frequency_(frequency) {}

    int frequency() const { return frequency_; }

    /// Takes the wanted voices, keeping the cursors of those that go on; `voices` gets the old list
    /// back, to be freed off this thread.
    void exchange(std::vector<Voice>& voices);
    /// Writes `frames` stereo frames to `out`.
    void render(float* out, int frames);

    /// The limiter's curve: the identity up to 0.8, then bending smoothly towards 0.98.
    static float limit(float x);

private:
    void mixVoice(Voice& v, float* out, int frames);

    int frequency_;
    std::vector<Voice> voices_;
};

} // namespace engine::audio
