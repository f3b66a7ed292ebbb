/*
 * Runs the stock panels against a real game object: pausing, resuming, going to the background,
 * the back key, settings and quitting. The four panels of the fixture share channel 0, so
 * navigation replaces one by another with a fade out and a fade in. Tests send the button messages
 * by name, step the frames a swap needs, then compare which panel is visible with whether the game
 * plays. Pausing also sets the time scale to 0, so the fades must not depend on scaled time.
 */
#include "UIFixture.h"

#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "foundation/core/QuelGame.h"
#include "ui/panels/NavigationPanels.h"
#include "ui/panels/StockPanels.h"

using namespace Quel::UI;
using engine::Vector2;

namespace {
// Frames for one fade. A swap is two of them, so tests step 2 * 33 + 2 = 68 frames to be past its
// end.
constexpr int kFade = 33;
} // namespace

class StockPanels : public UIFixture {
protected:
    void SetUp() override
    {
        game = engine::Object::create("game")->addComponent<Quel::QuelGame>();
        makeRoot([this](engine::Object& r) {
            main = panel(&r, "main", 0, UIPanel::VisibleStateInAwake::Show);
            main->object().addComponent<MainPanel>();
            // The object that setPauseButtonEnable switches, looked up later as view/_pause.
            rect(main->object().find("view"), "_pause", Vector2(100.0f, 100.0f));
            pause = panel(&r, "pause", 0);
            pause->object().addComponent<PausePanel>();
            settings = panel(&r, "settings", 0);
            pause->getComponent<PausePanel>()->settingPanel = settings;
            quit = panel(&r, "quit", 0);
            quit->object().addComponent<QuitPanel>();
            quit->object().addComponent<BPanel>();
        });
        step();
    }
    // A test may end with the game paused, and the time scale is static, so a 0 would carry over
    // into the next test.
    void TearDown() override { engine::Time::setTimeScale(1.0f); }
    // Down for one frame and up for the next, so a second call is a new press. It costs two
    // frames, which count towards a running fade.
    void escape()
    {
        engine::Input::injectKey("Escape", true);
        step();
        engine::Input::injectKey("Escape", false);
        step();
    }

    Quel::QuelGame* game = nullptr;
    UIPanel* main = nullptr;
    UIPanel* pause = nullptr;
    UIPanel* settings = nullptr;
    UIPanel* quit = nullptr;
};

