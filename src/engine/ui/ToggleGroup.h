#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace engine {

class Toggle;

/// At most one of its toggles is on. Without `allowSwitchOff` one always is: the last one on cannot
/// be turned off, and when none is on the first is turned on (checked in the UI's layout phase).
class ToggleGroup final : public Component {
public:
    bool allowSwitchOff = false;

    bool anyTogglesOn() const;
    std::vector<Toggle*> activeToggles() const;
    /// Turns every toggle off, announcing each change when `notify`.
    void setAllTogglesOff(bool notify = true);
    /// Turns the other toggles off (announcing it when `notify`); the toggle itself is already on.
    void notifyToggleOn(Toggle& toggle, bool notify = true);
    void ensureValidState();
    const std::vector<Toggle*>& toggles() const { return toggles_; }

    static void reflect(Type<ToggleGroup>& type);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class Toggle;
    friend class UISystem;
    void registerToggle(Toggle& toggle);
    void unregisterToggle(Toggle& toggle);

    std::vector<Toggle*> toggles_;
    bool checkPending_ = false;
};

} // namespace engine
