#include "engine/audio/AudioDevice.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <mutex>
#include <string>

namespace engine::audio {
namespace {

constexpr int kWantedFrequency = 48000;
// About 11 ms at 48 kHz: short enough that a footstep lands with the foot.
constexpr int kBlockFrames = 512;

} // namespace

struct AudioDevice::Shared {
    std::mutex mutex;
    std::vector<Voice> pending; ///< The newest list from the main thread, or the bus's old one.
    bool fresh = false;         ///< `pending` is a new list.
};

std::unique_ptr<AudioDevice> AudioDevice::open()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::warning(std::string("No sound: cannot start SDL's audio: ") + SDL_GetError());
        return nullptr;
    }
    auto made = std::unique_ptr<AudioDevice>(new AudioDevice(0, kWantedFrequency));
    SDL_AudioSpec want{};
    want.freq = kWantedFrequency;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kBlockFrames;
    want.callback = &AudioDevice::callback;
    want.userdata = made.get();
    SDL_AudioSpec have{};
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(
        nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (device == 0) {
        Log::warning(std::string("No sound: cannot open the sound card: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    made->device_ = device;
    made->bus_ = MixBus(have.freq);
    Log::log("Sound on " + std::string(SDL_GetCurrentAudioDriver()) + " at " + std::to_string(have.freq) +
             " Hz");
    SDL_PauseAudioDevice(device, 0);
    return made;
}

AudioDevice::AudioDevice(uint32_t device, int frequency)
    : device_(device), bus_(frequency), shared_(std::make_unique<Shared>())
{
}

AudioDevice::~AudioDevice()
{
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_); // waits for a running callback
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

std::vector<Voice> AudioDevice::submit(std::vector<Voice> voices)
{
    {
        std::lock_guard lock(shared_->mutex);
        voices.swap(shared_->pending);
        shared_->fresh = true;
    }
    // What comes back (the bus's previous list, or one it never took) lets go of its clips here, off
    // the sound card's thread.
    voices.clear();
    return voices;
}

void AudioDevice::callback(void* self, uint8_t* stream, int length)
{
    auto* device = static_cast<AudioDevice*>(self);
    Shared& shared = *device->shared_;
    {
        // Never wait on the main thread here: a late list is taken at the next block.
        std::unique_lock lock(shared.mutex, std::try_to_lock);
        if (lock.owns_lock() && shared.fresh) {
            device->bus_.exchange(shared.pending);
            shared.fresh = false;
        }
    }
    device->bus_.render(reinterpret_cast<float*>(stream), length / static_cast<int>(2 * sizeof(float)));
}

} // namespace engine::audio
