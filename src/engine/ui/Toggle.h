#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class ToggleGroup;

/// An on-off switch. A click flips it; `onValueChanged` announces every change of `isOn`, also while
/// the toggle is disabled (a change that a group refuses is no change). In an enabled group, turning
/// it on turns the others off first.
class Toggle final : public Selectable, public IPointerClickHandler {
public:
    enum class ToggleTransition { None, Fade };

    /// The mark shown while on, faded in and out with `Fade`.
    Ref<Graphic> graphic;
    ToggleTransition toggleTransition = ToggleTransition::Fade;
    UIEvent<bool> onValueChanged;

    /// Scene data and the runner's `set` write it without announcing it; `setIsOn` announces.
    bool isOn() const { return isOn_; }
    void setIsOn(bool on) { set(on, true); }
    /// Changes it (the group's rules still hold) without announcing it.
    void setIsOnWithoutNotify(bool on) { set(on, false); }
    ToggleGroup* group() const;
    void setGroup(ToggleGroup* group);

    void onPointerClick(PointerEventData& pointer) override;

    static void reflect(Type<Toggle>& type);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class ToggleGroup;
    void set(bool on, bool notify);
    void showMark(bool instant);
    bool inLiveGroup() const;

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

} // namespace engine
