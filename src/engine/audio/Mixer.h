#pragma once

#include <memory>
#include <vector>

namespace engine {

class AudioListener;
class AudioSource;
class World;

namespace audio {
class AudioDevice;
struct Voice;
} // namespace audio

/// The world's sound: steps every source's play position once a frame on the unscaled clock and,
/// with a sound card, hands what is to be heard to it. Without one (tests, the runner, a machine
/// without sound) it is silent and behaves the same. `World::current().service<Mixer>()`.
class Mixer {
public:
    explicit Mixer(World& world);
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    /// Whether mixers made from now on open the sound card; off until the game turns it on.
    static void setUseDevice(bool use);
    bool hasDevice() const { return device_ != nullptr; }

    /// Sources that are enabled on an active object, in the order they were enabled.
    int sourceCount() const;

private:
    friend class AudioSource;
    friend class AudioListener;

    void add(AudioSource& source);
    void remove(AudioSource& source);
    void addListener(AudioListener& listener);
    void removeListener(AudioListener& listener);
    void advance();
    void submit();

    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
    std::unique_ptr<audio::AudioDevice> device_;
    std::vector<audio::Voice> spare_; ///< A voice list to fill, handed back by the sound card.
};

} // namespace engine
