/*
 * Switches off the source's own start in awake and plays it with the delay in start, so it does
 * not sound early; a missing source is logged in awake and passed over quietly in start.
 */
#include "foundation/helpers/AudioDelayPlay.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Type.h"

REGISTER_TYPE(Quel::AudioDelayPlay);

namespace Quel {

void AudioDelayPlay::reflect(engine::Type<AudioDelayPlay>& type)
{
    type.field("delay", &AudioDelayPlay::delay);
}

void AudioDelayPlay::awake()
{
    if (auto* audio = getComponent<engine::AudioSource>()) {
        audio->playOnAwake = false;
    } else {
        engine::Log::error("audio == null", this);
    }
}

void AudioDelayPlay::start()
{
    if (auto* audio = getComponent<engine::AudioSource>()) {
        audio->playDelayed(delay);
    }
}

} // namespace Quel
