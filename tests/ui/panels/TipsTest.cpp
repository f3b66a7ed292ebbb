/*
 * Tests two kinds of hints: the tips box, which shows one line of text for a while, and the tips
 * bubbles, which lead the player through a chain of steps. Tips come from a list that a
 * tab-separated file can fill, and asking for one uses up its count. Bubbles keep their remaining
 * appearances in Preferences, so these outlast the scene, and the overlay holds the current bubble
 * in vCurTips. Tests step a counted number of frames and read alpha, active state and the stored
 * counts.
 */
#include "UIFixture.h"

#include "engine/core/Time.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "ui/panels/TipsBox.h"
#include "ui/panels/TipsBubbles.h"

using namespace Quel::UI;
using engine::Vector2;

// A tips box (canvas group, child "text") under the UI root, with its file reader beside it.
class Tips : public UIFixture {
protected:
    void SetUp() override
    {
        makeRoot([this](engine::Object& r) {
            engine::Object* o = rect(&r, "TipsBox", Vector2(600.0f, 60.0f));
            o->addComponent<engine::CanvasGroup>();
            rect(o, "text", Vector2(600.0f, 60.0f))->addComponent<engine::Text>();
            box = o->addComponent<TipsBox>();
            reader = o->addComponent<TipsBoxDateCSVFile>();
        });
    }

    float alpha() const { return box->getComponent<engine::CanvasGroup>()->alpha(); }
    std::string shown() const { return box->object().find("text")->getComponent<engine::Text>()->text(); }

    TipsBox* box = nullptr;
    TipsBoxDateCSVFile* reader = nullptr;
};

TEST_F(Tips, TheFileGivesEachTipItsCountAndABadCountEndsTheImportKeepingWhatCameBefore)
{
    // An entry from before the import: it must be gone afterwards, as the file replaces the list.
    box->tipsInfos.push_back({"old", "Gone", -1});
    // A row is a key, a text and an optional count. Without a count the tip is given once, -1
    // keeps giving it and 0 gives nothing. The second row for a is dropped: were it kept, the
    // second ask would get its text. Quotes are stripped, and a key alone has an empty text. The
    // count "many" does not parse, which ends the import, so the row below it is missing as well.
    reader->streamImport(write("tips.txt", "a\tAlpha\n"
                                           "b\tBeta\t-1\n"
                                           "c\tGamma\t0\n"
                                           "a\tSecond\t5\n"
                                           "//a\tComment\n"
                                           "\tNo key\n"
                                           "q\t\"Quoted\"\n"
                                           "single\n"
                                           "bad\tBad\tmany\n"
                                           "after\tAfter\n"));
    EXPECT_EQ(reader->state, Quel::CSVFile::State::None);
    // The order matters, since asking uses up counts: a answers Alpha once and then nothing. An
    // empty optional means no tip, unlike the empty text of single. Keys are case-sensitive, so A
    // finds nothing.
    const std::vector<std::pair<std::string, std::optional<std::string>>> asks{
        {"old", std::nullopt},   {"a", "Alpha"},        {"a", std::nullopt}, {"b", "Beta"},
        {"b", "Beta"},           {"b", "Beta"},         {"c", std::nullopt}, {"q", "Quoted"},
        {"single", ""},          {"bad", std::nullopt}, {"after", std::nullopt}, {"A", std::nullopt},
    };
    for (const auto& [key, expected] : asks) {
        SCOPED_TRACE(key);
        EXPECT_EQ(box->getTips(key), expected);
    }
    EXPECT_EQ(errors(), (std::vector<std::string>{"int.Parse(count) == false  count=many  key=bad"}));
}

TEST_F(Tips, ATipFadesInStaysAndFadesOutInRealTime)
{
    box->tipsInfos.push_back({"k", "Hold on", -1});
    // With the time scale at 0, a fade on scaled time would stand still.
    engine::Time::setTimeScale(0.0f);
    box->show("k");
    EXPECT_EQ(shown(), "Hold on");
    EXPECT_TRUE(box->object().activeSelf());
    step(2); // a frame at alpha 0, then the text blinks off and on
    std::vector<float> fadeIn;
    // A frame is 1/64 s, so 0.25 s is 16 frames. Sampling before the step gives 17 values, from 0
    // / 16 up to 16 / 16.
    for (int i = 0; i < 17; ++i) {
        fadeIn.push_back(alpha());
        step();
    }
    EXPECT_FLOAT_EQ(fadeIn.front(), 0.0f);
    EXPECT_FLOAT_EQ(fadeIn.back(), 1.0f); // 0.25 s of values ends on exactly 1
    EXPECT_TRUE(std::is_sorted(fadeIn.begin(), fadeIn.end()));
    // 127 frames are about 1.98 s, still inside the hold; the 20 after them cover the 16 frames of
    // the fade-out, and the object is switched off.
    step(127);
    EXPECT_FLOAT_EQ(alpha(), 1.0f);
    step(20);
    EXPECT_FLOAT_EQ(alpha(), 0.0f);
    EXPECT_FALSE(box->object().activeSelf());
    engine::Time::setTimeScale(1.0f);

    // The count of -1 rules out a used-up tip, so it is the disabled box that refuses.
    box->setEnabled(false);
    box->show("k");
    EXPECT_FALSE(box->object().activeSelf());
}

