/*
 * Moves between panels by fading one out, waiting for that to end, and fading the next one in; it
 * also keeps a stack of panels. The button handlers are coroutines that copy their target into a
 * local reference before the first wait, so a field changed during the fade does not change where
 * they lead. Other handlers answer a panel's visibility message instead, to keep a toggle or a
 * channel in step with it.
 */
#include "ui/panels/NavigationPanels.h"

#include "engine/core/Type.h"
#include "engine/ui/Toggle.h"
#include "foundation/helpers/EntityEx.h"
#include "ui/controls/ControlHandlers.h"

#include <algorithm>

REGISTER_TYPE(Quel::UI::BPanel);
REGISTER_TYPE(Quel::UI::CPanel);
REGISTER_TYPE(Quel::UI::NPanel);
REGISTER_TYPE(Quel::UI::ResetChannel);
REGISTER_TYPE(Quel::UI::UIHistory);

namespace Quel::UI {

void BPanel::reflect(engine::Type<BPanel>& type)
{
    type.field("back", &BPanel::back).method("on_back", &BPanel::on_back);
}

engine::Routine BPanel::on_back()
{
    if (!enabled()) {
        co_return;
    }
    Ref<UIPanel> to = back;
    co_await Out();
    // Without a panel to go back to, this one has still faded out and nothing replaces it.
    if (to) {
        co_await to->In();
    }
}

void CPanel::reflect(engine::Type<CPanel>& type)
{
    type.field("_toggle", &CPanel::_toggle)
        .method("on_close", &CPanel::on_close)
        .method("onTablesToggleOn", &CPanel::onTablesToggleOn)
        .method("onPanelVisible", &CPanel::onPanelVisible);
}

engine::Routine CPanel::on_close()
{
    if (enabled()) {
        co_await Out();
    }
}

void CPanel::onPanelVisible(bool v)
{
    if (!_toggle) {
        return;
    }
    // The handler is off while the toggle is set, so that it does not treat a change that only
    // mirrors the page's visibility as a user's choice.
    auto* handler = _toggle->getComponent<ToggleHandler>();
    if (handler) {
        handler->setEnabled(false);
    }
    _toggle->setIsOn(v);
    if (handler) {
        handler->setEnabled(true);
    }
}

void NPanel::reflect(engine::Type<NPanel>& type)
{
    type.field("next", &NPanel::next).method("on_next", &NPanel::on_next);
}

engine::Routine NPanel::on_next()
{
    if (!enabled()) {
        co_return;
    }
    if (!next) {
        engine::Log::error("nextPanel == null", this);
    }
    Ref<UIPanel> to = next;
    Ref<UIPanel> self(thisPanel());
    co_await Out();
    if (to) {
        co_await to->In(self.get());
    }
}

void ResetChannel::reflect(engine::Type<ResetChannel>& type)
{
    type.field("channel", &ResetChannel::channel).method("onPanelVisible", &ResetChannel::onPanelVisible);
}

engine::Routine ResetChannel::onPanelVisible(bool v)
{
    if (v) {
        co_return;
    }
    // The channel changes a frame after the hide message, not in the middle of it.
    co_await engine::nextFrame();
    if (auto* panel = getComponent<UIPanel>()) {
        panel->channel = channel;
    }
    EntityEx::destroy(this);
}

void UIHistory::reflect(engine::Type<UIHistory>& type)
{
    type.property("count", &UIHistory::count)
        .method("peek", &UIHistory::peek)
        .method("pop", &UIHistory::pop)
        .method("push", &UIHistory::push)
        .method("clear", &UIHistory::clear)
        .method("printHistory", &UIHistory::printHistory);
}

UIPanel* UIHistory::peek() const { return stack.empty() ? nullptr : stack.back().get(); }

UIPanel* UIHistory::pop()
{
    if (stack.empty()) {
        return nullptr;
    }
    // Read before `pop_back`, which drops the stack's own reference to the panel.
    UIPanel* top = stack.back().get();
    stack.pop_back();
    return top;
}

void UIHistory::push(UIPanel* panel)
{
    // A panel already in the stack moves to the top: with A, B, C stored, pushing A gives B, C, A.
    std::erase_if(stack, [panel](const Ref<UIPanel>& p) { return p.get() == panel; });
    stack.emplace_back(panel);
}

void UIHistory::printHistory() const
{
    std::string text = "history count=" + std::to_string(count());
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        text += "\n" + (*it ? (*it)->textForm() : std::string("null"));
    }
    text += "\n    history's node=" + object().name();
    engine::Log::log(text, this);
}

} // namespace Quel::UI
