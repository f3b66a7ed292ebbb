/*
 * Tests the core of panel handling: showing, hiding and fading panels, the table that records a
 * current panel per channel, the input switch, and panels that join the root late. Tests start a
 * transition, step a counted number of frames, then compare the channel's fading state, its
 * current panel, the input state and the logs. In and Out return routines that someone has to run,
 * here a PanelRunner, while startIn and startOut need no runner. Frame counts matter, since a
 * check one step early or late can see another state.
 */
#include "UIFixture.h"

#include "engine/core/Type.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/helpers/EntityEx.h"
#include "ui/controls/ControlHandlers.h"
#include "ui/panels/Message.h"
#include "ui/panels/NavigationPanels.h"

using namespace Quel::UI;
using engine::Vector2;
using FS = UIPanel::FadeState;

// A 0.5 s fade gives a value in its start frame and in each of the next 32 (the last exactly at
// 0.5 s), and ends in the frame after that.
constexpr int kFade = 33;

namespace {

// A panel's own script that counts what its panel tells it.
class PanelLog : public engine::Script {
public:
    std::vector<std::string> heard;
    void onPanelVisible(bool v) { heard.push_back(v ? "visible" : "hidden"); }
    void onFadeInComplete() { heard.push_back("fadeInComplete"); }
    void onFadeOutStart() { heard.push_back("fadeOutStart"); }
    void on_go(engine::Button*) { heard.push_back("on_go"); }
    // Messages are sent by name, so a method left out here would not be heard even though it
    // exists.
    static void reflect(engine::Type<PanelLog>& type)
    {
        type.method("onPanelVisible", &PanelLog::onPanelVisible)
            .method("onFadeInComplete", &PanelLog::onFadeInComplete)
            .method("onFadeOutStart", &PanelLog::onFadeOutStart)
            .method("on_go", &PanelLog::on_go);
    }
};
REGISTER_TYPE(PanelLog);

// Runs a routine on its own object, as a screen's script does.
class PanelRunner : public engine::Script {};
REGISTER_TYPE(PanelRunner);

} // namespace

class Panels : public UIFixture {
protected:
    void SetUp() override
    {
        makeRoot([this](engine::Object& r) {
            // Both on channel 1, so a and b compete for the same place.
            a = panel(&r, "a", 1);
            b = panel(&r, "b", 1);
            aLog = a->object().addComponent<PanelLog>();
            b->object().addComponent<BPanel>();
        });
        // Made outside the UI root, so a routine it runs does not hang on the object of the panel
        // being faded.
        runner = engine::Object::create("runner")->addComponent<PanelRunner>();
    }

    // The routine runs up to its first wait during this call, which is why tests can check the
    // start frame without a step.
    void run(engine::Routine r) { runner->startRoutine(std::move(r)); }
    float alpha(UIPanel* p) { return p->getComponent<engine::CanvasGroup>()->alpha(); }

    UIPanel* a = nullptr;
    UIPanel* b = nullptr;
    PanelLog* aLog = nullptr;
    PanelRunner* runner = nullptr;
};

TEST_F(Panels, FadeInAndOutFrameByFrame)
{
    ASSERT_TRUE(inputOn());
    run(a->In());
    // The start frame: visible, fading in, input off.
    EXPECT_TRUE(a->visible());
    EXPECT_EQ(manager->getFadingState(1), FS::Fadein);
    EXPECT_FALSE(inputOn());
    EXPECT_EQ(manager->getCurPanel(1), a);
    EXPECT_TRUE(a->object().find("view")->activeSelf());
    // The fade ends on exactly 1 and input comes back.
    for (int i = 1; i < kFade; ++i) {
        // Steps 1 to 32 still belong to the fade; the 33rd, after the loop, ends it.
        step();
        ASSERT_EQ(manager->getFadingState(1), FS::Fadein) << "frame " << i;
        ASSERT_FALSE(inputOn()) << "frame " << i;
    }
    step();
    EXPECT_EQ(manager->getFadingState(1), FS::None);
    EXPECT_TRUE(inputOn());
    EXPECT_FLOAT_EQ(alpha(a), 1.0f);
    // The order counts: the panel is told of its visibility when the fade starts and of completion
    // when it ends.
    EXPECT_EQ(aLog->heard, (std::vector<std::string>{"visible", "fadeInComplete"}));

    run(a->Out());
    EXPECT_EQ(manager->getFadingState(1), FS::Fadeout);
    // The way out takes the same 33 frames, then frees the channel and switches the view off.
    step(kFade);
    EXPECT_EQ(manager->getFadingState(1), FS::None);
    EXPECT_FLOAT_EQ(alpha(a), 0.0f);
    EXPECT_FALSE(a->visible());
    EXPECT_EQ(manager->getCurPanel(1), nullptr);
    EXPECT_FALSE(a->object().find("view")->activeSelf());
    EXPECT_EQ(aLog->heard.back(), "hidden");
}

