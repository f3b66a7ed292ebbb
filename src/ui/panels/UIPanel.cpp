/*
 * Moves a panel under the UI root when it is created, settles whether it starts shown, hidden or
 * fading in, and carries out each later change of visibility. A change made through setVisible
 * goes to panelVisible, which brings the views, the panel's own scripts, its UI elements and the
 * manager's channel table into step in a fixed order. Fades are only requested here: the sequences
 * and the fade state live in the manager, keyed by channel, so panels on one channel share them.
 * The world-space panel at the end reuses the view switching but has no channel, element or fade
 * handling.
 */
#include "ui/panels/UIPanel.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Type.h"
#include "engine/ui/RectTransform.h"
#include "foundation/core/SingletonRoot.h"
#include "foundation/helpers/EntityEx.h"
#include "ui/panels/NavigationPanels.h"
#include "ui/panels/UIManager.h"
#include "ui/panels/UIViewResourceLoader.h"

REGISTER_TYPE(Quel::UI::UIPanel);
REGISTER_TYPE(Quel::UI::UIPanelBinding);
REGISTER_TYPE(Quel::UI3D::UI3DPanel);
REGISTER_ENUM(Quel::UI::UIPanel::VisibleStateInAwake, {"Show", 0}, {"Hide", 1}, {"FadeIn", 2});
REGISTER_ENUM(Quel::UI::UIPanel::FadeState, {"None", 0}, {"Fadeout", 1}, {"Fadein", 2});

