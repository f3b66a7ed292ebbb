#pragma once

#include "engine/core/Routine.h"

namespace Quel::UI {

class UIPanel;

/// A control below a panel that the panel refreshes: `onEnableUI` when the panel is shown (and after
/// `onDisableUI` when it is updated), `onDisableUI` when it is hidden. Inactive elements are reached
/// too. A returned routine runs on the panel.
class IUIElement {
public:
    virtual engine::Routine onEnableUI() = 0;
    virtual void onDisableUI() = 0;

protected:
    ~IUIElement() = default;
};

/// Work that runs, to its end, before a panel is faded in (the view loader's loading).
class IOnLoadUI {
public:
    virtual engine::Routine onLoadUI() = 0;

protected:
    ~IOnLoadUI() = default;
};

/// A panel tied to this one: hidden with it at creation.
class IUIPanelBinding {
public:
    virtual UIPanel* getTarget() = 0;

protected:
    ~IUIPanelBinding() = default;
};

/// Something shown and hidden with its own animation.
class IVisible {
public:
    virtual bool visible() const = 0;
    virtual void setVisible(bool v) = 0;

protected:
    ~IVisible() = default;
};

} // namespace Quel::UI
