#include "ui/controls/ButtonAnimation.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Type.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"
#include "foundation/easing/TimeEquation.h"
#include "ui/panels/UIManager.h"

REGISTER_TYPE(Quel::UI::ButtonAnimation);

namespace Quel::UI {

void ButtonAnimation::reflect(engine::Type<ButtonAnimation>& type)
{
    type.property("target", &ButtonAnimation::target);
}

engine::Object* ButtonAnimation::target() const
{
    if (engine::Object* icon = object().find("icon")) {
        return icon;
    }
    if (auto* toggle = getComponent<engine::Toggle>()) {
        engine::Graphic* g = toggle->isOn() ? toggle->graphic.get() : toggle->targetGraphic.get();
        return g ? &g->object() : nullptr;
    }
    return nullptr;
}

void ButtonAnimation::onPointerEnter(engine::PointerEventData&)
{
    if (UIManager* m = UIManager::singleton()) {
        m->playHoverSound();
    }
}

void ButtonAnimation::onPointerDown(engine::PointerEventData&)
{
    if (engine::Object* t = target()) {
        t->transform().setLocalScale(engine::Vector3(pressedScale));
    }
    if (auto* source = getComponent<engine::AudioSource>()) {
        source->play();
    } else if (UIManager* m = UIManager::singleton()) {
        m->playClickSound();
    }
    // A spring-back still running is cut off.
    stopAllRoutines();
}

void ButtonAnimation::onPointerUp(engine::PointerEventData& pointer)
{
    if (engine::Object* t = target()) {
        startRoutine(onPointerUpE(&pointer, t));
    }
}

engine::Routine ButtonAnimation::onPointerUpE(engine::PointerEventData*, Ref<engine::Object> target)
{
    if (!target) {
        co_return;
    }
    const engine::Vector3 b = target->transform().localScale();
    // Not clamped: the curve overshoots 1 before it settles on exactly 1.
    for (float v : TimeEquation().outBack().playRealtime(springTime)) {
        if (!target) {
            co_return;
        }
        target->transform().setLocalScale(b + (engine::Vector3(1.0f) - b) * v);
        co_await engine::nextFrame();
    }
}

} // namespace Quel::UI