// A screen placed by template is a copy: writing the copy's visibility is no repeated setting.
TEST_F(Panels, ACopyOfAHiddenPanelIsMadeWithoutAReport)
{
    ASSERT_FALSE(b->visible());
    engine::Object* copy = Quel::EntityEx::instantiate(&b->object(), nullptr, false, false);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->getComponent<UIPanel>()->visible());
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

TEST_F(Panels, TheFadesRunAlsoWhileTheGameIsPaused)
{
    // At a scale of 0 a fade on scaled time would stay at its first value and leave input off.
    engine::Time::setTimeScale(0.0f);
    run(a->In());
    step(kFade);
    // The scale is static, so it is put back before the test ends.
    engine::Time::setTimeScale(1.0f);
    EXPECT_FLOAT_EQ(alpha(a), 1.0f);
    EXPECT_TRUE(inputOn());
}

TEST_F(Panels, ClicksDuringAFadeDoNothing)
{
    // The handler turns the object's name _go into the message on_go, which PanelLog notes.
    engine::Object* go = image(a->object().find("view"), "_go", Vector2(200.0f, 100.0f));
    go->addComponent<engine::Button>();
    go->addComponent<ButtonHandler>();
    run(a->In());
    step(10);
    click(Vector2(640.0f, 360.0f));
    step(30);
    EXPECT_EQ(std::count(aLog->heard.begin(), aLog->heard.end(), "on_go"), 0);
    // 10 + 30 frames are past the 33 of the fade. The same click getting through now shows that
    // the first one was aimed right and was held back by the fade.
    click(Vector2(640.0f, 360.0f));
    EXPECT_EQ(std::count(aLog->heard.begin(), aLog->heard.end(), "on_go"), 1);
}

TEST_F(Panels, BackNavigationFadesTheOpenerInAgain)
{
    run(a->In());
    step(33);
    // The panels are passed as parameters, which are copied into the coroutine's frame. Captures
    // would live in the lambda object, a temporary that is gone when this statement ends, long
    // before the routine does.
    run([](UIPanel* from, UIPanel* to) -> engine::Routine {
        co_await from->Out();
        co_await to->In(from);
    }(a, b));
    // Out and In need about 2 * 33 = 66 frames together.
    step(70);
    EXPECT_TRUE(b->visible());
    // In(from) has left the opener here, and on_back uses it to find the way.
    EXPECT_EQ(b->getComponent<BPanel>()->back.get(), a);
    b->object().sendMessage("on_back");
    step(70);
    EXPECT_FALSE(b->visible());
    EXPECT_TRUE(a->visible());
    EXPECT_EQ(manager->getCurPanel(1), a);
    EXPECT_TRUE(inputOn());
}

TEST_F(Panels, FadeOutRefusalsChangeNothing)
{
    run(a->Out()); // not current
    EXPECT_TRUE(logged("curPanel != panel  panel=a (Quel.UI.UIPanel)  curPanel=null"));
    run(a->In());
    run(a->Out()); // its channel is fading in
    EXPECT_TRUE(logged("a (Quel.UI.UIPanel).fading == true    panel.channel=1"));
    EXPECT_EQ(manager->getFadingState(1), FS::Fadein);
    // The refused Out must not cut the fade-in short: it ends on time, with the panel up and input
    // on.
    step(33);
    EXPECT_TRUE(a->visible());
    EXPECT_TRUE(inputOn());
}

