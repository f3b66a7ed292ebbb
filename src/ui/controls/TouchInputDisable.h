#pragma once

#include "ui/panels/UIManager.h"

namespace Quel::UI {

/// Switches the UI's input off for its lifetime. Scopes do not nest: the first to end switches
/// input on again. Unlike `UIManager::InputDisable` it logs nothing when input is already off.
class TouchInputDisable {
public:
    TouchInputDisable()
    {
        if (UIManager* m = UIManager::singleton()) {
            m->setInputEnabled(false);
        }
    }
    ~TouchInputDisable() { Dispose(); }
    TouchInputDisable(const TouchInputDisable&) = delete;
    TouchInputDisable& operator=(const TouchInputDisable&) = delete;

    /// Switches input on; later calls, and the end of the scope, do nothing more.
    void Dispose()
    {
        if (disposed_) {
            return;
        }
        disposed_ = true;
        if (UIManager* m = UIManager::singleton()) {
            m->setInputEnabled(true);
        }
    }

private:
    bool disposed_ = false;
};

} // namespace Quel::UI
