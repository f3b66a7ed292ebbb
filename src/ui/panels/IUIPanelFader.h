#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Quel::UI {

class UIPanel;

/// The look of a panel's transition. The manager runs `In` after the panel has become visible and
/// `Out` before it becomes hidden; each routine ends when its transition is over. The UI root carries
/// exactly one fader.
class IUIPanelFader {
public:
    virtual engine::Routine In(engine::Ref<UIPanel> panel) = 0;
    virtual engine::Routine Out(engine::Ref<UIPanel> panel) = 0;

protected:
    ~IUIPanelFader() = default;
};

} // namespace Quel::UI
