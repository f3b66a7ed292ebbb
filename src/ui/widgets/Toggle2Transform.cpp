/*
 * Passes a toggle's value changes on to the active state of a target object, from awake until
 * onDestroy.
 */
#include "ui/widgets/Toggle2Transform.h"

#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "engine/ui/Toggle.h"

REGISTER_TYPE(Quel::UI::Toggle2Transform);

namespace Quel::UI {

void Toggle2Transform::reflect(engine::Type<Toggle2Transform>& type)
{
    type.field("target", &Toggle2Transform::target);
}

void Toggle2Transform::awake()
{
    toggle_ = getComponent<engine::Toggle>();
    if (!toggle_) {
        engine::Log::error("toggle == null", this);
        return;
    }
    // The lambda captures this, so it must not outlive the component; the id kept here is what
    // onDestroy needs to remove it.
    listener_ = toggle_->onValueChanged.addListener([this](bool isOn) { onToggle(isOn); });
}

void Toggle2Transform::onDestroy()
{
    if (toggle_) {
        toggle_->onValueChanged.removeListener(listener_);
    }
}

void Toggle2Transform::onToggle(bool isOn)
{
    if (!target) {
        engine::Log::error("target == null", this);
        return;
    }
    target->setActive(isOn);
}

} // namespace Quel::UI
