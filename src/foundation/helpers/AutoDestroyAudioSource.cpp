/*
 * Polls the audio source from a routine begun in start and destroys the whole object when the
 * source is missing or no longer playing.
 */
#include "foundation/helpers/AutoDestroyAudioSource.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Type.h"
#include "foundation/helpers/EntityEx.h"

REGISTER_TYPE(Quel::AutoDestroyAudioSource);

namespace Quel {

namespace {
constexpr double kFirstLook = 0.5; ///< Seconds of game time before the first look.
} // namespace

void AutoDestroyAudioSource::reflect(engine::Type<AutoDestroyAudioSource>& type)
{
    type.method("waitAndDestroyE", &AutoDestroyAudioSource::waitAndDestroyE, engine::Access::Private);
}

void AutoDestroyAudioSource::start()
{
    startRoutine(waitAndDestroyE());
}

engine::Routine AutoDestroyAudioSource::waitAndDestroyE()
{
    // A source that has not begun to play by the end of this wait is taken for a finished one.
    co_await engine::seconds(kFirstLook);
    for (;;) {
        auto* audio = getComponent<engine::AudioSource>();
        if (!audio || !audio->isPlaying()) {
            EntityEx::destroyEnt(this);
        }
        co_await engine::nextFrame();
        co_await engine::nextFrame();
    }
}

} // namespace Quel
