#pragma once

#include "engine/audio/MixBus.h"

#include <memory>
#include <vector>

namespace engine::audio {

/// The sound card, through SDL: its thread renders a `MixBus` from the voice list the main thread
/// hands over once a frame.
class AudioDevice {
public:
    /// Nothing when there is no sound card to open (logged as a warning).
    static std::unique_ptr<AudioDevice> open();
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    int frequency() const { return bus_.frequency(); }
    /// The voices to hear from now on; gives back an emptied list to fill next time, so a steady
    /// frame allocates nothing. Main thread.
    std::vector<Voice> submit(std::vector<Voice> voices);

private:
    struct Shared;
    AudioDevice(uint32_t device, int frequency);
    static void callback(void* self, uint8_t* stream, int length);

    uint32_t device_ = 0;
    MixBus bus_;
    std::unique_ptr<Shared> shared_;
};

} // namespace engine::audio
