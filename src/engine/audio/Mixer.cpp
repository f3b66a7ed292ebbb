/*
 * Links a world's sources and listeners to its frame loop and to the sound card. One hook moves
 * the registered sources on in time; a second, added only when a device was opened, turns the
 * playing ones into voices with a left and a right gain and trades voice lists with the device.
 * Sources and listeners are held by plain pointer and point back at the mixer.
 */
#include "engine/audio/Mixer.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

#include <algorithm>
#include <atomic>

namespace engine {
namespace {

std::atomic<bool> gUseDevice{false};

// Nearer than this the direction to a 3D source is unknown: it is heard in the middle.
constexpr float kMinPanDistance = 1e-4f;

} // namespace

Mixer::Mixer(World& world)
{
    if (gUseDevice) {
        device_ = audio::AudioDevice::open();
    }
    world.addHook(FrameSlot::AudioClock, [this] { advance(); });
    if (device_) {
        world.addHook(FrameSlot::AudioSubmit, [this] { submit(); });
    }
}

Mixer::~Mixer()
{
    // Sources and listeners may outlive the mixer, so none may keep a pointer to it.
    for (AudioSource* s : sources_) {
        s->mixer_ = nullptr;
    }
    for (AudioListener* l : listeners_) {
        l->mixer_ = nullptr;
    }
}

void Mixer::setUseDevice(bool use)
{
    gUseDevice = use;
}

int Mixer::sourceCount() const
{
    return static_cast<int>(sources_.size());
}

void Mixer::add(AudioSource& source)
{
    // A second call changes nothing, so a source is listed, and advanced, once.
    if (!source.mixer_) {
        source.mixer_ = this;
        sources_.push_back(&source);
    }
}

void Mixer::remove(AudioSource& source)
{
    std::erase(sources_, &source);
    source.mixer_ = nullptr;
}

void Mixer::addListener(AudioListener& listener)
{
    if (!listener.mixer_) {
        listener.mixer_ = this;
        listeners_.push_back(&listener);
    }
}

void Mixer::removeListener(AudioListener& listener)
{
    std::erase(listeners_, &listener);
    listener.mixer_ = nullptr;
}

void Mixer::advance()
{
    double now = Time::unscaledTime();
    // Advancing never adds or removes a source (a finished one-shot is destroyed at the frame's end).
    for (std::size_t i = 0; i < sources_.size(); ++i) {
        AudioSource* s = sources_[i];
        s->advance(now);
        if (s->oneShot_ && !s->playing_) {
            // Cleared first, so that the object is handed to `destroy` once even if another frame
            // reaches it.
            s->oneShot_ = false;
            destroy(&s->object());
        }
    }
}

void Mixer::submit()
{
    Vector3 ear;
    Vector3 right = math::kRight;
    if (!listeners_.empty()) {
        // With several listeners, the one added last hears.
        ear = listeners_.back()->transform().position();
        right = listeners_.back()->transform().right();
    }
    float master = AudioListener::volume();
    std::vector<audio::Voice>& voices = spare_;
    voices.clear();
    for (AudioSource* s : sources_) {
        // A paused source is still sent, so that the bus keeps its cursor; one waiting for its
        // delay is not.
        if (!s->playing_ || s->scheduled_ || !s->playedClip_) {
            continue;
        }
        audio::Voice v;
        // Index 3 with generation 2 gives 0x300000002; another generation is another sound to the
        // bus.
        v.key = static_cast<uint64_t>(s->id().index) << 32 | s->id().generation;
        v.serial = s->serial_;
        v.clip = s->playedClip_->data();
        v.start = s->position_;
        v.pitch = s->pitch_;
        v.loop = s->loop;
        v.paused = s->paused_;
        float gain = s->volume_ * master;
        float pan = 0.0f;
        if (s->spatialBlend_ > 0.0f) {
            Vector3 toSource = s->transform().position() - ear;
            float distance = glm::length(toSource);
            // The floor keeps the divisor above 0, and the upper limit never falls below the lower
            // one. At distance 4 with a minimum of 1 the attenuation is 0.25; a blend of 0.5 then
            // scales the gain by 0.625.
            float nearest = std::max(s->minDistance, 1e-3f);
            float clamped = math::clamp(distance, nearest, std::max(s->maxDistance, nearest));
            float attenuation = nearest / clamped;
            gain *= 1.0f + (attenuation - 1.0f) * s->spatialBlend_;
            if (distance > kMinPanDistance) {
                pan = glm::dot(toSource / distance, right) * s->spatialBlend_;
            }
        }
        // Only the far side gets quieter: a pan of 0.5 gives left 0.5 and right 1.
        v.gainLeft = gain * std::min(1.0f, 1.0f - pan);
        v.gainRight = gain * std::min(1.0f, 1.0f + pan);
        voices.push_back(std::move(v));
    }
    spare_ = device_->submit(std::move(voices));
}

} // namespace engine
