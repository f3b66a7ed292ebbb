/*
 * Sets an object's collider up as a trigger and, in TriggerBehaviour2, switches it off and on in
 * an endless timed cycle. start() launches cycleE(), which changes the collider through setLive();
 * that also records the off state, so onDisable() knows whether there is something to restore. The
 * effect calls are passed on to ParticleSystemEx.
 */
#include "foundation/core/TriggerBehaviour.h"

#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/core/QuelConfig.h"
#include "foundation/helpers/ParticleSystemEx.h"

REGISTER_TYPE(Quel::TriggerBehaviour);
REGISTER_TYPE(Quel::TriggerBehaviour2);

namespace Quel {

void TriggerBehaviour::reflect(engine::Type<TriggerBehaviour>& type)
{
    type.field("trigger", &TriggerBehaviour::trigger).method("reset", &TriggerBehaviour::reset);
}

void TriggerBehaviour::awake()
{
    // A missing "trigger" layer is -1: the object keeps its layer rather than taking bit 31's.
    if (QuelConfig* config = QuelConfig::singleton(); config && config->triggerLayer >= 0) {
        object().setLayer(config->triggerLayer);
    }
    // The layer is already set by now, so an object without a collider moves to it too.
    trigger = getComponent<engine::Collider>();
    if (!trigger) {
        engine::Log::error("trigger == null", this);
        return;
    }
    trigger->isTrigger = true;
}

void TriggerBehaviour::reset()
{
    if (trigger) {
        trigger->isTrigger = true;
    }
    object().setActive(true);
}

void TriggerBehaviour::playFx(engine::ParticleSystem* fx)
{
    ParticleSystemEx::playFx(fx);
}

engine::Routine TriggerBehaviour::stopAndWaitFx(engine::ParticleSystem* fx)
{
    return ParticleSystemEx::stopAndWaitFx(fx);
}

engine::Routine TriggerBehaviour::playAndWaitStopFx(engine::ParticleSystem* fx)
{
    return ParticleSystemEx::playAndWaitStopFx(fx);
}

void TriggerBehaviour2::reflect(engine::Type<TriggerBehaviour2>& type)
{
    type.base<TriggerBehaviour>()
        .field("delayTime", &TriggerBehaviour2::delayTime)
        .field("invokeTime", &TriggerBehaviour2::invokeTime)
        .field("triggerTime", &TriggerBehaviour2::triggerTime)
        .field("fx", &TriggerBehaviour2::fx)
        .field("invokeFx", &TriggerBehaviour2::invokeFx)
        .method("cycleE", &TriggerBehaviour2::cycleE, engine::Access::Private);
}

void TriggerBehaviour2::start()
{
    startRoutine(cycleE());
}

void TriggerBehaviour2::onDisable()
{
    // Disabling in the off phase would otherwise leave the collider switched off.
    if (switchedOff_) {
        setLive(true);
    }
}

void TriggerBehaviour2::setLive(bool live)
{
    if (trigger) {
        trigger->setEnabled(live);
    }
    switchedOff_ = !live;
}

engine::Routine TriggerBehaviour2::cycleE()
{
    // Without a positive off time there is no cycle: the collider is never switched and neither
    // effect plays.
    if (invokeTime <= 0.0f) {
        co_return;
    }
    co_await engine::seconds(delayTime);
    // With delayTime 1, invokeTime 2, triggerTime 3 and no invokeFx, the collider is switched off
    // at second 1, on at 3 and off again at 6.
    for (;;) {
        setLive(false);
        co_await engine::seconds(invokeTime);
        if (invokeFx) {
            // The collider stays off while this effect is awaited, so the off phase lasts longer
            // than invokeTime.
            co_await playAndWaitStopFx(invokeFx.get());
        }
        setLive(true);
        playFx(fx.get());
        co_await engine::seconds(triggerTime);
    }
}

} // namespace Quel
