/*
 * Fills, shows and answers a question dialog with two buttons. The setters write into children
 * found by path and return the box, so calls can be chained. Showing raises the pending flag, then
 * starts a routine that waits for a running fade and fades the panel in. The button handlers store
 * the answer and lower the flag that a waiting caller polls.
 */
#include "ui/panels/MessageBox.h"

#include "engine/core/Type.h"
#include "foundation/helpers/ChildPath.h"
#include "foundation/helpers/EntityEx.h"
#include "foundation/helpers/TextEx.h"
#include "ui/panels/NavigationPanels.h"

REGISTER_TYPE(Quel::UI::MessageBox);

namespace Quel::UI {

void MessageBox::reflect(engine::Type<MessageBox>& type)
{
    // `show` has three overloads, so the cast below is needed to pick the one that takes a single
    // text.
    type.property("yes", &MessageBox::yes, &MessageBox::setYes)
        .property("no", &MessageBox::no)
        .property("dialoging", &MessageBox::dialoging)
        .method("Message", &MessageBox::Message)
        .method("Yes", &MessageBox::Yes)
        .method("No", &MessageBox::No)
        .method("autoBack", &MessageBox::autoBack)
        .method("show", static_cast<MessageBox* (MessageBox::*)(const std::string&)>(&MessageBox::show))
        .method("on_yes", &MessageBox::on_yes)
        .method("on_no", &MessageBox::on_no)
        .method("onViewLoadComplete", &MessageBox::onViewLoadComplete)
        .method("onPanelVisible", &MessageBox::onPanelVisible);
}

MessageBox* MessageBox::Message(const std::string& msg)
{
    TextEx::autoSetText(this, "view/text", msg);
    return this;
}

MessageBox* MessageBox::label(const char* button, const std::string& text)
{
    engine::Object* b = childAtPath(this, std::string("view/buttons/") + button);
    // A box without this button ignores the label, and the chain goes on.
    if (!b) {
        return this;
    }
    // A label given again brings back a button that an empty one hid.
    b->setActive(!text.empty());
    if (!text.empty()) {
        TextEx::autoSetText(this, std::string("view/buttons/") + button + "/text", text);
    }
    return this;
}

MessageBox* MessageBox::Yes(const std::string& text)
{
    return label("_yes", text);
}

MessageBox* MessageBox::No(const std::string& text)
{
    return label("_no", text);
}

MessageBox* MessageBox::autoBack(bool v)
{
    if (auto* back = getComponent<BPanel>()) {
        back->setEnabled(v);
    }
    return this;
}

MessageBox* MessageBox::show()
{
    if (visible()) {
        engine::Log::error("MessageBox  visible == true", this);
    }
    // Raised before the routine starts: a caller that polls right after this call must not find
    // the flag down and read an earlier answer.
    _dialoging = true;
    startRoutine(showE());
    return this;
}

MessageBox* MessageBox::show(const std::string& msg)
{
    Message(msg);
    return show();
}

MessageBox* MessageBox::show(const std::string& msg, const std::string& yes, const std::string& no)
{
    Message(msg);
    // An empty text hides its button, so show("Saved", "ok", "") leaves one to press.
    Yes(yes);
    No(no);
    return show();
}

engine::Routine MessageBox::showE()
{
    // The box may still be fading out from its last question.
    while (fading()) {
        co_await engine::nextFrame();
    }
    co_await In();
}

void MessageBox::on_yes()
{
    yes_ = true;
    // Only the two answer handlers lower the flag; hiding the box does not.
    _dialoging = false;
}

void MessageBox::on_no()
{
    yes_ = false;
    _dialoging = false;
}

engine::Routine MessageBox::onPanelVisible(bool v)
{
    if (!v) {
        // Only the texts return to their defaults; whether a button is active stays as it was.
        TextEx::autoSetText(this, "view/buttons/_yes/text", "yes");
        TextEx::autoSetText(this, "view/buttons/_no/text", "no");
        co_return;
    }
    // Switched off for a frame, the question's layout is rebuilt for its new text.
    engine::Ref<engine::Object> text(childAtPath(this, "view/text"));
    if (!text) {
        co_return;
    }
    text->setActive(false);
    co_await engine::nextFrame();
    // The text object may have been destroyed during the frame's wait.
    if (text) {
        text->setActive(true);
    }
}

void MessageBox::doubleHandle()
{
    EntityEx::destroyEnt(this);
}

} // namespace Quel::UI
