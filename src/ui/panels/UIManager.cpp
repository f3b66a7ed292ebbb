/*
 * Runs the UI root: it records which panel is current in each channel, carries out fades, and
 * passes messages to panels. `setCurPanel` and `removeCurPanel` fill and empty the channel slots
 * and tell listeners. `fadeIn` and `fadeOut` are routines that set the channel's fade state, hand
 * the picture to the `IUIPanelFader` on the root, and change the panel's visibility. Setting a
 * fade state also switches the event system, so input is off during a fade. Since panels can be
 * destroyed during a wait or a message, the routines hold them as `Ref` and test them again
 * afterwards.
 */
#include "ui/panels/UIManager.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Type.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "foundation/easing/TimeEquation.h"
#include "foundation/helpers/EntityEx.h"
#include "ui/panels/IUIPanelFader.h"
#include "ui/panels/Message.h"
#include "ui/panels/MessageBox.h"
#include "ui/panels/MiniLoading.h"

#include <optional>

REGISTER_TYPE(Quel::UI::UIManager);

namespace Quel::UI {

namespace {

constexpr std::size_t kInitialChannels = 16;

std::string textOf(const UIPanel* p) { return p ? p->textForm() : std::string("null"); }

/// Puts a channel's fade state back to `None` if the fade routine holding it ends early (its host
/// deactivated or destroyed mid-fade), so input is never left off.
class FadeStateScope {
public:
    FadeStateScope(int channel, UIPanel::FadeState state) : channel_(channel)
    {
        if (UIManager* m = UIManager::singleton()) {
            m->setFadingState(channel_, state);
        }
    }
    ~FadeStateScope() { end(); }
    FadeStateScope(const FadeStateScope&) = delete;
    FadeStateScope& operator=(const FadeStateScope&) = delete;
    // Acts once, so a fade can end its state early and the destructor then leaves alone whatever
    // state has been set since.
    void end()
    {
        if (open_) {
            open_ = false;
            if (UIManager* m = UIManager::singleton()) {
                m->setFadingState(channel_, UIPanel::FadeState::None);
            }
        }
    }

private:
    int channel_;
    bool open_ = true;
};

engine::Routine runFader(bool in, engine::Ref<UIPanel> panel)
{
    IUIPanelFader* f = UIManager::fader();
    // Without a fader the fade ends at once after the log entry. The callers still show or hide
    // the panel, just without a transition.
    if (!f) {
        engine::Log::error("fader == null", UIManager::singleton());
        co_return;
    }
    // Kept in a local before the wait, so that no conditional expression stands around the
    // `co_await`.
    engine::Routine transition = in ? f->In(panel) : f->Out(panel);
    co_await std::move(transition);
}

} // namespace

// Keeps no count and no earlier value: the end of a scope switches input on even if it was off
// before. Two nested scopes would therefore enable input when the inner one ends, so a caller
// should open one only while input is on, as `fadeIn` does.
UIManager::InputDisable::InputDisable()
{
    if (UIManager* m = UIManager::singleton()) {
        if (!m->inputEnabled()) {
            engine::Log::error("UIManager.singleton.inputEnabled == false");
        }
        m->setInputEnabled(false);
    }
}

UIManager::InputDisable::~InputDisable()
{
    if (UIManager* m = UIManager::singleton()) {
        m->setInputEnabled(true);
    }
}

void UIManager::reflect(engine::Type<UIManager>& type)
{
    type.field("clickSound", &UIManager::clickSound)
        .field("hoverSound", &UIManager::hoverSound)
        .property("inputEnabled", &UIManager::inputEnabled, &UIManager::setInputEnabled)
        .property("layer", &UIManager::layer)
        .property("messageBox", &UIManager::messageBox)
        .property("channelCount", &UIManager::channelCount)
        .method("getFadingState", &UIManager::getFadingState)
        .method("hasCurPanel", &UIManager::hasCurPanel)
        .method("getCurPanel", &UIManager::getCurPanel)
        .method("updateCurUIPanel", &UIManager::updateCurUIPanel)
        .method("setCurPanelViewAlpha", &UIManager::setCurPanelViewAlpha)
        .method("playClickSound", &UIManager::playClickSound)
        .method("playHoverSound", &UIManager::playHoverSound);
}

engine::RectTransform* UIManager::singletonRT()
{
    UIManager* m = singleton();
    return m ? engine::RectTransform::of(m->object()) : nullptr;
}

IUIPanelFader* UIManager::fader()
{
    engine::Object* root = singletonEnt();
    return root ? root->getComponent<IUIPanelFader>() : nullptr;
}

engine::Camera* UIManager::GUICamera() const
{
    return EntityEx::find<engine::Camera>(&transform(), "GUICamera");
}

MessageBox* UIManager::messageBox() const { return EntityEx::find<MessageBox>(&transform(), "messageBox"); }

int UIManager::layer() const { return object().layer(); }

engine::EventSystem* UIManager::system() const
{
    // Searched for on demand, which covers calls made before `start` and an event system that was
    // destroyed and replaced.
    if (!eventSystem) {
        eventSystem = engine::Object::findObjectOfType<engine::EventSystem>();
    }
    return eventSystem.get();
}

bool UIManager::inputEnabled() const
{
    engine::EventSystem* es = system();
    // A scene without an event system counts as input off.
    return es && es->enabled();
}

void UIManager::setInputEnabled(bool on)
{
    if (engine::EventSystem* es = system()) {
        es->setEnabled(on);
    }
}

void UIManager::awake()
{
    Singleton::awake();
    // A snapshot: a receiver may move or remove children.
    for (engine::Object* child : object().children()) {
        Ref<engine::Object> alive(child);
        if (alive) {
            // All children get this message before any canvas is set up below.
            child->sendMessage("onPrepareAwake");
        }
    }
    // Not cleared: a panel created before the manager (and registered it) may have a slot already.
    vCurPanels.reserve(kInitialChannels);
    engine::Camera* camera = GUICamera();
    for (engine::Object* child : object().children()) {
        if (auto* canvas = child->getComponent<engine::Canvas>()) {
            // The order in the hierarchy becomes the drawing order: the child at sibling index 3
            // gets sorting order 3 and is drawn over those at 0 to 2.
            canvas->setSortingOrder(child->siblingIndex());
            canvas->worldCamera = camera;
        }
    }
}

void UIManager::start()
{
    // The current event system replaces one that `system()` may have found earlier. The search is
    // the fallback when none is current.
    eventSystem = engine::EventSystem::current();
    if (!eventSystem) {
        eventSystem = engine::Object::findObjectOfType<engine::EventSystem>();
    }
    if (!eventSystem) {
        engine::Log::error("eventSystem == null", this);
    }
}

UIPanel* UIManager::getCurPanel(int channel) const
{
    // Asking for a channel beyond the table gives null and does not grow it, so callers may pass a
    // channel that has not been used yet.
    if (channel < 0 || channel >= channelCount()) {
        return nullptr;
    }
    return vCurPanels[static_cast<std::size_t>(channel)].get();
}

bool UIManager::hasCurPanel(int channel) const
{
    if (channel < 0) {
        engine::Log::error("channel < 0", this);
        return false;
    }
    return getCurPanel(channel) != nullptr;
}

engine::RectTransform* UIManager::getCurPanelT(int channel) const
{
    UIPanel* p = getCurPanel(channel);
    if (!p) {
        engine::Log::error("p == null", this);
        return nullptr;
    }
    return engine::RectTransform::of(p->object());
}

std::vector<UIPanel*> UIManager::getCurPanels() const
{
    std::vector<UIPanel*> out;
    for (const auto& p : vCurPanels) {
        if (p) {
            out.push_back(p.get());
        }
    }
    return out;
}

void UIManager::setCurPanel(UIPanel* panel)
{
    if (!panel) {
        return;
    }
    if (panel->newChannel) {
        // Grown before the search, so that free slots exist to be found even when no panel has
        // registered yet.
        if (vCurPanels.size() < kInitialChannels) {
            vCurPanels.resize(kInitialChannels);
        }
        int free = -1;
        // Slots below `ChannelBeginNum` are passed over, which leaves them to panels that name
        // their channel themselves.
        for (std::size_t i = UIPanel::ChannelBeginNum; i < vCurPanels.size(); ++i) {
            if (!vCurPanels[i]) {
                free = static_cast<int>(i);
                break;
            }
        }
        if (free < 0) {
            // No slot is free, so one is added at the end: with 16 slots in use the new channel is
            // 16 and the table grows to 17.
            free = channelCount();
            vCurPanels.emplace_back();
        }
        // Written back to the panel, because `removeCurPanel` and `fadeOut` find its slot through
        // this number.
        panel->channel = free;
    } else {
        if (panel->channel < 0) {
            engine::Log::error("channel < 0", panel);
            return;
        }
        if (panel->channel >= channelCount()) {
            // A fixed channel may lie past the end: channel 20 in a table of 16 grows it to 21,
            // with the slots between left empty.
            vCurPanels.resize(static_cast<std::size_t>(panel->channel) + 1);
        }
    }
    Ref<UIPanel>& slot = vCurPanels[static_cast<std::size_t>(panel->channel)];
    UIPanel* previous = slot.get();
    // An occupied slot is logged but not refused. The new panel takes it, and listeners get both
    // panels.
    if (previous) {
        engine::Log::error("vCurPanels[channel] != null\nvCurPanels[channel]=" + previous->textForm() +
                               "\nnew panel=" + panel->textForm() + "\nchannel=" + std::to_string(panel->channel),
                           previous);
    }
    slot = panel;
    onCurPanelChanged.invoke(panel, previous);
}

void UIManager::removeCurPanel(UIPanel* panel)
{
    if (!panel) {
        return;
    }
    if (vCurPanels.empty()) {
        engine::Log::error("vCurPanels.Count == 0  panel=" + panel->textForm(), panel);
        return;
    }
    if (panel->channel < 0 || panel->channel >= channelCount()) {
        engine::Log::error("panel.channel >= vCurPanels.Count  panel=" + panel->textForm(), panel);
        return;
    }
    Ref<UIPanel>& slot = vCurPanels[static_cast<std::size_t>(panel->channel)];
    if (!slot) {
        engine::Log::error("vCurPanels[panel.channel] == null  panel=" + panel->textForm(), panel);
        return;
    }
    // A panel that has been replaced in its channel must not clear the slot of its successor.
    if (slot.get() != panel) {
        engine::Log::error("vCurPanels[panel.channel] != panel  panel=" + panel->textForm() +
                               "  channel=" + std::to_string(panel->channel),
                           panel);
        return;
    }
    // Emptied before the listeners run, so a listener that asks for the current panel finds none,
    // or may register a new one.
    slot = nullptr;
    onCurPanelChanged.invoke(nullptr, panel);
}

UIPanel::FadeState UIManager::getFadingState(int channel)
{
    if (channel < 0) {
        return UIPanel::FadeState::None;
    }
    if (static_cast<std::size_t>(channel) >= vFadeEnums.size()) {
        // Reading grows the table too: asking for channel 5 while it is empty makes six entries,
        // all `None`.
        vFadeEnums.resize(static_cast<std::size_t>(channel) + 1, UIPanel::FadeState::None);
    }
    return vFadeEnums[static_cast<std::size_t>(channel)];
}

void UIManager::setFadingState(int channel, UIPanel::FadeState state)
{
    if (channel < 0) {
        engine::Log::error("channel < 0", this);
        return;
    }
    // Called for its growth alone. Without it the index below could lie past the end.
    getFadingState(channel);
    vFadeEnums[static_cast<std::size_t>(channel)] = state;
    if (UIManager* m = singleton()) {
        m->setInputEnabled(state == UIPanel::FadeState::None);
    }
}

engine::Routine UIManager::fadeOut(Ref<UIPanel> panel)
{
    UIManager* m = singleton();
    if (!m || !panel) {
        co_return;
    }
    // A fade out is refused, with a log entry, unless the panel is current in its channel, visible
    // and not fading already. Calling this twice for one panel thus runs a single transition.
    UIPanel* current = m->getCurPanel(panel->channel);
    if (current != panel.get()) {
        engine::Log::error("curPanel != panel  panel=" + textOf(panel.get()) + "  curPanel=" + textOf(current), m);
        co_return;
    }
    if (!current->visible()) {
        engine::Log::error("curPanel.visible == false  curPanel=" + current->textForm(), current);
        co_return;
    }
    if (panel->fading()) {
        engine::Log::error(panel->textForm() + ".fading == true    panel.channel=" + std::to_string(panel->channel),
                           panel.get());
        co_return;
    }
    panel->broadcastMessage("onFadeOutStart");
    // A receiver of the message may have destroyed the panel.
    if (!panel) {
        co_return;
    }
    FadeStateScope fading(panel->channel, UIPanel::FadeState::Fadeout);
    co_await runFader(false, panel);
    // Hidden after the transition, since the fader still needs the live panel. Something else may
    // have hidden or destroyed it meanwhile, hence the test.
    if (panel && panel->visible()) {
        panel->setVisible(false);
    }
    fading.end();
}

engine::Routine UIManager::fadeOut(int channel)
{
    UIManager* m = singleton();
    UIPanel* current = m ? m->getCurPanel(channel) : nullptr;
    // An empty or unknown channel ends the routine without a log entry.
    if (current) {
        co_await fadeOut(Ref<UIPanel>(current));
    }
}

engine::Routine UIManager::fadeIn(Ref<UIPanel> panel)
{
    if (!panel) {
        co_return;
    }
    {
        // A toast on screen is waited out before loading starts. Input is off during that wait and
        // comes back on when this block closes.
        Message* toast = Message::singleton();
        if (toast && toast->shown()) {
            UIManager* m = singleton();
            std::optional<InputDisable> noInput;
            // If input is off already, no scope is opened: its end would switch on what someone
            // else had switched off.
            if (m && m->inputEnabled()) {
                noInput.emplace();
            }
            while (toast && toast->shown()) {
                co_await engine::nextFrame();
                // Fetched again after each frame, as the toast object may be gone by then.
                toast = Message::singleton();
            }
        }
    }
    if (!panel) {
        co_return;
    }
    std::vector<IOnLoadUI*> loaders = panel->object().getComponents<IOnLoadUI>();
    if (!loaders.empty()) {
        // Lives until the loaders are done, so the loading display is released before the panel
        // appears.
        std::optional<MiniLoading::Using> busy;
        if (panel->miniLoadingEnable) {
            busy.emplace(std::string(), false);
        }
        for (std::size_t i = 0; i < loaders.size(); ++i) {
            if (!panel) {
                co_return;
            }
            // Taken afresh each turn: a loader may remove its siblings.
            std::vector<IOnLoadUI*> now = panel->object().getComponents<IOnLoadUI>();
            // A loader may have removed others: with three at the start and two left, index 2 ends
            // the loop.
            if (i >= now.size()) {
                break;
            }
            // An empty routine means that the loader has nothing to wait for.
            if (engine::Routine r = now[i]->onLoadUI()) {
                co_await std::move(r);
            }
        }
    }
    if (!panel) {
        co_return;
    }
    // The channel of the fade state is the one the fade starts on: a panel with `newChannel` is
    // given its slot only when it becomes visible, and the state set here is the one to clear.
    FadeStateScope fading(panel->channel, UIPanel::FadeState::Fadein);
    inAudio(panel.get());
    // The panel must be visible before the fader starts, because `In` may take a picture of it.
    panel->setVisible(true);
    co_await runFader(true, panel);
    // Ended before the message goes out, so that receivers find the channel's state at `None` and
    // may start a fade of their own.
    fading.end();
    if (panel) {
        panel->broadcastMessage("onFadeInComplete");
    }
}

engine::Routine UIManager::fadeInForce(Ref<UIPanel> panel)
{
    UIManager* m = singleton();
    if (!m || !panel) {
        co_return;
    }
    // The panel's channel has to be free. This also means that the panel is not among the current
    // panels collected below, so it is not dimmed with them.
    if (m->getCurPanel(panel->channel)) {
        engine::Log::error("curPanel != null", m);
        co_return;
    }
    std::vector<Ref<engine::CanvasGroup>> groups;
    for (UIPanel* p : m->getCurPanels()) {
        // A current panel without a canvas group is left out: it keeps its alpha and its input.
        if (auto* g = p->getComponent<engine::CanvasGroup>()) {
            groups.emplace_back(g);
        }
    }
    // Groups of panels destroyed meanwhile read as none and are skipped.
    auto setAlpha = [&groups](float a) {
        for (const auto& g : groups) {
            if (g) {
                g->setAlpha(a);
            }
        }
    };
    auto setLive = [&groups](bool on) {
        for (const auto& g : groups) {
            if (g) {
                g->setInteractable(on);
                g->setBlocksRaycasts(on);
            }
        }
    };
    for (float v : TimeEquation().outCubic().playInverseRealtime(fadeForceTime)) {
        setAlpha(v);
        co_await engine::nextFrame();
    }
    // The panels underneath stop taking input once they have faded, so that clicks cannot reach
    // them while invisible.
    setLive(false);
    if (panel) {
        // Returns when the panel is in, not when it closes, which is why the loop below watches
        // its visibility. If it never became visible, the others come straight back.
        co_await panel->In();
    }
    // A panel destroyed while it is up ends the wait.
    while (panel && panel->visible()) {
        co_await engine::nextFrame();
    }
    // Both flags are set to true whatever they were before this routine.
    setLive(true);
    for (float v : TimeEquation().outCubic().playRealtime(fadeForceTime)) {
        setAlpha(v);
        co_await engine::nextFrame();
    }
}

void UIManager::updateCurUIPanel()
{
    for (UIPanel* p : getCurPanels()) {
        Ref<UIPanel> alive(p);
        if (alive) {
            p->updateUI();
        }
    }
}

void UIManager::broadcastMessageToAllPanels(std::string_view methodName, const engine::Value& value)
{
    // Over a snapshot, each checked before it is called: a receiver may destroy panels.
    std::vector<Ref<engine::Object>> targets;
    for (engine::Object* child : object().children()) {
        // Direct children with a `UIPanel` are reached whether or not they are current in a
        // channel, unlike in `broadcastMessageToCurPanels`.
        if (child->getComponent<UIPanel>()) {
            targets.emplace_back(child);
        }
    }
    for (const auto& t : targets) {
        if (t && !t->isDestroying()) {
            t->sendMessage(methodName, value);
        }
    }
}

void UIManager::broadcastMessageToCurPanels(std::string_view methodName, const engine::Value& value)
{
    std::vector<Ref<UIPanel>> targets;
    for (UIPanel* p : getCurPanels()) {
        targets.emplace_back(p);
    }
    for (const auto& p : targets) {
        if (p) {
            p->sendMessage(methodName, value);
        }
    }
}

void UIManager::setCurPanelViewAlpha(float a)
{
    for (UIPanel* p : getCurPanels()) {
        engine::Object* view = p->object().find(UIPanel::ui_view_name);
        if (!view) {
            continue;
        }
        // The alpha goes on the view object below the panel, not on the panel's own group that the
        // fades drive, so the two do not overwrite each other.
        auto* g = view->getComponent<engine::CanvasGroup>();
        if (!g) {
            g = view->addComponent<engine::CanvasGroup>();
        }
        g->setAlpha(a);
    }
}

void UIManager::playAt(engine::AudioClip* clip)
{
    if (!clip) {
        return;
    }
    engine::Camera* main = engine::Camera::main();
    // Played at the main camera's position, or at the origin when there is no main camera.
    engine::Vector3 at = main ? main->transform().position() : engine::Vector3(0.0f);
    engine::AudioSource::playClipAtPoint(clip, at);
}

void UIManager::playClickSound() { playAt(clickSound.get()); }

void UIManager::playHoverSound() { playAt(hoverSound.get()); }

std::vector<UIPanel*> UIManager::getUIBindingTargets(UIPanel* panel)
{
    std::vector<UIPanel*> out;
    if (!panel) {
        return out;
    }
    for (IUIPanelBinding* b : panel->object().getComponents<IUIPanelBinding>()) {
        // The binding interface knows nothing of components, so the cast is needed to read the
        // enabled flag. Disabled bindings are skipped.
        auto* c = dynamic_cast<engine::Component*>(b);
        if (c && !c->enabled()) {
            continue;
        }
        if (UIPanel* t = b->getTarget()) {
            out.push_back(t);
        }
    }
    return out;
}

void UIManager::inAudio(UIPanel* panel)
{
    // A panel without an audio source fades in silently.
    if (auto* source = panel ? panel->getComponent<engine::AudioSource>() : nullptr) {
        source->play();
    }
}

void UIManager::outAudio(UIPanel*) {}

} // namespace Quel::UI
