/*
 * Connects a row of tabs or buttons to panels by sibling position: child i of the row belongs to
 * entry i of pages. When the views are loaded, each child with a page gets a handler component
 * that names a routine of the bar, and that routine later fades out the panel shown on the page's
 * channel before bringing the page in. Tables follows toggles and also closes pages, while
 * NextTables only opens them. The routines suspend between steps, so they hold panels by reference
 * and test them again after waiting.
 */
#include "ui/widgets/Tables.h"

#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "ui/controls/ControlHandlers.h"
#include "ui/panels/NavigationPanels.h"
#include "ui/panels/UIManager.h"

REGISTER_TYPE(Quel::UI::Tables);
REGISTER_TYPE(Quel::UI::NextTables);

namespace Quel::UI {

namespace {

constexpr std::string_view kRowPath = "view/tables";

engine::RectTransform* findRow(engine::Object& bar)
{
    engine::Object* row = bar.find(kRowPath);
    return row ? engine::RectTransform::of(*row) : nullptr;
}

int siblingPosition(const engine::RectTransform* root, const engine::Component* c)
{
    // Only a direct child of the row has a position; a component deeper down, or a null one, gives
    // -1, which pageOf turns into no page.
    if (!root || !c || c->object().parent() != &root->object()) {
        return -1;
    }
    return c->object().siblingIndex();
}

UIPanel* pageOf(const std::vector<engine::Ref<UIPanel>>& pages, int position)
{
    // The lower bound is tested first, so a position of -1 is never used as an index.
    return position >= 0 && position < static_cast<int>(pages.size()) ? pages[position].get() : nullptr;
}

} // namespace

// --- Tables ---

void Tables::reflect(engine::Type<Tables>& type)
{
    type.field("root", &Tables::root)
        .field("pages", &Tables::pages)
        .field("setToggleOff_InFadeOut", &Tables::setToggleOff_InFadeOut)
        .method("onViewLoadComplete", &Tables::onViewLoadComplete)
        .method("on_TableToggle", &Tables::on_TableToggle)
        .method("onTableToggle", &Tables::onTableToggle)
        .method("onFadeOutStart", &Tables::onFadeOutStart)
        .method("onFadeOutTables", &Tables::onFadeOutTables);
}

UIPanel* Tables::pageAt(int position) const
{
    return pageOf(pages, position);
}

int Tables::positionOf(const engine::Component* c) const
{
    return siblingPosition(root.get(), c);
}

std::vector<engine::Toggle*> Tables::toggles() const
{
    std::vector<engine::Toggle*> out;
    // Children without a toggle are skipped, so an index into the result is not a page index. With
    // a toggle, a spacer and a toggle in the row, the result has two entries whose positions are 0
    // and 2; callers go through positionOf for that reason.
    for (std::size_t i = 0; root && i < root->object().childCount(); ++i) {
        if (auto* t = root->object().child(i)->getComponent<engine::Toggle>()) {
            out.push_back(t);
        }
    }
    return out;
}

void Tables::onViewLoadComplete()
{
    if (!root) {
        root = findRow(object());
        if (!root) {
            engine::Log::error("root == null", this);
            return;
        }
    }
    for (engine::Toggle* t : toggles()) {
        // The second test makes repeated calls harmless: a tab wired earlier would otherwise get a
        // second handler.
        if (!pageAt(positionOf(t)) || getToggleHandler(t)) {
            continue;
        }
        auto* h = t->object().addComponent<ToggleHandler>();
        h->handler = this;
        // The handler refers to the routine by name, so this string has to match the name
        // registered in reflect.
        h->onValueChangedFunction = std::string(onValueChangedFunctionStr);
    }
    for (const engine::Ref<UIPanel>& p : pages) {
        // on_TableToggle fades out whatever the page's channel shows, and for a page on the bar's
        // own channel that can be the bar itself. The clash is only logged; the tab stays wired.
        if (p && p->channel == channel()) {
            engine::Log::error("p.channel == this.channel  p=" + p->textForm(), p.get());
        }
    }
}

engine::Routine Tables::on_TableToggle(engine::Toggle* t)
{
    const int position = positionOf(t);
    if (position < 0) {
        co_return;
    }
    engine::Ref<UIPanel> page = pageAt(position);
    if (!page) {
        engine::Log::error("page == null  GetSiblingIndex()=" + std::to_string(position), this);
        co_return;
    }
    // Page and toggle are held by reference because either may be destroyed while the routine is
    // suspended below.
    engine::Ref<engine::Toggle> toggle = t;
    if (!toggle->isOn()) {
        co_await page->Out();
        co_return;
    }
    engine::Ref<UIPanel> previous;
    // A page in the middle of a fade is waited for, frame by frame, before it is brought in. On
    // this path the channel is not asked for its current panel, so previous stays empty and In
    // receives null.
    if (page->fading()) {
        while (page && page->fading()) {
            co_await engine::nextFrame();
        }
        if (!page) {
            co_return;
        }
    } else if (UIManager* m = UIManager::singleton()) {
        previous = m->getCurPanel(page->channel);
        if (previous) {
            co_await UIManager::fadeOut(previous);
        }
    }
    if (!page) {
        co_return;
    }
    // The panel learns which tab opened it before In starts, so it can prepare its content first.
    if (auto* c = page->getComponent<CPanel>(); c && toggle) {
        c->onTablesToggleOn(toggle.get());
    }
    co_await page->In(previous.get());
}

void Tables::onTableToggle(int index)
{
    if (!root || index < 0 || index >= static_cast<int>(root->object().childCount())) {
        engine::Log::error("index out of range  index=" + std::to_string(index), this);
        return;
    }
    // A child without a toggle is passed over silently; only an index outside the row is logged.
    if (auto* t = root->object().child(index)->getComponent<engine::Toggle>()) {
        startRoutine(on_TableToggle(t));
    }
}

engine::Routine Tables::onFadeOutStart()
{
    co_await engine::nextFrame();
    if (!setToggleOff_InFadeOut) {
        co_return;
    }
    for (engine::Toggle* t : toggles()) {
        if (t->isOn() && pageAt(positionOf(t))) {
            // Without a message: the page stays as it is, the tab simply starts unselected.
            ToggleHandler* h = getToggleHandler(t);
            if (h) {
                h->setEnabled(false);
            }
            t->setIsOn(false);
            // Nothing suspends between disabling and enabling the handler, so it misses only this
            // one change.
            if (h) {
                h->setEnabled(true);
            }
        }
    }
}

void Tables::onFadeOutTables()
{
    if (!setToggleOff_InFadeOut) {
        return;
    }
    for (engine::Toggle* t : toggles()) {
        // Unlike in onFadeOutStart, the handlers stay enabled here, so switching a tab off is not
        // hidden from them.
        if (t->isOn() && positionOf(t) < static_cast<int>(pages.size())) {
            t->setIsOn(false);
        }
    }
}

ToggleHandler* Tables::getToggleHandler(engine::Toggle* t)
{
    if (!t) {
        return nullptr;
    }
    for (ToggleHandler* h : t->object().getComponents<ToggleHandler>()) {
        // A tab may carry toggle handlers for other functions, so the match is on the function
        // name and not on the component type alone.
        if (h->onValueChangedFunction == onValueChangedFunctionStr) {
            return h;
        }
    }
    return nullptr;
}

UIPanel* Tables::getTarget()
{
    // The first tab that is on and has a page decides the result. The call also has an effect: the
    // page's CPanel is told about the tab each time.
    for (engine::Toggle* t : toggles()) {
        UIPanel* page = t->isOn() ? pageAt(positionOf(t)) : nullptr;
        if (page) {
            if (auto* c = page->getComponent<CPanel>()) {
                c->onTablesToggleOn(t);
            }
            return page;
        }
    }
    return nullptr;
}

engine::Toggle* Tables::getToggleIsOn() const
{
    // Unlike getTarget, this also returns a tab that has no page.
    for (engine::Toggle* t : toggles()) {
        if (t->isOn()) {
            return t;
        }
    }
    return nullptr;
}

// --- NextTables ---

void NextTables::reflect(engine::Type<NextTables>& type)
{
    type.field("root", &NextTables::root)
        .field("pages", &NextTables::pages)
        .field("forceChannel", &NextTables::forceChannel)
        .method("onViewLoadComplete", &NextTables::onViewLoadComplete)
        .method("on_TableNext", &NextTables::on_TableNext)
        .method("onTableNext", &NextTables::onTableNext);
}

UIPanel* NextTables::pageAt(int position) const
{
    return pageOf(pages, position);
}

int NextTables::positionOf(const engine::Component* c) const
{
    return siblingPosition(root.get(), c);
}

std::vector<engine::Button*> NextTables::buttons() const
{
    std::vector<engine::Button*> out;
    // As with Tables::toggles, children of another kind are left out, so positions come from
    // positionOf and not from the index in the result.
    for (std::size_t i = 0; root && i < root->object().childCount(); ++i) {
        if (auto* b = root->object().child(i)->getComponent<engine::Button>()) {
            out.push_back(b);
        }
    }
    return out;
}

void NextTables::onViewLoadComplete()
{
    if (!root) {
        root = findRow(object());
        if (!root) {
            engine::Log::error("root == null", this);
            return;
        }
    }
    for (engine::Button* b : buttons()) {
        if (!pageAt(positionOf(b))) {
            continue;
        }
        bool wired = false;
        for (ButtonHandler* h : b->object().getComponents<ButtonHandler>()) {
            // Handlers for other functions do not count as wired, so a button can keep its own
            // handler beside the one added here.
            wired = wired || h->onClickFunction == onClickFunctionStr;
        }
        if (!wired) {
            auto* h = b->object().addComponent<ButtonHandler>();
            h->handler = this;
            h->onClickFunction = std::string(onClickFunctionStr);
        }
    }
}

engine::Routine NextTables::on_TableNext(engine::Button* b)
{
    // A null button or one outside the row has position -1 and ends the routine here without a
    // message.
    engine::Ref<UIPanel> page = pageAt(positionOf(b));
    if (!page) {
        co_return;
    }
    if (forceChannel) {
        auto* reset = page->object().addComponent<ResetChannel>();
        // The page's channel has to be saved before the next line overwrites it. The change also
        // comes before the lookup below, so the panel faded out is the one on the borrowed
        // channel.
        reset->channel = page->channel;
        page->channel = channel();
    }
    engine::Ref<UIPanel> previous;
    if (UIManager* m = UIManager::singleton()) {
        previous = m->getCurPanel(page->channel);
    }
    if (previous) {
        co_await UIManager::fadeOut(previous);
    }
    // The page may have been destroyed during the fade-out.
    if (page) {
        co_await page->In(previous.get());
    }
}

void NextTables::onTableNext(int index)
{
    if (!root || index < 0 || index >= static_cast<int>(root->object().childCount())) {
        engine::Log::error("index out of range  index=" + std::to_string(index), this);
        return;
    }
    if (auto* b = root->object().child(index)->getComponent<engine::Button>()) {
        startRoutine(on_TableNext(b));
    }
}

} // namespace Quel::UI
