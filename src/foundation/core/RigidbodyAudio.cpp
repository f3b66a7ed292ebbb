/*
 * Finds an audio source when the component is created and plays it on each new contact above a
 * speed limit.
 */
#include "foundation/core/RigidbodyAudio.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "engine/physics/Collision.h"

REGISTER_TYPE(Quel::RigidbodyAudio);

namespace Quel {

void RigidbodyAudio::reflect(engine::Type<RigidbodyAudio>& type)
{
    type.field("playAudioByRelativeVelocity", &RigidbodyAudio::playAudioByRelativeVelocity)
        .field("audio", &RigidbodyAudio::audio);
}

void RigidbodyAudio::awake()
{
    if (!audio) {
        audio = getComponentInChildren<engine::AudioSource>(false);
    }
    if (!audio) {
        engine::Log::error("audio == null", this);
        return;
    }
    // Contacts alone should start the sound, not the source's own creation.
    audio->playOnAwake = false;
}

void RigidbodyAudio::onCollisionEnter(const engine::Collision& collision)
{
    // The comparison is strict: with the limit at 2, a relative velocity of (0, 2, 0) stays silent
    // and (3, 4, 0), length 5, plays. The source may still be missing after awake.
    if (audio && engine::math::length(collision.relativeVelocity) > playAudioByRelativeVelocity) {
        audio->play();
    }
}

} // namespace Quel
