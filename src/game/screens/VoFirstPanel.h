#pragma once

#include "ui/panels/BasePanel.h"

namespace engine {
template <class T>
class Type;
} // namespace engine

/// The title screen, shown at start: its next button (the `NPanel` beside it) leads to the menu.
class VoFirstPanel : public Quel::UI::BasePanel<VoFirstPanel> {
public:
    /// Points the next button at the menu.
    void onViewLoadComplete();

    static void reflect(engine::Type<VoFirstPanel>& type);
};