// Three bubbles under an overlay: "first" (shown twice in all, then "second"), "second" and a
// button "goal" as a target, all under the UI root.
class Bubbles : public UIFixture {
protected:
    // Stored counts left from another test would make a bubble start with too few appearances.
    void SetUp() override { engine::Preferences::deleteAll(); }
    void TearDown() override { engine::Preferences::deleteAll(); }

    // Called by the test rather than by SetUp, so that one test can build the scene several times
    // and keep the stored counts in between.
    void start()
    {
        makeRoot([this](engine::Object& r) {
            goal = image(&r, "goal", Vector2(100.0f, 60.0f), Vector2(300.0f, 200.0f));
            clicks = 0;
            // Counts real button clicks, which shows whether finishing a step also presses its
            // target.
            goal->addComponent<engine::Button>()->onClick.addListener([this] { ++clicks; });
            engine::Object* o = rect(&r, "bubbles", Vector2(1280.0f, 720.0f));
            o->addComponent<engine::CanvasGroup>();
            overlay = o->addComponent<TipsBubbles>();
            first = rect(o, "first", Vector2(200.0f, 80.0f))->addComponent<TipsBubblesHandler>();
            second = rect(o, "second", Vector2(200.0f, 80.0f))->addComponent<TipsBubblesHandler>();
            first->showCount = 2;
            // second gets no follower, so the chain ends there.
            first->next = second;
        });
    }

    engine::Object* goal = nullptr;
    int clicks = 0;
    TipsBubbles* overlay = nullptr;
    TipsBubblesHandler* first = nullptr;
    TipsBubblesHandler* second = nullptr;
};

TEST_F(Bubbles, ABubbleShownTwiceIsGoneInTheThirdRun)
{
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        start();
        overlay->show("first");
        EXPECT_EQ(overlay->vCurTips.get(), first);
        EXPECT_TRUE(first->object().activeSelf());
        // The key is the overlay's name, a dot and the bubble's name. The count goes 2, 1, 0: the
        // first run leaves 1, the second 0. The default of 99 tells a missing key from a stored
        // number.
        EXPECT_EQ(engine::Preferences::getInt("bubbles.first", 99), 1 - run);
        engine::destroy(root);
        step();
    }
    start();
    step();
    // Looked up by path, because the used-up bubble has been removed and `first` must not be
    // followed any more.
    EXPECT_EQ(root->find("bubbles/first"), nullptr);
    overlay->show("first");
    EXPECT_EQ(overlay->vCurTips.get(), nullptr);
}

TEST_F(Bubbles, TheChainWalksToItsEndAndHidesTheOverlay)
{
    start();
    overlay->show("first");
    step(20);
    EXPECT_FLOAT_EQ(overlay->getComponent<engine::CanvasGroup>()->alpha(), 1.0f);
    // next hides the current bubble and brings up its follower; when there is none, it clears
    // vCurTips and hides the overlay.
    overlay->next();
    step(40);
    EXPECT_FALSE(first->object().activeSelf());
    EXPECT_EQ(overlay->vCurTips.get(), second);
    EXPECT_TRUE(second->object().activeSelf());
    overlay->next();
    step(20);
    EXPECT_EQ(overlay->vCurTips.get(), nullptr);
    EXPECT_FALSE(overlay->object().activeSelf());
    overlay->next(); // nothing is current: nothing happens
    step(20);
    EXPECT_TRUE(errors().empty());
}

