#pragma once

#include "ui/panels/BasePanel.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Text;
class Object;
template <class T>
class Type;
} // namespace engine

namespace Quel::UI {

/// A progress panel: a formatted progress line, an information line, and quit, next and back
/// buttons that its user reveals. Every showing starts with next and back hidden, progress 0 and
/// `quit` cleared.
class ProgressPanel : public BasePanel<ProgressPanel> {
public:
    Ref<engine::Text> text;     ///< Default "view/text".
    Ref<engine::Text> infoText; ///< Default "view/info".
    Ref<engine::Object> _quit;  ///< The buttons; default "view/_quit", "view/_next", "view/_back".
    Ref<engine::Object> _next;
    Ref<engine::Object> _back;
    bool quit = false; ///< The quit button was pressed.
    /// Literal text with `{0}`, `{0:P}` / `{0:Pn}` (a percentage, 2 or n decimals) or `{0:Fn}` (n
    /// decimals) for the value; `{{` and `}}` are braces.
    std::string progressTextFormat = "Loading...  {0:P}";

    void setProgress(float value);
    void setInfo(const std::string& value);
    void showQuitButton();
    void showNextButton();
    void showBackButton();
    /// Sends "on_next" to its own object (a `NPanel` there goes on).
    void inNextPanel();

    void on_quit() { quit = true; }
    void onViewLoadComplete();
    void onPanelVisible(bool v);

    /// `format` with `value` put in, or nothing when the format holds anything but the forms above.
    static std::optional<std::string> formatProgress(std::string_view format, float value);

    static void reflect(engine::Type<ProgressPanel>& type);
};

} // namespace Quel::UI
