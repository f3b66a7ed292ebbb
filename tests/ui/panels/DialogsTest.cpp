/*
 * Checks the message box, the loading panel, the scene loader and the progress panel against a
 * small UI tree built in code. The fixtures build that tree inside makeRoot and keep plain
 * pointers into it, which the test bodies then use. A test starts a fade or a routine, moves time
 * on with step(), and then reads visibility, labels and the log. Fades need frames to finish,
 * while an answer, a logged notice or a routine's first stretch shows in the same frame as the
 * call.
 */
#include "UIFixture.h"

#include "engine/core/Type.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/controls/ControlHandlers.h"
#include "ui/panels/LoadingPanel.h"
#include "ui/panels/MessageBox.h"
#include "ui/panels/NavigationPanels.h"
#include "ui/panels/ProgressPanel.h"

#include <optional>

using namespace Quel::UI;
using engine::Vector2;

namespace {

// Frames allowed for one fade. Tests add a frame or more so the end state is in place, and use 2 *
// kFade + 2 = 68 where one panel leaves and another takes over.
constexpr int kFade = 33;

engine::Object* text(engine::Object* parent, const std::string& name, Vector2 at = Vector2(0.0f))
{
    engine::Object* o = engine::Object::create(name, parent);
    o->addComponent<engine::RectTransform>()->setSizeDelta(Vector2(300.0f, 60.0f));
    engine::RectTransform::of(*o)->setAnchoredPosition(at);
    o->addComponent<engine::Text>();
    return o;
}

engine::Object* button(engine::Object* parent, const std::string& name, Vector2 at)
{
    engine::Object* o = engine::Object::create(name, parent);
    o->addComponent<engine::RectTransform>()->setSizeDelta(Vector2(200.0f, 80.0f));
    engine::RectTransform::of(*o)->setAnchoredPosition(at);
    o->addComponent<engine::Image>();
    o->addComponent<engine::Button>();
    o->addComponent<ButtonHandler>();
    text(o, "text");
    return o;
}

// A path that finds nothing gives <missing>, so the comparison fails with a readable value instead
// of a null dereference. An object that is found must carry a Text.
std::string shown(engine::Object* root, const std::string& path)
{
    engine::Object* o = root->find(path);
    return o ? o->getComponent<engine::Text>()->text() : "<missing>";
}

} // namespace

class Dialog : public UIFixture {
protected:
    void SetUp() override
    {
        makeRoot([this](engine::Object& r) {
            UIPanel* p = panel(&r, "messageBox", 2);
            box = p->object().addComponent<MessageBox>();
            p->object().addComponent<BPanel>();
            engine::Object* view = p->object().find("view");
            text(view, "text", Vector2(0.0f, 100.0f));
            engine::Object* buttons = rect(view, "buttons", Vector2(600.0f, 100.0f), Vector2(0.0f, -100.0f));
            // The buttons are 200 wide and their centres 300 apart, so they do not overlap and a
            // click on one centre cannot land on the other.
            button(buttons, "_yes", Vector2(-150.0f, 0.0f));
            button(buttons, "_no", Vector2(150.0f, 0.0f));
        });
        boxObject = &box->object();
    }
    // Clicks the middle of the object on the screen, so the answer comes through the event system
    // and not from a direct call. The path must exist, because the result of find is dereferenced
    // at once.
    void press(const std::string& path)
    {
        std::optional<engine::Vector2> at = engine::EventSystem::screenCenterOf(*boxObject->find(path));
        ASSERT_TRUE(at);
        click(*at);
    }
    bool active(const std::string& path) const { return boxObject->find(path)->activeSelf(); }

    MessageBox* box = nullptr;
    engine::Object* boxObject = nullptr;
};

