/*
 * Finds a screen's panel by resolving the class name to a registered type and checking the UI
 * root's direct children in order, the first match winning.
 */
#include "game/screens/Screens.h"

#include "engine/core/Object.h"
#include "engine/core/TypeInfo.h"
#include "ui/panels/UIManager.h"
#include "ui/panels/UIPanel.h"

Quel::UI::UIPanel* gameScreen(std::string_view panelClass)
{
    Quel::UI::UIManager* ui = Quel::UI::UIManager::singleton();
    const engine::TypeInfo* type = engine::TypeRegistry::find(panelClass);
    if (!ui || !type) {
        return nullptr;
    }
    const engine::Object& root = ui->object();
    for (std::size_t i = 0; i < root.childCount(); ++i) {
        engine::Object* screen = root.child(i);
        // The named class just picks the screen; callers get the common panel type and need no
        // concrete header.
        if (screen->getComponent(*type)) {
            return screen->getComponent<Quel::UI::UIPanel>();
        }
    }
    return nullptr;
}
