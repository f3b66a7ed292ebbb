/*
 * Keeps one master volume for the whole process, not one per listener, and enters each listener in
 * the current world's Mixer while it is enabled.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/Mixer.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Type.h"
#include "engine/core/World.h"

#include <cmath>
#include <string>

REGISTER_TYPE(engine::AudioListener);

namespace engine {
namespace {

float gVolume = 1.0f;

} // namespace

void AudioListener::reflect(Type<AudioListener>& type)
{
    type.method("volume", &AudioListener::volume).method("setVolume", &AudioListener::setVolume);
}

float AudioListener::volume()
{
    return gVolume;
}

void AudioListener::setVolume(float volume)
{
    // Comparisons with NaN are false, so clamping cannot be relied on to bring it into range.
    if (std::isnan(volume)) {
        Log::error("AudioListener.volume: NaN refused, the volume stays " + std::to_string(gVolume));
        return;
    }
    gVolume = math::clamp01(volume);
}

void AudioListener::onEnable()
{
    World::current().service<Mixer>().addListener(*this);
}

AudioListener::~AudioListener()
{
    // Covers a listener deleted without being disabled first; with no mixer there is nothing to
    // leave.
    if (mixer_) {
        mixer_->removeListener(*this);
    }
}

void AudioListener::onDisable()
{
    if (mixer_) {
        mixer_->removeListener(*this);
    }
}

} // namespace engine
