#pragma once

#include "engine/core/Script.h"
#include "ui/panels/UIInterfaces.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
template <class T>
class Type;
}

namespace Quel::UI {

/// Keeps a panel's heavy views out of memory until the panel is shown: the manager's fade-in runs
/// `onLoadUI`, which copies the templates named in `resources` under the panel; hiding the panel
/// destroys the copies again (unless `destroyByHide` is cleared). A copy of "menu_view" under the
/// panel "menu" is named "view".
class UIViewResourceLoader : public engine::Script, public IOnLoadUI {
public:
    bool destroyByHide = true;
    std::vector<std::string> resources; ///< Template names, in load order; folders allowed ("ui/menu_view").

    /// A view is present: a direct child whose name contains "view".
    bool isLoad() const;
    engine::Routine onLoadUI() override;
    engine::Routine onPanelVisible(bool v);
    engine::Routine onUIViewDestroy();
    /// Starts the view destruction on every loader under the UI root that has views.
    static void broadcastMessage_onUIViewDestroy();
    /// The child name a template name gives: its last path segment, "(Clone)" and every
    /// "<panel name>_" removed.
    std::string childName(std::string_view resourceName) const;

    static void reflect(engine::Type<UIViewResourceLoader>& type);

protected:
    void awake() override;

private:
    /// Removes the views now (the body of a pending destruction).
    void destroyViews();

    bool destroyPending_ = false;
    engine::RoutineHandle destroyRoutine_;
};

} // namespace Quel::UI
