#pragma once

#include "ui/panels/BasePanel.h"

#include <string>

namespace engine {
template <class T>
class Type;
} // namespace engine

namespace Quel::UI {

/// A question dialog: a text and up to two answer buttons ("view/buttons/_yes", "view/buttons/_no",
/// each with a label child "text"), filled by a chain of calls. The caller shows it, waits frame by
/// frame while `dialoging()` holds, then reads `yes()`; the answer does not hide the box (the caller's
/// `Out()` or a `BPanel` does).
///
///     box->show("Quit the level?", "quit", "stay");
///     while (box->dialoging()) co_await engine::nextFrame();
class MessageBox : public BasePanel<MessageBox> {
public:
    bool yes() const { return yes_; }
    void setYes(bool v) { yes_ = v; }
    bool no() const { return !yes_; }
    bool dialoging() const { return _dialoging; }

    MessageBox* Message(const std::string& msg);
    /// An empty label hides the button; a label shows it (again) with that text.
    MessageBox* Yes(const std::string& label);
    MessageBox* No(const std::string& label);
    /// Whether "on_back" closes the box (its `BPanel`).
    MessageBox* autoBack(bool v);
    MessageBox* show();
    MessageBox* show(const std::string& msg);
    MessageBox* show(const std::string& msg, const std::string& yes, const std::string& no);

    void on_yes();
    void on_no();
    void onViewLoadComplete() {}
    engine::Routine onPanelVisible(bool v);

    /// A second box removes its whole object, quietly.
    void doubleHandle() override;

    static void reflect(engine::Type<MessageBox>& type);

private:
    MessageBox* label(const char* button, const std::string& text);
    engine::Routine showE();

    bool yes_ = false;
    bool _dialoging = false;
};

} // namespace Quel::UI
