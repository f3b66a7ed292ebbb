#pragma once

#include "ui/panels/BasePanel.h"
#include "ui/panels/UIInterfaces.h"

#include <string_view>
#include <vector>

namespace engine {
class Button;
class RectTransform;
class Toggle;
} // namespace engine

namespace Quel::UI {

class ToggleHandler;

/// A tab bar, itself a panel: the toggle that is child i of `root` opens page i (a panel on another
/// channel) and closes it when switched off. The open page is the panel shown and hidden with the bar.
class Tables : public BasePanel<>, public IUIPanelBinding {
public:
    static constexpr std::string_view onValueChangedFunctionStr = "on_TableToggle";

    Ref<engine::RectTransform> root; ///< The row of tabs; default "view/tables".
    std::vector<Ref<UIPanel>> pages; ///< Page i belongs to child i of `root`; entries may be empty.
    bool setToggleOff_InFadeOut = true; ///< The active tab starts unselected the next time the bar shows.

    std::vector<engine::Toggle*> toggles() const;
    /// Wires each tab that has a page; run again on every views-loaded report, it wires nothing twice.
    void onViewLoadComplete();
    engine::Routine on_TableToggle(engine::Toggle* t);
    void onTableToggle(int index);
    engine::Routine onFadeOutStart();
    void onFadeOutTables();
    static ToggleHandler* getToggleHandler(engine::Toggle* t);
    UIPanel* getTarget() override;
    engine::Toggle* getToggleIsOn() const;

    static void reflect(engine::Type<Tables>& type);

private:
    /// The page of child `position`, none when out of range or empty.
    UIPanel* pageAt(int position) const;
    /// The sibling index of `t` under `root`, -1 when it is not a child of it.
    int positionOf(const engine::Component* c) const;
};

/// A bar of buttons, itself a panel: the button that is child i of `root` opens page i in place of
/// whatever that page's channel shows, optionally on the bar's own channel.
class NextTables : public BasePanel<> {
public:
    static constexpr std::string_view onClickFunctionStr = "on_TableNext";

    Ref<engine::RectTransform> root; ///< The row of buttons; default "view/tables".
    std::vector<Ref<UIPanel>> pages;
    bool forceChannel = false; ///< Borrow the bar's channel; the page gets its own back after it hides.

    std::vector<engine::Button*> buttons() const;
    void onViewLoadComplete();
    engine::Routine on_TableNext(engine::Button* b);
    void onTableNext(int index);

    static void reflect(engine::Type<NextTables>& type);

private:
    UIPanel* pageAt(int position) const;
    int positionOf(const engine::Component* c) const;
};

} // namespace Quel::UI