TEST_F(Dialog, AnAnswerEndsTheQuestionAndAHiddenBoxGetsItsLabelsBack)
{
    EXPECT_EQ(manager->messageBox(), box);
    // An empty label hides its button and a given one replaces the caption: _yes goes away and _no
    // reads "stay".
    box->show("Quit the climb?", "", "stay");
    EXPECT_TRUE(box->dialoging());
    step(kFade + 1);
    EXPECT_TRUE(box->visible());
    EXPECT_EQ(shown(boxObject, "view/text"), "Quit the climb?");
    EXPECT_FALSE(active("view/buttons/_yes"));
    EXPECT_EQ(shown(boxObject, "view/buttons/_no/text"), "stay");

    press("view/buttons/_no");
    EXPECT_FALSE(box->dialoging());
    EXPECT_FALSE(box->yes());
    EXPECT_TRUE(box->visible()) << "an answer does not hide the box";

    // Hiding puts the captions back to "yes" and "no" but leaves _yes inactive, so the labels of
    // the next show() decide whether that button appears.
    box->startOut();
    step(kFade + 1);
    EXPECT_EQ(shown(boxObject, "view/buttons/_yes/text"), "yes");
    EXPECT_EQ(shown(boxObject, "view/buttons/_no/text"), "no");
    EXPECT_FALSE(active("view/buttons/_yes"));

    // A label given again brings the hidden button back.
    box->show("Quit the climb?", "quit", "stay");
    step(kFade + 1);
    EXPECT_TRUE(active("view/buttons/_yes"));
    press("view/buttons/_yes");
    EXPECT_TRUE(box->yes());
    EXPECT_FALSE(box->dialoging());
    // The streamed operand is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(Dialog, ShowingAVisibleBoxIsLoggedAndAsksAgain)
{
    box->show("first");
    step(kFade + 1);
    box->on_yes();
    box->show("second");
    EXPECT_TRUE(logged("MessageBox  visible == true"));
    EXPECT_TRUE(box->dialoging());
    step(2);
    EXPECT_EQ(shown(boxObject, "view/text"), "second");
}

TEST_F(Dialog, TheQuestionTextIsRebuiltOnShowAndBackClosesOnlyWhenAllowed)
{
    box->show("rebuilt");
    // 33 / 2 = 16 frames, about halfway through the fade: the text must be active while the box is
    // still coming in.
    step(kFade / 2);
    EXPECT_TRUE(active("view/text"));
    step(kFade);
    box->autoBack(false);
    boxObject->sendMessage("on_back");
    step(kFade + 1);
    EXPECT_TRUE(box->visible());
    box->autoBack(true);
    boxObject->sendMessage("on_back");
    step(kFade + 1);
    EXPECT_FALSE(box->visible());
}

TEST_F(Dialog, ASecondBoxTakesItsWholeObjectAwayQuietly)
{
    engine::Object* other = engine::Object::create("messageBox2", root);
    other->addComponent<MessageBox>();
    step();
    EXPECT_EQ(MessageBox::singleton(), box);
    EXPECT_TRUE(root->find("messageBox2") == nullptr ||
                root->find("messageBox2")->name().ends_with("(destroy)"));
    EXPECT_TRUE(errors().empty());
}

class Loading : public UIFixture {
protected:
    void SetUp() override
    {
        makeRoot([this](engine::Object& r) {
            // Both panels use channel 1 and this one starts shown, so showing the loading panel
            // has to displace it.
            other = panel(&r, "menu", 1, UIPanel::VisibleStateInAwake::Show);
            UIPanel* p = panel(&r, "loading", 1);
            loading = p->object().addComponent<LoadingPanel>();
            text(p->object().find("view"), "progress");
        });
    }
    std::string progress() { return shown(&loading->object(), "view/progress"); }

    UIPanel* other = nullptr;
    LoadingPanel* loading = nullptr;
};

TEST_F(Loading, ThePanelTakesItsChannelAndFollowsTheLoadToTheEnd)
{
    step();
    ASSERT_TRUE(other->visible());
    loading->startRoutine(loading->showE());
    step(2 * kFade + 2);
    EXPECT_FALSE(other->visible());
    EXPECT_TRUE(loading->visible());
    EXPECT_EQ(progress(), "0.00%");

    engine::AsyncOperation load = engine::AsyncOperation::started();
    load.setProgress(0.5f);
    // startRoutine runs the routine up to its first wait, which is why 50.00% can be read before a
    // step. Later changes to load show up after the next frame.
    loading->startRoutine(loading->playE(load));
    EXPECT_EQ(progress(), "50.00%");
    load.setProgress(0.9f);
    step();
    EXPECT_EQ(progress(), "90.00%");
    load.finish(true);
    step();
    EXPECT_EQ(progress(), "100.00%");
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(Loading, FollowingALoadWhileAnotherPanelIsCurrentIsLogged)
{
    step();
    // A default-constructed operation counts as ended, so the text reaches 100.00% without a step.
    // The menu is still the current panel of channel 1; that is logged but does not stop the
    // update.
    loading->startRoutine(loading->playE(engine::AsyncOperation()));
    EXPECT_TRUE(logged("curPanelT != this  curPanelT=" + manager->getCurPanelT(1)->textForm()));
    EXPECT_EQ(progress(), "100.00%");
}

class SceneLoader : public Loading {
protected:
    // The scene list is set through a static call and is not tied to the fixture's objects, so it
    // is emptied for the tests that follow.
    void TearDown() override { engine::SceneManager::setScenes({}); }
};

TEST_F(SceneLoader, LoadsByNameAtStartAndItsOwnShowingAsksForNoSecondLoad)
{
    engine::SceneManager::setScenes({write("next.json", R"({"objects": [{"name": "nextScene"}]})")});
    // Set up inactive so the creation step sees the name.
    engine::Object& o = loading->object();
    o.setActive(false);
    auto* loader = o.addComponent<UISceneLoader>();
    loader->sceneName = "next";
    o.setActive(true);
    step(2 * kFade + 6);
    EXPECT_NE(engine::Object::findActive("nextScene"), nullptr);
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(SceneLoader, AShownPanelLoadsAfterItsDelayAndAnEmptyNameIsLogged)
{
    engine::Object& o = loading->object();
    o.setActive(false);
    auto* loader = o.addComponent<UISceneLoader>();
    loader->autoLoad = false;
    o.setActive(true);
    EXPECT_TRUE(logged("sceneName.Length == 0"));
    // With autoLoad off, showing the panel schedules loadLevelAsync instead of running it at once.
    // No step follows, so the call is still pending when isInvoking() looks. With autoLoad on, the
    // same notice is logged.
    loader->onPanelVisible(true);
    EXPECT_FALSE(logged("autoLoad == true && v == true "));
    EXPECT_TRUE(loader->isInvoking("loadLevelAsync"));
    loader->autoLoad = true;
    loader->onPanelVisible(true);
    EXPECT_TRUE(logged("autoLoad == true && v == true "));
}

// An empty optional means the whole format was refused, unlike text without a placeholder, which
// comes back unchanged. P multiplies by 100 and rounds: 0.256 with P0 is 25.6, shown as 26%, and
// without a digit count it gives two places. F keeps the value, so 1.26 with F1 gives 1.3. Both
// letters also work in lower case, and doubled braces come out single.
TEST(ProgressFormat, PutsTheValueInTheFormsItKnowsAndRefusesTheRest)
{
    struct Case {
        const char* format;
        float value;
        std::optional<std::string> out;
    };
    const Case cases[] = {
        {"Loading...  {0:P}", 0.5f, "Loading...  50.00%"},
        {"{0:P0}", 0.256f, "26%"},
        {"{0:p1} done", 1.0f, "100.0% done"},
        {"{0:F1} m", 1.26f, "1.3 m"},
        {"{0:f3}", 0.25f, "0.250"},
        {"{0}", 0.5f, "0.5"},
        {"{{0}} {0:F0}", 2.0f, "{0} 2"},
        {"plain", 0.3f, "plain"},
        {"{1}", 0.5f, std::nullopt},
        {"{0:X}", 0.5f, std::nullopt},
        {"{0:P-1}", 0.5f, std::nullopt},
        {"{0:P99}", 0.5f, std::nullopt},
        {"{0:P2x}", 0.5f, std::nullopt},
        {"{0", 0.5f, std::nullopt},
        {"}", 0.5f, std::nullopt},
        {"{}", 0.5f, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProgressPanel::formatProgress(c.format, c.value), c.out) << c.format;
    }
}

class Progress : public UIFixture {
protected:
    void SetUp() override
    {
        makeRoot([this](engine::Object& r) {
            UIPanel* p = panel(&r, "progress", 3);
            progress = p->object().addComponent<ProgressPanel>();
            p->object().addComponent<NPanel>()->next = panel(&r, "after", 3);
            engine::Object* view = p->object().find("view");
            text(view, "text");
            text(view, "info");
            for (const char* b : {"_quit", "_next", "_back"}) {
                button(view, b, Vector2(0.0f, -200.0f));
            }
        });
        // No resource loader sits on this panel, so the notice that its view is in place is sent
        // by hand.
        progress->object().sendMessage("onViewLoadComplete");
    }
    bool active(const char* path) const { return progress->object().find(path)->activeSelf(); }

    ProgressPanel* progress = nullptr;
};

TEST_F(Progress, EveryShowingStartsAfreshAndHidingPutsQuitAway)
{
    // The second round is the real test of a fresh start: the first leaves quit set and the text
    // at 25.00%, and startIn() must undo both.
    for (int showing = 0; showing < 2; ++showing) {
        progress->startIn();
        step(kFade + 1);
        EXPECT_FALSE(active("view/_next"));
        EXPECT_FALSE(active("view/_back"));
        EXPECT_FALSE(progress->quit);
        EXPECT_EQ(shown(&progress->object(), "view/text"), "Loading...  0.00%");

        progress->setProgress(0.25f);
        progress->setInfo("3 of 12 files");
        progress->showQuitButton();
        progress->showNextButton();
        progress->showBackButton();
        progress->object().sendMessage("on_quit");
        EXPECT_TRUE(progress->quit);
        EXPECT_EQ(shown(&progress->object(), "view/text"), "Loading...  25.00%");
        EXPECT_EQ(shown(&progress->object(), "view/info"), "3 of 12 files");

        progress->startOut();
        step(kFade + 1);
        EXPECT_FALSE(active("view/_quit"));
    }
}

TEST_F(Progress, ABadFormatIsLoggedAndLeavesTheLineAndNextGoesOn)
{
    progress->startIn();
    step(kFade + 1);
    // formatProgress does not accept the N form, so setProgress() logs it and the line keeps its
    // earlier 0.00% instead of going blank.
    progress->progressTextFormat = "{0:N2}";
    progress->setProgress(0.5f);
    EXPECT_TRUE(logged("progressTextFormat is invalid  progressTextFormat={0:N2}"));
    EXPECT_EQ(shown(&progress->object(), "view/text"), "Loading...  0.00%");

    progress->inNextPanel();
    step(2 * kFade + 2);
    EXPECT_FALSE(progress->visible());
    EXPECT_TRUE(root->find("after")->getComponent<UIPanel>()->visible());
}
