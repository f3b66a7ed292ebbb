/*
 * Lets a script use the members of the panel component on its own object as if they were its own.
 * Queries about the panel itself fall back to zero, false, null or `None` when the object has no
 * panel, and the actions then do nothing. Queries about the occupant of the channel go through the
 * UI manager instead, and so do the fade routines. The class template on top only chooses what
 * lies beneath: a registered singleton or a plain script.
 */
#pragma once

#include "engine/core/Script.h"
#include "foundation/core/Singleton.h"
#include "ui/panels/UIManager.h"
#include "ui/panels/UIPanel.h"

#include <string_view>

namespace engine {
class RectTransform;
}

namespace Quel::UI {

namespace detail {

/// What both panel bases forward to the `UIPanel` of their own object, looked up at each call.
template <class Base>
class PanelFacade : public Base {
public:
    // The base depends on the template parameter, so `this->template` is needed for the compiler
    // to accept the call.
    UIPanel* thisPanel() const { return this->template getComponent<UIPanel>(); }
    // Without a panel this is 0, so the occupant queries below then ask about channel 0.
    int channel() const { return thisPanel() ? thisPanel()->channel : 0; }
    bool visible() const { return thisPanel() && thisPanel()->visible(); }
    engine::RectTransform* view() const { return thisPanel() ? thisPanel()->view() : nullptr; }
    engine::RectTransform* getView(std::string_view viewName) const
    {
        return thisPanel() ? thisPanel()->getView(viewName) : nullptr;
    }
    void updateUI()
    {
        if (UIPanel* p = thisPanel()) {
            p->updateUI();
        }
    }
    bool hasPanel() const
    {
        // Before a manager exists the channel counts as empty.
        UIManager* m = UIManager::singleton();
        return m && m->hasCurPanel(channel());
    }
    UIPanel* curPanel() const
    {
        UIManager* m = UIManager::singleton();
        return m ? m->getCurPanel(channel()) : nullptr;
    }
    engine::RectTransform* curPanelT() const
    {
        UIManager* m = UIManager::singleton();
        return m ? m->getCurPanelT(channel()) : nullptr;
    }
    UIPanel::FadeState fadeState() const { return thisPanel() ? thisPanel()->fadeState() : UIPanel::FadeState::None; }
    void setFadeState(UIPanel::FadeState s)
    {
        if (UIPanel* p = thisPanel()) {
            p->setFadeState(s);
        }
    }
    bool fading() const { return thisPanel() && thisPanel()->fading(); }
    bool fadeout() const { return thisPanel() && thisPanel()->fadeout(); }
    bool fadein() const { return thisPanel() && thisPanel()->fadein(); }
    // With no panel on the object the manager is handed an empty reference.
    engine::Routine In() { return UIManager::fadeIn(engine::Ref<UIPanel>(thisPanel())); }
    engine::Routine Out() { return UIManager::fadeOut(engine::Ref<UIPanel>(thisPanel())); }
    engine::Routine In(UIPanel* back)
    {
        UIPanel* p = thisPanel();
        if (p) {
            // This is a plain function and not a coroutine: the way back is recorded at the call
            // itself, before the fade routine is made.
            p->addHistory(back);
        }
        return UIManager::fadeIn(engine::Ref<UIPanel>(p));
    }
    engine::Routine InForce() { return UIManager::fadeInForce(engine::Ref<UIPanel>(thisPanel())); }
    void startIn()
    {
        if (UIPanel* p = thisPanel()) {
            p->startIn();
        }
    }
    void startOut()
    {
        if (UIPanel* p = thisPanel()) {
            p->startOut();
        }
    }
    void startIn(UIPanel* back)
    {
        if (UIPanel* p = thisPanel()) {
            p->startIn(back);
        }
    }
    void inBackPanel()
    {
        if (UIPanel* p = thisPanel()) {
            p->inBackPanel();
        }
    }
};

} // namespace detail

/// A panel's own script, with the panel's members at hand. `BasePanel<>` is a plain script;
/// `BasePanel<T>` is also the registered `T` (a `Singleton<T>`), reachable from anywhere as
/// `T::singleton()`, its panel as `singletonPanel()`.
template <class T = void>
class BasePanel : public detail::PanelFacade<Singleton<T>> {
public:
    /// The `UIPanel` of the registered `T`, none before it registers.
    static UIPanel* singletonPanel()
    {
        // Goes through the registered instance, so it can be called without any object at hand.
        T* s = T::singleton();
        return s ? s->template getComponent<UIPanel>() : nullptr;
    }
};

// Chosen for `BasePanel<>`: with no type to register there is no singleton and no
// `singletonPanel()`.
template <>
class BasePanel<void> : public detail::PanelFacade<engine::Script> {
public:
    UIPanel::FadeState fadeEnum() const { return fadeState(); }
    void setFadeEnum(UIPanel::FadeState s) { setFadeState(s); }
};

} // namespace Quel::UI
