/*
 * Carries the player between start, play, pause and quit screens, pausing and resuming the game on
 * the way. Button handlers are coroutines that wait for one panel's fade before starting the next,
 * while the switch to the background swaps panels within a single call. The helpers at the top
 * reach the game through its singleton and log an error when there is none. Panels find each other
 * through their singletons or through references set on them.
 */
#include "ui/panels/StockPanels.h"

#include "engine/core/Type.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "foundation/core/QuelGame.h"
#include "foundation/helpers/ChildPath.h"
#include "ui/panels/NavigationPanels.h"

REGISTER_TYPE(Quel::UI::FirstPanel);
REGISTER_TYPE(Quel::UI::HomePanel);
REGISTER_TYPE(Quel::UI::MainPanel);
REGISTER_TYPE(Quel::UI::FightingPanel);
REGISTER_TYPE(Quel::UI::PausePanel);
REGISTER_TYPE(Quel::UI::QuitPanel);

namespace Quel::UI {

namespace {

QuelGame* game(const engine::Instance* context)
{
    QuelGame* g = QuelGame::singleton();
    if (!g) {
        engine::Log::error("QuelGame.singleton == null", context);
    }
    return g;
}

void pauseGame(const engine::Instance* context)
{
    if (QuelGame* g = game(context)) {
        g->pause();
    }
}

void resumeGame(const engine::Instance* context)
{
    if (QuelGame* g = game(context)) {
        g->resume();
    }
}

void playScene(const engine::Instance* context, const std::string& scene)
{
    if (QuelGame* g = game(context)) {
        g->playScene(scene);
    }
}

void showPauseButton(engine::Component* panel, bool v)
{
    if (engine::Object* button = childAtPath(panel, "view/_pause")) {
        button->setActive(v);
    }
}

/// The in-game panel swapped for the pause panel at once, when the application goes to the background
/// during play.
template <class P>
void pauseInBackground(P& panel, bool flag)
{
    // Asks the singleton directly, not through `game`, so a missing game is not reported as an
    // error here.
    QuelGame* g = QuelGame::singleton();
    UIPanel* own = panel.thisPanel();
    // Acts only during play, with the caller's switch on, and while this panel is the current one
    // of its channel. A panel that is already hidden or covered therefore stays as it is.
    if (!g || !g->isPlaying() || !flag || !own || panel.curPanel() != own) {
        return;
    }
    g->pause();
    // `setVisible` is used on both panels because this is no coroutine and cannot wait for a fade.
    own->setVisible(false);
    UIPanel* pause = PausePanel::singletonPanel();
    if (!pause) {
        engine::Log::warning("PausePanel.singleton == null", &panel);
        return;
    }
    pause->setVisible(true);
}

// `scene` is taken by value so that the coroutine keeps its own copy across the frames it waits; a
// later change of the panel's field does not affect it.
template <class P>
engine::Routine waitForFadeThenPlay(P& panel, std::string scene)
{
    while (panel.fading()) {
        co_await engine::nextFrame();
    }
    playScene(&panel, scene);
}

} // namespace

void FirstPanel::reflect(engine::Type<FirstPanel>& type)
{
    type.field("scene", &FirstPanel::scene)
        .method("on_next", &FirstPanel::on_next)
        .method("onViewLoadComplete", &FirstPanel::onViewLoadComplete);
}

engine::Routine FirstPanel::on_next()
{
    return waitForFadeThenPlay(*this, scene);
}

void HomePanel::reflect(engine::Type<HomePanel>& type)
{
    type.field("scene", &HomePanel::scene)
        .method("on_next", &HomePanel::on_next)
        .method("onViewLoadComplete", &HomePanel::onViewLoadComplete);
}

engine::Routine HomePanel::on_next()
{
    return waitForFadeThenPlay(*this, scene);
}

void MainPanel::reflect(engine::Type<MainPanel>& type)
{
    type.field("autoPauseInAppPause", &MainPanel::autoPauseInAppPause)
        .method("setPauseButtonEnable", &MainPanel::setPauseButtonEnable)
        .method("on_pause", &MainPanel::on_pause)
        .method("onViewLoadComplete", &MainPanel::onViewLoadComplete);
}

void MainPanel::setPauseButtonEnable(bool v)
{
    showPauseButton(this, v);
}

engine::Routine MainPanel::on_pause()
{
    // Paused before the fade, so that play does not run on while the panel is going out.
    pauseGame(this);
    co_await Out();
    co_await UIManager::fadeIn(engine::Ref<UIPanel>(PausePanel::singletonPanel()));
}

void MainPanel::onApplicationPause(bool paused)
{
    // Coming back from the background does nothing: the game stays paused until it is resumed from
    // elsewhere, for example by the pause panel.
    if (paused) {
        pauseInBackground(*this, autoPauseInAppPause);
    }
}

void FightingPanel::reflect(engine::Type<FightingPanel>& type)
{
    type.field("vPauseButtonEnable", &FightingPanel::vPauseButtonEnable)
        .property("pauseButtonEnable", &FightingPanel::pauseButtonEnable,
                  &FightingPanel::setPauseButtonEnable)
        .method("on_pause", &FightingPanel::on_pause)
        .method("onViewLoadComplete", &FightingPanel::onViewLoadComplete);
}

void FightingPanel::setPauseButtonEnable(bool v)
{
    // The stored value does more than drive the button: `onApplicationPause` passes it on as its
    // switch, so with the button off, going to the background does not pause the game either.
    vPauseButtonEnable = v;
    showPauseButton(this, v);
}

engine::Routine FightingPanel::on_pause()
{
    pauseGame(this);
    co_await Out();
    co_await UIManager::fadeIn(engine::Ref<UIPanel>(PausePanel::singletonPanel()));
}

void FightingPanel::onApplicationPause(bool paused)
{
    if (paused) {
        pauseInBackground(*this, vPauseButtonEnable);
    }
}

void PausePanel::reflect(engine::Type<PausePanel>& type)
{
    type.field("settingPanel", &PausePanel::settingPanel)
        .field("quitPanel", &PausePanel::quitPanel)
        .field("quitScene", &PausePanel::quitScene)
        .method("on_resume", &PausePanel::on_resume)
        .method("on_setting", &PausePanel::on_setting)
        .method("on_quit", &PausePanel::on_quit)
        .method("onViewLoadComplete", &PausePanel::onViewLoadComplete);
}

engine::Routine PausePanel::on_resume()
{
    co_await Out();
    co_await UIManager::fadeIn(engine::Ref<UIPanel>(MainPanel::singletonPanel()));
    resumeGame(this);
}

engine::Routine PausePanel::on_setting()
{
    // Copied before the fade, so that the destination is the one set when the button was pressed.
    Ref<UIPanel> next = settingPanel;
    co_await Out();
    co_await UIManager::fadeIn(next);
}

engine::Routine PausePanel::on_quit()
{
    // Both values are taken before the waits. The scene is asked for only after the quit panel's
    // fade-in has ended.
    Ref<UIPanel> next = quitPanel;
    const std::string scene = quitScene;
    co_await Out();
    co_await UIManager::fadeIn(next);
    playScene(this, scene);
}

void QuitPanel::reflect(engine::Type<QuitPanel>& type)
{
    type.field("resume", &QuitPanel::resume)
        .method("show", &QuitPanel::show)
        .method("quitE", &QuitPanel::quitE)
        .method("on_quit", &QuitPanel::on_quit)
        .method("on_back", &QuitPanel::on_back)
        .method("onViewLoadComplete", &QuitPanel::onViewLoadComplete);
}

void QuitPanel::show()
{
    startRoutine(quitE());
}

void QuitPanel::update()
{
    // Ignored while this panel is already the current one or a fade is running, so repeated
    // presses do not start a second opening over the first.
    if (engine::Input::keyUp("Escape") && curPanel() != thisPanel() && !fading()) {
        startRoutine(quitE());
    }
}

engine::Routine QuitPanel::quitE()
{
    // Kept for the whole routine, because the channel's current panel may be a different one after
    // the fade-out.
    Ref<UIPanel> current(curPanel());
    if (current && current.get() == MainPanel::singletonPanel()) {
        // Set only when this panel pauses the game itself; opened over another panel, it leaves
        // the game's state alone.
        resume = true;
        pauseGame(this);
    }
    // When this panel is already the current one, it is not faded out first.
    if (current && current.get() != thisPanel()) {
        co_await current->Out();
    }
    // With a back navigation beside it, "on_back" brings the panel it replaced back.
    if (current && getComponent<BPanel>()) {
        co_await In(current.get());
    } else {
        co_await In();
    }
}

void QuitPanel::on_quit()
{
    engine::Application::quit();
}

engine::Routine QuitPanel::on_back()
{
    // Nothing was paused on opening, so there is nothing to resume.
    if (!resume) {
        co_return;
    }
    // Cleared before the waits, so that a second "on_back" during the fade returns early and does
    // not resume the game again.
    resume = false;
    // A `BPanel` on the same object answers this message too. Waiting a frame lets its fade begin;
    // otherwise `fading` could still be false and the game would resume too early.
    co_await engine::nextFrame();
    while (fading()) {
        co_await engine::nextFrame();
    }
    resumeGame(this);
}

} // namespace Quel::UI
