/*
 * Links the title screen to the menu by setting the target of the NPanel on the same object.
 */
#include "game/screens/VoFirstPanel.h"

#include "engine/core/Type.h"
#include "game/screens/Screens.h"
#include "ui/panels/NavigationPanels.h"

REGISTER_TYPE(VoFirstPanel);

void VoFirstPanel::reflect(engine::Type<VoFirstPanel>& type)
{
    type.base<Quel::Singleton<VoFirstPanel>>().method("onViewLoadComplete",
                                                      &VoFirstPanel::onViewLoadComplete);
}

void VoFirstPanel::onViewLoadComplete()
{
    if (auto* next = getComponent<Quel::UI::NPanel>()) {
        // Overwrites any earlier target, with null if no menu screen is found.
        next->next = gameScreen("VoMenuPanel");
    }
}
