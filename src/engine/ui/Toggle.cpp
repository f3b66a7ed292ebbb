/*
 * Keeps an on-off state, shows it by fading a mark, and lets a group overrule changes. Clicks and
 * both setters end in set(), which stores the value, consults the group, updates the mark and then
 * announces. The group is consulted only while it and the toggle are both enabled; onEnable
 * catches up on what was set before.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/Type.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UIEventFields.h"
#include "engine/ui/UISystem.h"

namespace engine {

REGISTER_TYPE(engine::Toggle);
REGISTER_ENUM(engine::Toggle::ToggleTransition, {"None", 0}, {"Fade", 1});

namespace {
constexpr float kMarkFadeSeconds = 0.1f;
}

void Toggle::reflect(Type<Toggle>& type)
{
    type.base<Selectable>()
        .field("graphic", &Toggle::graphic)
        .field("toggleTransition", &Toggle::toggleTransition)
        .field("onValueChanged", &Toggle::onValueChanged)
        .property("isOn", &Toggle::isOn, &Toggle::setIsOnWithoutNotify)
        // A field, so that copies of templates keep it (pointed into the copy); the toggle joins it
        // when enabled, and code changes it through setGroup.
        .field("group", &Toggle::group_)
        .method("setIsOn", &Toggle::setIsOn)
        .method("setIsOnWithoutNotify", &Toggle::setIsOnWithoutNotify);
}

ToggleGroup* Toggle::group() const
{
    return group_.get();
}

bool Toggle::inLiveGroup() const
{
    ToggleGroup* g = group_.get();
    return g && g->isActiveAndEnabled() && isActiveAndEnabled();
}

// A disabled toggle only stores the group and joins in onEnable. Registering comes before
// notifying: the group must count this toggle as on, or it would refuse to let the previous one go
// off.
void Toggle::setGroup(ToggleGroup* group)
{
    if (group == group_.get()) {
        return;
    }
    if (ToggleGroup* old = group_.get()) {
        old->unregisterToggle(*this);
    }
    group_ = group;
    if (group && isActiveAndEnabled()) {
        group->registerToggle(*this);
        if (isOn_ && group->isActiveAndEnabled()) {
            group->notifyToggleOn(*this);
        }
    }
}

void Toggle::set(bool on, bool notify)
{
    if (on == isOn_) {
        return;
    }
    // Stored before asking the group, so anyTogglesOn() already sees the new value. Turning B on
    // while A is on makes A announce false first, then B true. Turning off the last one is
    // reverted here unless allowSwitchOff is set.
    isOn_ = on;
    if (inLiveGroup()) {
        ToggleGroup& g = *group_;
        if (isOn_ || (!g.anyTogglesOn() && !g.allowSwitchOff)) {
            isOn_ = true;
            g.notifyToggleOn(*this, notify);
        }
    }
    showMark(toggleTransition == ToggleTransition::None);
    if (isOn_ != on) {
        return; // the group kept it on
    }
    if (notify) {
        onValueChanged.invoke(isOn_);
    }
}

void Toggle::showMark(bool instant)
{
    if (Graphic* mark = graphic.get()) {
        mark->crossFadeTint(Color(1.0f, 1.0f, 1.0f, isOn_ ? 1.0f : 0.0f), instant ? 0.0f : kMarkFadeSeconds);
    }
}

void Toggle::onPointerClick(PointerEventData& pointer)
{
    if (pointer.button == 0 && isActiveAndEnabled() && isInteractable()) {
        setIsOn(!isOn_);
    }
}

void Toggle::onEnable()
{
    Selectable::onEnable();
    if (ToggleGroup* g = group_.get()) {
        g->registerToggle(*this);
        if (isOn_ && g->isActiveAndEnabled()) {
            g->notifyToggleOn(*this);
        }
    }
    showMark(true);
}

// The group holds plain pointers, so the entry must go. isOn_ and group_ stay, and enabling joins
// again.
void Toggle::onDisable()
{
    if (ToggleGroup* g = group_.get()) {
        g->unregisterToggle(*this);
    }
    Selectable::onDisable();
}

} // namespace engine
