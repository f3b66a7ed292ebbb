/*
 * Checks the in-game display: score and time texts, their pop and colours, the sticks' binding to
 * the climber's hands, and the refusal to pause. The fixture runs the panel scripts' show steps
 * directly, so texts and sticks are bound without a fade. Tests then change the game through app
 * and read the result off the scene objects, stepping frames where a routine has to run.
 */
#include "game/GameFixture.h"

#include "character/hands/VoHand.h"
#include "engine/ui/Text.h"
#include "game/screens/VoInputPanel.h"
#include "game/screens/VoMainPanel.h"
#include "ui/controls/UIJoystick.h"
#include "ui/panels/UIManager.h"
#include "ui/panels/UIPanel.h"

using namespace engine;

class VoMainPanelTest : public GameFixture {
protected:
    VoMainPanelTest()
    {
        boot({level(false), level(false)}, kHudUi);
        hud = VoMainPanel::singleton();
        // What showing the panel does for these two scripts, without the manager's fade.
        hud->thisPanel()->updateUI();
        hud->getComponent<VoInputPanel>()->onPanelVisible(true);
        step(2);
    }
    // A missing panel, object or Text gives "(none)", so a wrong path fails as a readable
    // mismatch.
    std::string shown(const char* path) const
    {
        Object* o = hud ? hud->object().find(path) : nullptr;
        Text* t = o ? o->getComponent<Text>() : nullptr;
        return t ? t->text() : "(none)";
    }

    VoMainPanel* hud = nullptr;
};

TEST(VoMainPanelTimeText, WholeSecondsHalvesAwayFromZeroNeverBelowZero)
{
    struct Case {
        float seconds;
        const char* text;
    };
    // 2.5 and 8.5 tell this rounding from rounding to even, which would give 2 and 8.
    for (Case c : {Case{120.0f, "120"}, Case{119.49f, "119"}, Case{9.5f, "10"}, Case{2.5f, "3"}, Case{8.5f, "9"},
                   Case{0.4f, "0"}, Case{-0.01f, "0"}, Case{-3.0f, "0"}, Case{999.0f, "999"}}) {
        EXPECT_EQ(VoMainPanel::timeText(c.seconds), c.text) << c.seconds;
    }
}

TEST_F(VoMainPanelTest, TheDisplayShowsScoreAndTimeAsTheyChange)
{
    ASSERT_NE(hud, nullptr);
    step(2);
    ASSERT_TRUE(hud->score_text) << "bound when the panel was shown";
    EXPECT_TRUE(hud->object().find("view/timeBox")->activeSelf()) << "the time's display switched on";
    // The text changes within the call, before a frame runs; only the scale needs frames to grow
    // from 0 to 1.
    app->setScore(35);
    EXPECT_EQ(shown("view/score"), "35");
    EXPECT_EQ(hud->score_text->transform().localScale(), Vector3(0.0f)) << "the pop starts from nothing";
    step(kSecond / 2 + 2);
    EXPECT_EQ(hud->score_text->transform().localScale(), Vector3(1.0f)) << "and settles at full size";

    playLevel(1);
    ASSERT_TRUE(runUntil([&] { return app->gaming() && levelIn(); }));
    app->setTime(9.6f);
    EXPECT_EQ(shown("view/timeBox/time"), "10");
    step(kSecond);
    EXPECT_EQ(hud->time_text->color(), hud->red) << "below 10 s";
    // At most about half a second passes before the check, so the time stays above 10 s and the
    // colour has to leave red.
    app->setTime(13.2f);
    step(kSecond / 2 + 2); // after the running pop
    EXPECT_EQ(hud->time_text->color(), hud->yellow);

    // The test button's 999 s come without a pop; the display routine shows them.
    app->setTimeWithoutRefresh(999.0f);
    step(2);
    EXPECT_EQ(shown("view/timeBox/time"), "999");
    EXPECT_EQ(gameErrors(), std::vector<std::string>{});
}

TEST_F(VoMainPanelTest, ShowingTheDisplayBindsTheSticksToTheClimbersHands)
{
    step(2);
    auto* stick = hud->object().find("view_input/leftHand")->getComponent<Quel::UI::UIJoystick>();
    ASSERT_NE(stick, nullptr);
    // The cast gives both sides the interface's pointer type, whose address may differ from that
    // of the VoHand itself.
    EXPECT_EQ(stick->handler(), static_cast<Quel::IJoystickHandler*>(
                                    app->mainActor->object().find("leftHand")->getComponent<VoHand>()));
}

TEST_F(VoMainPanelTest, PauseIsRefusedWhileTheGameCannotPause)
{
    step(2);
    // No level in: the button does nothing.
    EXPECT_FALSE(app->canPause());
    hud->startRoutine(hud->on_paused(nullptr));
    step(kSecond);
    EXPECT_EQ(hud->fadeState(), Quel::UI::UIPanel::FadeState::None);

    playLevel(1);
    // The entry transition must be over as well, since a transition alone makes canPause() false,
    // as the exit shows below.
    ASSERT_TRUE(runUntil([&] { return app->gaming() && levelIn() && !app->inTransition(); }));
    EXPECT_TRUE(app->canPause());
    app->loadNextScene();
    EXPECT_FALSE(app->canPause()) << "not during the exit's transition";
    hud->startRoutine(hud->on_paused(nullptr));
    step(kSecond);
    // A refused pause starts no fade, even after a full second of frames.
    EXPECT_EQ(hud->fadeState(), Quel::UI::UIPanel::FadeState::None);
}
