#pragma once

#include "engine/ui/Toggle.h"
#include "ui/panels/BasePanel.h"

#include <vector>

namespace engine {
template <class T>
class Type;
} // namespace engine

namespace Quel::UI {

/// "on_back" (a button named "_back") fades its panel out and `back`, the panel that opened it
/// with `In(thisPanel)`, in. Disabled, it ignores the message.
class BPanel : public BasePanel<> {
public:
    Ref<UIPanel> back;

    engine::Routine on_back();

    static void reflect(engine::Type<BPanel>& type);
};

/// "on_close" fades its panel out; a tab page's toggle follows the page's visibility silently.
class CPanel : public BasePanel<> {
public:
    Ref<engine::Toggle> _toggle;

    engine::Routine on_close();
    void onTablesToggleOn(engine::Toggle* toggle) { _toggle = toggle; }
    void onPanelVisible(bool v);

    static void reflect(engine::Type<CPanel>& type);
};

/// "on_next" fades its panel out and `next` in, with this panel as `next`'s way back.
class NPanel : public BasePanel<> {
public:
    Ref<UIPanel> next;

    engine::Routine on_next();

    static void reflect(engine::Type<NPanel>& type);
};

/// Puts a page shown on a borrowed channel back on `channel` at its first hide, then goes.
class ResetChannel : public engine::Script {
public:
    int channel = 0;

    engine::Routine onPanelVisible(bool v);

    static void reflect(engine::Type<ResetChannel>& type);
};

/// A stack of panels that never holds one twice; the last pushed is on top.
class UIHistory : public engine::Script {
public:
    int count() const { return static_cast<int>(stack.size()); }
    UIPanel* peek() const;
    UIPanel* pop();
    void push(UIPanel* panel);
    void clear() { stack.clear(); }
    void printHistory() const;

    static void reflect(engine::Type<UIHistory>& type);

private:
    std::vector<Ref<UIPanel>> stack; ///< Bottom first.
};

} // namespace Quel::UI