TEST_F(Panels, UnloadingAFadingPanelRestoresInput)
{
    // Lets the unloading of a scene take the panel with it, so `a` is not used after the message.
    a->autoDestroy = true;
    a->startIn();
    step(5);
    ASSERT_FALSE(inputOn());
    a->object().sendMessage("onSceneUnloaded", 3);
    // The end of the fade would have switched input on again. That end does not come now, so the
    // unloading has to restore input and free the channel itself, with no frame in between.
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(manager->getFadingState(1), FS::None);
    EXPECT_EQ(manager->getCurPanel(1), nullptr);
    // Goes past the 33 frames the fade would have had, so a late end of it would show up as an
    // error or a changed input state.
    step(40);
    EXPECT_TRUE(inputOn());
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(Panels, FadeInForceDimsTheOthersWhileItIsUp)
{
    engine::Object* overObject = nullptr;
    // On channel 4, while a is on channel 1: fadeInForce has to reach panels outside its own
    // channel.
    UIPanel* over = panel(root, "over", 4);
    overObject = &over->object();
    run(a->In());
    step(33);
    run(over->fadeInForce());
    step(kFade);
    auto* group = a->getComponent<engine::CanvasGroup>();
    // The first 33 frames have taken the other panel down to 0, and the panel object itself stays
    // active in the table of channel 1.
    EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
    EXPECT_FALSE(group->interactable());
    step(33);
    EXPECT_TRUE(over->visible());
    // Destroyed while up: the wait ends and the others come back.
    engine::destroy(overObject);
    step(40);
    EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
    // Alpha alone is not enough: without these two flags the panel would be seen again but could
    // not be clicked.
    EXPECT_TRUE(group->interactable());
    EXPECT_TRUE(group->blocksRaycasts());
    // On an occupied channel it refuses.
    run(b->fadeInForce());
    // The channel is still held by a, which was dimmed but not taken out of its place.
    EXPECT_TRUE(logged("curPanel != null"));
    EXPECT_FALSE(b->visible());
}

TEST_F(Panels, AFadeInWaitsForTheToastWithInputOff)
{
    engine::Object* toastObject = rect(root, "toast", Vector2(400.0f, 80.0f));
    toastObject->addComponent<engine::CanvasGroup>();
    engine::Object* text = rect(toastObject, "text", Vector2(400.0f, 80.0f));
    text->addComponent<engine::Text>();
    auto* toast = toastObject->addComponent<Message>();
    toast->onPrepareAwake(); // what the manager sends at creation
    toast->show("hello");
    step();
    run(a->In());
    step(10);
    // Input goes off as soon as the fade-in is asked for, although the panel stays hidden until
    // the toast is gone.
    EXPECT_FALSE(a->visible());
    EXPECT_FALSE(inputOn());
    // 2 frames of set-up, 0.25 s in, 1.5 s held, 0.25 s out.
    step(2 + 17 + 96 + 17);
    // The sum above is 132 frames counted from show, and 11 had run before it, so the toast is
    // past its end.
    EXPECT_FALSE(toast->shown());
    step(2);
    EXPECT_TRUE(a->visible());
}

class Channels : public UIFixture {
protected:
    void SetUp() override { makeRoot(); }

    // Makes a panel that asks for a channel of its own; `channel` holds the number it was given
    // once it is shown.
    UIPanel* fresh(const std::string& name)
    {
        UIPanel* p = panel(root, name);
        p->newChannel = true;
        return p;
    }
};

TEST_F(Channels, NewChannelsStartAtSixteenAndAreReused)
{
    UIPanel* first = fresh("first");
    UIPanel* second = fresh("second");
    UIPanel* third = fresh("third");
    first->setVisible(true);
    second->setVisible(true);
    EXPECT_EQ(first->channel, 16);
    EXPECT_EQ(second->channel, 17);
    // Hiding first frees 16, so third gets that number instead of 18.
    first->setVisible(false);
    third->setVisible(true);
    EXPECT_EQ(third->channel, 16);
    // Listed by channel, not by time of showing: third on 16 comes before second on 17.
    EXPECT_EQ(manager->getCurPanels(), (std::vector<UIPanel*>{third, second}));
}

TEST_F(Channels, AFixedChannelGrowsTheTableAndTheTableAnswersSafely)
{
    UIPanel* nine = panel(root, "nine", 9);
    nine->setVisible(true);
    // Channel 9 needs the slots 0 to 9, which makes 10; the nine below it stay empty.
    EXPECT_EQ(manager->channelCount(), 10);
    for (int c = 0; c < 9; ++c) {
        EXPECT_EQ(manager->getCurPanel(c), nullptr);
    }
    EXPECT_EQ(manager->getCurPanel(9), nine);
    // Numbers below or above the table are answered with null.
    EXPECT_EQ(manager->getCurPanel(-1), nullptr);
    EXPECT_EQ(manager->getCurPanel(40), nullptr);
    EXPECT_FALSE(manager->hasCurPanel(-1));
    EXPECT_TRUE(logged("channel < 0"));
    // Showing a second panel on a taken channel is reported; the first stays visible.
    UIPanel* other = panel(root, "other", 9);
    other->setVisible(true);
    // The table holds one panel per channel, so other takes the slot from nine without hiding it.
    EXPECT_EQ(manager->getCurPanel(9), other);
    EXPECT_TRUE(nine->visible());
    // Setting the same visibility again is reported and changes nothing.
    other->setVisible(true);
    EXPECT_TRUE(logged("other (Quel.UI.UIPanel).vVisible == value  value=True"));
}

TEST_F(Channels, ANewChannelFadeClearsTheStateItSet)
{
    UIPanel* p = fresh("popup");
    p->startIn();
    step(33);
    EXPECT_EQ(p->channel, 16);
    EXPECT_TRUE(inputOn());
    // The panel gets its number as the fade-in starts, so a state noted under another number, or
    // left under 16, would be found here.
    for (int c = 0; c < 20; ++c) {
        EXPECT_EQ(manager->getFadingState(c), FS::None) << "channel " << c;
    }
}

TEST_F(Channels, HidingOneChannelSwitchesInputOnWhileAnotherStillFades)
{
    UIPanel* slow = panel(root, "slow", 2);
    UIPanel* quick = panel(root, "quick", 3);
    quick->setVisible(true);
    quick->startOut();
    step(10);
    slow->startIn();
    // quick has now had 10 + 23 = 33 frames and is done, while slow is 23 frames into its own 33.
    // Input is one switch shared by the channels, so the end of quick turns it on under the
    // running fade.
    step(kFade - 10);
    EXPECT_FALSE(quick->visible());
    EXPECT_EQ(manager->getFadingState(2), FS::Fadein);
    EXPECT_TRUE(inputOn()) << "the last change decides";
}

TEST_F(Channels, APanelShownOnATakenChannelFadesInLater)
{
    UIPanel* first = panel(root, "first", 5, UIPanel::VisibleStateInAwake::Show);
    EXPECT_TRUE(first->visible());
    engine::Object* holder = engine::Object::create("level");
    // Kept inactive while the panel is put together, so the panel's creation step waits until the
    // level is switched on.
    holder->setActive(false);
    UIPanel* late = panel(holder, "late", 5, UIPanel::VisibleStateInAwake::Show);
    holder->setActive(true);
    // It moved under the root, started hidden, and takes the channel after the occupant's fade-out.
    EXPECT_EQ(late->object().parent(), root);
    EXPECT_FALSE(late->visible());
    // The occupant's fade-out and the newcomer's fade-in take 33 frames each; with 5 to spare that
    // makes 71.
    step(3 + kFade + kFade + 2);
    EXPECT_FALSE(first->visible());
    EXPECT_TRUE(late->visible());
    EXPECT_EQ(manager->getCurPanel(5), late);
    // A second object of a taken name stays where it is and does nothing.
    engine::Object* holder2 = engine::Object::create("level2");
    holder2->setActive(false);
    UIPanel* twin = panel(holder2, "late", 5, UIPanel::VisibleStateInAwake::Show);
    holder2->setActive(true);
    step(3);
    EXPECT_EQ(twin->object().parent(), holder2);
    EXPECT_FALSE(twin->visible());
    EXPECT_EQ(manager->getCurPanel(5), late);
}

class NoFader : public UIFixture {
protected:
    void SetUp() override
    {
        // The false leaves the fader out of the root.
        makeRoot([this](engine::Object& r) { a = panel(&r, "a", 1); }, false);
    }
    UIPanel* a = nullptr;
};

TEST_F(NoFader, TransitionsAreInstantAndLogged)
{
    a->startIn();
    EXPECT_TRUE(a->visible());
    // Without a fade there is no later frame that could switch input back on, so it has to be on
    // when startIn returns.
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(manager->getFadingState(1), FS::None);
    EXPECT_TRUE(logged("fader == null"));
    a->startOut();
    EXPECT_FALSE(a->visible());
    EXPECT_TRUE(inputOn());
}

TEST(PanelBeforeManager, FindsTheRootAndKeepsItsSlot)
{
    // Borrows the fixture's helpers inside a plain TEST. gtest does not run this object, so run is
    // called by hand and SetUp is not called. TestBody is pure virtual in testing::Test and has to
    // be defined before the struct can be created.
    struct Scene : UIFixture {
        void TestBody() override {}
        void run()
        {
            // One batch, the panel's object first: its creation step runs before the manager's.
            engine::Object* level = engine::Object::create("batch");
            level->setActive(false);
            engine::Object* holder = engine::Object::create("early", level);
            UIPanel* early = panel(holder, "early", 2, UIPanel::VisibleStateInAwake::Show);
            engine::Object* ui = engine::Object::create("UI", level);
            ui->addComponent<engine::RectTransform>();
            ui->addComponent<engine::Canvas>();
            auto* m = ui->addComponent<UIManager>();
            ui->addComponent<UIPanelFader>();
            level->setActive(true);
            EXPECT_EQ(early->object().parent(), ui);
            EXPECT_TRUE(early->visible());
            EXPECT_EQ(m->getCurPanel(2), early);
            // The missing manager is logged, yet the panel still ends up under the root with its
            // channel.
            EXPECT_TRUE(logged("UIManager.singleton == null  panel=early (Quel.UI.UIPanel)"));
        }
    } f;
    f.run();
}
