/*
 * Keeps a list of enabled toggles and makes their states exclusive. Toggle::set calls
 * notifyToggleOn for immediate changes, while ensureValidState repairs what built up without it,
 * such as several toggles switched on while the group was disabled.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/core/Type.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UISystem.h"

#include <algorithm>

namespace engine {

REGISTER_TYPE(engine::ToggleGroup);

void ToggleGroup::reflect(Type<ToggleGroup>& type)
{
    type.field("allowSwitchOff", &ToggleGroup::allowSwitchOff)
        .method("anyTogglesOn", &ToggleGroup::anyTogglesOn)
        .method("setAllTogglesOff", &ToggleGroup::setAllTogglesOff)
        .method("ensureValidState", &ToggleGroup::ensureValidState);
}

// Covers registered toggles only, so a disabled one does not count even if it is on.
bool ToggleGroup::anyTogglesOn() const
{
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Toggle* t) { return t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::activeToggles() const
{
    std::vector<Toggle*> out;
    std::copy_if(toggles_.begin(), toggles_.end(), std::back_inserter(out),
                 [](const Toggle* t) { return t->isOn(); });
    return out;
}

void ToggleGroup::setAllTogglesOff(bool notify)
{
    bool was = allowSwitchOff;
    // Otherwise Toggle::set would turn the last one back on. The group may then have none on until
    // ensureValidState runs.
    allowSwitchOff = true;
    for (Toggle* t : std::vector<Toggle*>(toggles_)) {
        if (notify) {
            t->setIsOn(false);
        } else {
            t->setIsOnWithoutNotify(false);
        }
    }
    allowSwitchOff = was;
}

// `toggle` must be registered and already on, since the others may only go off while another
// counts as on.
void ToggleGroup::notifyToggleOn(Toggle& toggle, bool notify)
{
    // A copy: the callbacks of the others may change the group.
    for (Toggle* t : std::vector<Toggle*>(toggles_)) {
        if (t == &toggle || !t->isOn()) {
            continue;
        }
        if (notify) {
            t->setIsOn(false);
        } else {
            t->setIsOnWithoutNotify(false);
        }
    }
}

void ToggleGroup::ensureValidState()
{
    // Cleared first, so a toggle registered by a callback below requests a new check.
    checkPending_ = false;
    if (!allowSwitchOff && !anyTogglesOn() && !toggles_.empty()) {
        toggles_.front()->setIsOn(true);
        notifyToggleOn(*toggles_.front());
    }
    std::vector<Toggle*> on = activeToggles();
    if (on.size() > 1) {
        // The earliest registered wins: with B and C on in [A, B, C], C goes off.
        Toggle* first = on.front();
        for (Toggle* t : on) {
            if (t != first) {
                t->setIsOn(false);
            }
        }
    }
}

void ToggleGroup::registerToggle(Toggle& toggle)
{
    // Registering twice keeps one entry but still requests a check.
    if (std::find(toggles_.begin(), toggles_.end(), &toggle) == toggles_.end()) {
        toggles_.push_back(&toggle);
    }
    checkPending_ = true;
}

void ToggleGroup::unregisterToggle(Toggle& toggle)
{
    std::erase(toggles_, &toggle);
}

void ToggleGroup::onEnable()
{
    checkPending_ = true;
    UISystem::enlist(UISystem::of().toggleGroups, this);
}

void ToggleGroup::onDisable()
{
    // Without a UI system there is no list to leave. toggles_ is kept for the next enabling.
    if (UISystem* ui = UISystem::find()) {
        UISystem::unlist(ui->toggleGroups, this);
    }
}

} // namespace engine
