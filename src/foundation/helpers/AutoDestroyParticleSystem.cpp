/*
 * Settles the stop time in awake and hands it in start to the shared routine that stops and
 * destroys.
 */
#include "foundation/helpers/AutoDestroyParticleSystem.h"

#include "engine/core/Type.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/helpers/ParticleSystemEx.h"

REGISTER_TYPE(Quel::AutoDestroyParticleSystem);

namespace Quel {

void AutoDestroyParticleSystem::reflect(engine::Type<AutoDestroyParticleSystem>& type)
{
    type.field("stopTime", &AutoDestroyParticleSystem::stopTime);
}

void AutoDestroyParticleSystem::awake()
{
    // With a duration of 5, a stopTime of -1 becomes 5, while 0 or more is kept.
    if (auto* ps = getComponent<engine::ParticleSystem>(); ps && stopTime < 0.0f) {
        stopTime = ps->duration;
    }
}

void AutoDestroyParticleSystem::start()
{
    startRoutine(ParticleSystemEx::stopAndDestroyParticleSystemE(this, stopTime, -1.0f));
}

} // namespace Quel