TEST_F(StockPanels, PauseStopsTheGameBeforeTheFadesAndResumeWaitsForThemAll)
{
    ASSERT_TRUE(main->visible());
    main->object().sendMessage("on_pause");
    EXPECT_FALSE(game->isPlaying());
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    step(2 * kFade + 2);
    EXPECT_FALSE(main->visible());
    EXPECT_TRUE(pause->visible());

    pause->object().sendMessage("on_resume");
    int frames = 0;
    // The cap of 200 frames keeps the test from hanging when the game does not resume.
    while (!game->isPlaying() && frames < 200) {
        step();
        ++frames;
    }
    EXPECT_GE(frames, 2 * 32) << "not before both fades have run";
    EXPECT_TRUE(main->visible());
    EXPECT_FALSE(pause->visible());
    EXPECT_FALSE(main->fading());
    // gtest evaluates the streamed part on failure alone, so front() is not called on an empty
    // list.
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(StockPanels, GoingToTheBackgroundSwapsTheInGamePanelAtOnceOnlyWhileItIsCurrent)
{
    // No step follows: the swap has to be complete when the call returns, without fades.
    world.applicationPause(true);
    EXPECT_FALSE(game->isPlaying());
    EXPECT_FALSE(main->visible());
    EXPECT_TRUE(pause->visible());
    world.applicationPause(false);
    EXPECT_FALSE(game->isPlaying()) << "coming back changes nothing";

    // This leaves the pause panel up, so the in-game panel is not current and the next background
    // call must not pause.
    game->resume();
    world.applicationPause(true);
    EXPECT_TRUE(game->isPlaying()) << "the pause panel is current";
}

TEST_F(StockPanels, WithoutAPausePanelTheBackgroundLeavesTheGamePausedAndWarns)
{
    engine::destroy(&pause->object());
    step();
    // The game is paused and the in-game panel hidden even though nothing can take its place.
    world.applicationPause(true);
    EXPECT_TRUE(logged("PausePanel.singleton == null"));
    EXPECT_FALSE(game->isPlaying());
    EXPECT_FALSE(main->visible());
}

TEST_F(StockPanels, TheBackKeyOverTheGamePausesItAndBackResumesOnceTheFadesEnd)
{
    escape();
    EXPECT_FALSE(game->isPlaying());
    step(2 * kFade + 2);
    EXPECT_TRUE(quit->visible());
    escape();
    EXPECT_TRUE(quit->visible()) << "the back key over the quit panel does nothing";

    quit->object().sendMessage("on_back");
    // One frame into the way back the fades still run, so the game has to stay paused.
    step(1);
    EXPECT_FALSE(game->isPlaying());
    step(2 * kFade + 2);
    EXPECT_TRUE(game->isPlaying());
    EXPECT_TRUE(main->visible()) << "the back navigation brings the game's panel back";
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(StockPanels, TheBackKeyOverAnotherPanelLeavesThePauseStateAloneAndDuringAFadeDoesNothing)
{
    main->object().sendMessage("on_pause");
    escape();
    EXPECT_FALSE(quit->visible()) << "a fade runs";
    // escape has already used two frames, so this makes 68 from the start of the swap.
    step(2 * kFade);
    game->resume();
    escape();
    step(2 * kFade + 2);
    EXPECT_TRUE(quit->visible());
    EXPECT_TRUE(game->isPlaying());
    quit->object().sendMessage("on_back");
    step(2 * kFade + 2);
    EXPECT_TRUE(game->isPlaying());
    // The quit panel was opened over the pause panel, so it did not pause the game and has nothing
    // to resume on the way back.
    EXPECT_FALSE(quit->getComponent<QuitPanel>()->resume);
}

TEST_F(StockPanels, SettingsFromPauseAndThePauseButtonSwitch)
{
    main->getComponent<MainPanel>()->setPauseButtonEnable(false);
    EXPECT_FALSE(main->object().find("view/_pause")->activeSelf());
    // The message goes straight to the panel's script, so the hidden button does not stand in its
    // way.
    main->object().sendMessage("on_pause");
    step(2 * kFade + 2);
    pause->object().sendMessage("on_setting");
    step(2 * kFade + 2);
    EXPECT_TRUE(settings->visible());
    EXPECT_FALSE(game->isPlaying()) << "the pause panel does not resume on its way to settings";
}

TEST_F(StockPanels, TheFightingPanelRemembersItsPauseButton)
{
    UIPanel* fight = panel(root, "fight", 4);
    auto* f = fight->object().addComponent<FightingPanel>();
    rect(fight->object().find("view"), "_pause", Vector2(100.0f, 100.0f));
    f->setPauseButtonEnable(false);
    EXPECT_FALSE(f->pauseButtonEnable());
    EXPECT_FALSE(fight->object().find("view/_pause")->activeSelf());
    // The main panel is visible too and would pause the game by itself, which would hide what the
    // fighting panel does.
    main->getComponent<MainPanel>()->autoPauseInAppPause = false;
    fight->setVisible(true);
    world.applicationPause(true);
    EXPECT_TRUE(fight->visible()) << "no pause button, no pause";
    EXPECT_TRUE(game->isPlaying());
    f->setPauseButtonEnable(true);
    world.applicationPause(true);
    EXPECT_FALSE(fight->visible());
    EXPECT_FALSE(game->isPlaying());
}

TEST_F(StockPanels, TheConfirmationsQuitAsksTheApplicationToEnd)
{
    // The request is static, so it is cleared before the check and again after it.
    engine::Application::resetQuit();
    quit->object().sendMessage("on_quit");
    EXPECT_TRUE(engine::Application::quitRequested());
    engine::Application::resetQuit();
}