namespace Quel::UI {

namespace {

// Matches by case-sensitive substring and looks at direct children only: "view" and "viewBottom"
// are switched, "View" is not, and a match deeper down just follows its parent.
void switchViews(engine::Object& self, bool v)
{
    for (engine::Object* child : self.children()) {
        if (child->name().find(UIPanel::ui_view_name) != std::string::npos) {
            child->setActive(v);
        }
    }
}

const char* boolText(bool v) { return v ? "True" : "False"; }

} // namespace

void UIPanel::reflect(engine::Type<UIPanel>& type)
{
    // Writing "visible" or "fadeState" by name goes through the setters, so it has their full
    // effects. The cast picks the startIn overload that takes no argument.
    type.field("newChannel", &UIPanel::newChannel)
        .field("channel", &UIPanel::channel)
        .field("miniLoadingEnable", &UIPanel::miniLoadingEnable)
        .field("visibleStateInAwake", &UIPanel::visibleStateInAwake)
        .field("autoDestroy", &UIPanel::autoDestroy)
        .field("siblingIndex", &UIPanel::siblingIndex)
        .field("positionX2Zero", &UIPanel::positionX2Zero)
        .field("positionY2Zero", &UIPanel::positionY2Zero)
        .property("visible", &UIPanel::visible, &UIPanel::setVisible)
        .property("fadeState", &UIPanel::fadeState, &UIPanel::setFadeState)
        .property("fading", &UIPanel::fading)
        .method("startIn", static_cast<void (UIPanel::*)()>(&UIPanel::startIn))
        .method("startOut", &UIPanel::startOut)
        .method("updateUI", &UIPanel::updateUI)
        .method("inBackPanel", &UIPanel::inBackPanel)
        .method("onSceneUnloaded", &UIPanel::onSceneUnloaded);
}

void UIPanel::awake()
{
    awoken_ = true;
    UIManager* manager = UIManager::singleton();
    if (!manager) {
        // A panel that comes before the UI root in its scene: the root is found and registered now.
        manager = UIManager::singletonForce();
        engine::Log::warning("UIManager.singleton == null  panel=" + textForm(), this);
    }
    engine::Object* root = manager ? &manager->object() : nullptr;
    if (!root) {
        engine::Log::error("UI root == null  panel=" + textForm(), this);
    } else if (object().parent() != root) {
        // A sibling of the same name already under the root wins. This panel then returns before
        // its views, channel or bindings are touched, and start() checks skipped_ so that no fade
        // begins either.
        for (engine::Object* child : root->children()) {
            if (child != &object() && child->name() == object().name()) {
                skipped_ = true;
                return;
            }
        }
        object().setParent(root, false);
        // The index counts among the root's children, so it can only be applied after the move.
        object().setSiblingIndex(siblingIndex);
        // The root's registration pass ran before this panel moved in (a screen placed beside the UI
        // root in its scene file): its singletons are registered now, as the root would have.
        if (root->getComponent<SingletonRoot>()) {
            for (std::size_t i = 0; i < object().componentCount(); ++i) {
                if (auto* s = dynamic_cast<ISingletonInit*>(object().component(i))) {
                    s->initSingleton();
                }
            }
        }
    }
    // Each axis is cleared on its own: a panel at (1920, 300) with only positionX2Zero set lands
    // at (0, 300).
    if (auto* rt = engine::RectTransform::of(object())) {
        engine::Vector2 p = rt->anchoredPosition();
        if (positionX2Zero) {
            p.x = 0.0f;
        }
        if (positionY2Zero) {
            p.y = 0.0f;
        }
        rt->setAnchoredPosition(p);
    }
    // The channel is already occupied, so showing at once would put two panels on it. Switching to
    // FadeIn keeps this one hidden until startE has faded the other out.
    if (visibleStateInAwake == VisibleStateInAwake::Show && manager && manager->getCurPanel(channel)) {
        visibleStateInAwake = VisibleStateInAwake::FadeIn;
    }
    bool shown = false;
    if (visibleStateInAwake == VisibleStateInAwake::Show) {
        UIManager::inAudio(this);
        // The flag is set directly rather than through setVisible, which would return early if the
        // value had already been written before creation.
        vVisible = true;
        panelVisible(true);
        shown = true;
    } else {
        // Only the views are switched off. The panel was never announced as shown, so no
        // "onPanelVisible" is sent and the channel table is left alone.
        vVisible = false;
        viewVisible(false);
        if (auto* source = getComponent<engine::AudioSource>(); source && source->playOnAwake) {
            engine::Log::error("audio source plays on awake: " + textForm());
            source->playOnAwake = false;
            source->stop();
        }
    }
    // Only enabled bindings count, and only a target that is visible now is touched; a hidden
    // target is not brought up by this panel starting shown.
    for (IUIPanelBinding* b : object().getComponents<IUIPanelBinding>()) {
        auto* c = dynamic_cast<engine::Component*>(b);
        UIPanel* target = (c && c->enabled()) ? b->getTarget() : nullptr;
        if (!target) {
            continue;
        }
        if (getComponent<engine::AudioSource>()) {
            engine::Log::error("a bound panel carries an audio source: " + textForm(), this);
        }
        if (target->visible()) {
            target->setVisible(shown);
        }
    }
}

void UIPanel::start()
{
    if (skipped_) {
        return;
    }
    // Without a loader component the views are already in place, so the load message is sent at
    // once, before any fade-in is started.
    if (!getComponent<UIViewResourceLoader>()) {
        sendMessage("onViewLoadComplete");
    }
    if (visibleStateInAwake == VisibleStateInAwake::FadeIn) {
        startRoutine(startE());
    }
}

// Waits for the channel to be idle before fading in. The state is read before each wait and tested
// after it, so even an idle channel costs three frames: two up front and one in the loop.
engine::Routine UIPanel::startE()
{
    co_await engine::nextFrame();
    co_await engine::nextFrame();
    for (;;) {
        FadeState seen = fadeState();
        co_await engine::nextFrame();
        if (seen == FadeState::None) {
            break;
        }
    }
    // The occupant is looked up again here because it may have changed during the wait. Its
    // fade-out is awaited to the end before this panel's fade-in begins.
    UIManager* m = UIManager::singleton();
    if (m && m->getCurPanel(channel)) {
        co_await UIManager::fadeOut(channel);
    }
    co_await In();
}

void UIPanel::setVisible(bool v)
{
    if (v == vVisible) {
        // Before the creation step it is a copy being made (a template placed in a file) that writes
        // the value the panel already has, not a call to report.
        if (awoken_) {
            engine::Log::error(textForm() + ".vVisible == value  value=" + boolText(v), this);
        }
        return;
    }
    // Stored first, so that scripts reached from panelVisible already read the new value from
    // visible().
    vVisible = v;
    panelVisible(v);
}

void UIPanel::panelVisible(bool v)
{
    // A script receiving "onPanelVisible" may destroy this panel. The weak check after each
    // message stops the rest from running on a destroyed object.
    Ref<UIPanel> self(this);
    if (v) {
        // Showing turns the views on first, so scripts and elements start with active views, and
        // takes the channel last. Hiding gives the channel up first and turns the views off last,
        // so scripts and elements can still work with them while closing.
        viewVisible(true);
        sendMessage("onPanelVisible", true);
        if (!self) {
            return;
        }
        enableUI();
        if (UIManager* m = UIManager::singleton()) {
            m->setCurPanel(this);
        }
    } else {
        if (UIManager* m = UIManager::singleton()) {
            m->removeCurPanel(this);
        }
        sendMessage("onPanelVisible", false);
        if (!self) {
            return;
        }
        disableUI();
        viewVisible(false);
    }
}

void UIPanel::viewVisible(bool v) { switchViews(object(), v); }

void UIPanel::enableUI()
{
    for (IUIElement* e : object().getComponentsInChildren<IUIElement>(true)) {
        // An element may return an empty routine when it has nothing to run over time. A real one
        // is started only while the panel's object is active in the hierarchy; otherwise it is
        // dropped.
        if (engine::Routine r = e->onEnableUI(); r && object().activeInHierarchy()) {
            startRoutine(std::move(r));
        }
    }
}

void UIPanel::disableUI()
{
    for (IUIElement* e : object().getComponentsInChildren<IUIElement>(true)) {
        e->onDisableUI();
    }
}

// Restarts the elements one at a time, each off and on again before the next. Visibility, views
// and the channel stay as they are, and no "onPanelVisible" is sent.
void UIPanel::updateUI()
{
    for (IUIElement* e : object().getComponentsInChildren<IUIElement>(true)) {
        e->onDisableUI();
        if (engine::Routine r = e->onEnableUI(); r && object().activeInHierarchy()) {
            startRoutine(std::move(r));
        }
    }
}

engine::RectTransform* UIPanel::view() const
{
    engine::Object* v = object().find(ui_view_name);
    return v ? engine::RectTransform::of(*v) : nullptr;
}

engine::RectTransform* UIPanel::getView(std::string_view viewName) const
{
    engine::Object* v = object().find(viewName);
    return v ? engine::RectTransform::of(*v) : nullptr;
}

// Without a manager the state reads as None, so fading() is false and the loop in startE can end.
UIPanel::FadeState UIPanel::fadeState() const
{
    UIManager* m = UIManager::singleton();
    return m ? m->getFadingState(channel) : FadeState::None;
}

void UIPanel::setFadeState(FadeState state)
{
    if (UIManager* m = UIManager::singleton()) {
        m->setFadingState(channel, state);
    }
}

engine::Routine UIPanel::In() { return UIManager::fadeIn(Ref<UIPanel>(this)); }

engine::Routine UIPanel::Out() { return UIManager::fadeOut(Ref<UIPanel>(this)); }

engine::Routine UIPanel::fadeInForce() { return UIManager::fadeInForce(Ref<UIPanel>(this)); }

engine::Routine UIPanel::In(UIPanel* back)
{
    // This is a plain function, not a coroutine, so the way back is recorded at the call, even if
    // the returned routine is never run.
    addHistory(back);
    return In();
}

void UIPanel::startIn() { startRoutine(In()); }

void UIPanel::startOut() { startRoutine(Out()); }

void UIPanel::startIn(UIPanel* back)
{
    addHistory(back);
    startRoutine(In());
}

void UIPanel::addHistory(UIPanel* back)
{
    // A panel without a BPanel only gets a log entry; callers go on to fade it in regardless.
    if (auto* b = getComponent<BPanel>()) {
        b->back = back;
    } else {
        engine::Log::error("bPanel == null", this);
    }
}

void UIPanel::inBackPanel() { sendMessage("on_back", engine::Value{}, engine::SendOptions::RequireReceiver); }

void UIPanel::onSceneUnloaded(int)
{
    if (!autoDestroy) {
        return;
    }
    // The slot is released only if it still holds this panel, so another panel that has taken the
    // channel keeps it.
    if (UIManager* m = UIManager::singleton(); m && m->getCurPanel(channel) == this) {
        m->removeCurPanel(this);
    }
    EntityEx::destroyEnt(this);
}

void UIPanelBinding::reflect(engine::Type<UIPanelBinding>& type) { type.field("target", &UIPanelBinding::target); }

void UIPanelBinding::start()
{
    if (!target) {
        engine::Log::error("targer == null", this);
    }
}

} // namespace Quel::UI

namespace Quel::UI3D {

void UI3DPanel::reflect(engine::Type<UI3DPanel>& type)
{
    type.property("visible", &UI3DPanel::visible, &UI3DPanel::setVisible);
}

void UI3DPanel::setVisible(bool v)
{
    if (v == vVisible) {
        engine::Log::error("vVisible == value", this);
    }
    vVisible = v;
    panelVisible(v);
}

// Both messages arrive while the views are on: after they are switched on, and before they are
// switched off.
void UI3DPanel::panelVisible(bool v)
{
    if (v) {
        viewVisible(true);
        sendMessage("onPanelVisible", true);
    } else {
        sendMessage("onPanelVisible", false);
        viewVisible(false);
    }
}

void UI3DPanel::viewVisible(bool v) { UI::switchViews(object(), v); }

} // namespace Quel::UI3D