TEST_F(Bubbles, ShowingWhileABubbleIsCurrentIsReportedAndReplacesIt)
{
    start();
    overlay->show("first");
    // The error does not stop the call: when it returns, the new bubble is current and the old one
    // inactive.
    overlay->show("second");
    EXPECT_EQ(errors(), (std::vector<std::string>{"curTips != null  curTips=first (Quel.UI.TipsBubblesHandler)"}));
    EXPECT_EQ(overlay->vCurTips.get(), second);
    EXPECT_FALSE(first->object().activeSelf());
    // An unknown name leaves the current bubble in place.
    overlay->show("nobody");
    EXPECT_EQ(overlay->vCurTips.get(), second);
}

TEST_F(Bubbles, TheTargetPulsesAndClickingItFinishesTheStep)
{
    start();
    overlay->targetBounceTime = 0.5f;
    overlay->show("first", engine::RectTransform::of(*goal));
    // Given a target, the bubble is placed on it at once.
    EXPECT_EQ(first->transform().position(), goal->transform().position());
    // Begins at the resting scale, so a goal that does not pulse would stay at 1.0 and miss 1.2.
    // The 32 frames span 0.5 s.
    float largest = 1.0f;
    for (int i = 0; i < 32; ++i) {
        step();
        largest = std::max(largest, goal->transform().localScale().x);
    }
    EXPECT_NEAR(largest, 1.2f, 0.01f);
    EXPECT_FLOAT_EQ(goal->transform().localScale().x, 1.0f); // resting in the second half

    // Also presses the goal: its Button fires, the stored count goes from the 1 left by show to 0,
    // and the chain moves on to second.
    first->on_clickTarget();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(engine::Preferences::getInt("bubbles.first", 99), 0);
    step(40);
    EXPECT_EQ(overlay->vCurTips.get(), second);
    // second came up without a target, so the goal has to be back at its normal size.
    EXPECT_FLOAT_EQ(goal->transform().localScale().x, 1.0f);

    second->on_clickTarget(); // no target: nothing to finish
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(overlay->vCurTips.get(), second);
    EXPECT_TRUE(errors().empty());
}

TEST_F(Tips, AHandlerShowsTheTipNamedByItsLabelOrItsObject)
{
    box->tipsInfos.push_back({"Jump", "Tap to jump", -1});
    box->tipsInfos.push_back({"_grab", "Hold to grab", -1});
    engine::Object* labelled = image(root, "_jump", Vector2(100.0f, 50.0f));
    labelled->addComponent<engine::Button>();
    // The label carries its text before the handler is added, because the handler's key is read
    // from it and checked below with no frame in between.
    rect(labelled, "text", Vector2(100.0f, 50.0f))->addComponent<engine::Text>()->setText("Jump");
    auto* byLabel = labelled->addComponent<TipsBoxHandler>();
    engine::Object* toggled = image(root, "_grab", Vector2(100.0f, 50.0f));
    auto* toggle = toggled->addComponent<engine::Toggle>();
    // This toggle has no text below it, so the key falls back to the object's name.
    auto* byName = toggled->addComponent<TipsBoxHandler>();
    engine::Object* bare = rect(root, "bare", Vector2(10.0f, 10.0f));
    bare->addComponent<TipsBoxHandler>();

    EXPECT_EQ(byLabel->key, "Jump");
    EXPECT_EQ(byName->key, "_grab");
    EXPECT_EQ(errors(), (std::vector<std::string>{"bare (Quel.UI.TipsBoxHandler)  can not find button or toggle!!!"}));

    labelled->getComponent<engine::Button>()->press();
    EXPECT_EQ(shown(), "Tap to jump");
    // The tip for Jump is still up; the new one replaces its text at once.
    toggle->setIsOn(true);
    EXPECT_EQ(shown(), "Hold to grab");
    EXPECT_TRUE(box->object().activeSelf());
}

TEST_F(Bubbles, EachTestUsesAnAppearanceEvenPastZeroAndAZeroPeriodPulsesNothing)
{
    start();
    second->showCount = 1;
    std::vector<bool> allowed;
    for (int i = 0; i < 3; ++i) {
        // Asking is also using: a call takes one off the stored count, here 1 to 0, -1 and -2, and
        // allows the bubble if the count was above 0 before. Asking twice for one appearance would
        // spend two.
        allowed.push_back(second->showEnable());
    }
    EXPECT_EQ(allowed, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(engine::Preferences::getInt("bubbles.second", 99), -2);

    // A period of 0 means no pulse, while the bubble itself is still shown.
    overlay->targetBounceTime = 0.0f;
    overlay->show("first", engine::RectTransform::of(*goal));
    step(10);
    EXPECT_FLOAT_EQ(goal->transform().localScale().x, 1.0f);
    EXPECT_TRUE(first->object().activeSelf());
}
