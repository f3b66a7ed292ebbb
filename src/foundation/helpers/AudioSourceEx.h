#pragma once

#include "engine/core/Routine.h"

namespace engine {
class AudioSource;
}

namespace Quel {

/// Fades of an audio source, as routines on unscaled time (they go on while the game is paused). A
/// source has one fade at a time: a new fade takes over from a running one, which then ends without
/// touching the source again, and it fades from and back to the volume the source had before the
/// first of them began (not from wherever the old fade had got to).
class AudioSourceEx {
public:
    AudioSourceEx() = delete;

    /// Starts the source playing and raises its volume from 0 to what it was over `fadeOutTime`
    /// seconds, one step a frame; the first frame plays at 0, the last at the full volume.
    static engine::Routine fadeIn(engine::AudioSource* audio, float fadeOutTime = 0.5f);
    /// Lowers the volume to 0 over `fadeOutTime` seconds, then stops the source and gives it its old
    /// volume back, so the next play starts at it. A fade cut short (its host gone) leaves the volume
    /// where it got to.
    static engine::Routine fadeOut(engine::AudioSource* audio, float fadeOutTime = 0.5f);
};

} // namespace Quel
