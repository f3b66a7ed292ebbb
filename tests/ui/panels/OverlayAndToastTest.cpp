/*
 * Checks the busy overlay, which stays up while Using tokens exist, and the toast, which shows
 * queued messages in turn. Tokens reach the overlay through its singleton and leave it when they
 * are disposed or destroyed, so the tests control their lifetime with optionals and a coroutine.
 * Counts and text change at once, while fading, the lock and the text background are checked after
 * stepping frames.
 */
#include "UIFixture.h"

#include "engine/core/Type.h"
#include "engine/ui/Text.h"
#include "ui/panels/Message.h"
#include "ui/panels/MiniLoading.h"

#include <optional>

using namespace Quel::UI;
using engine::Vector2;

namespace {

class OverlayJob : public engine::Script {
public:
    engine::Routine hold(int frames)
    {
        // The token lives in the coroutine's frame, so it is destroyed when the routine ends and
        // also when it is stopped halfway.
        MiniLoading::Using token("job", true);
        for (int i = 0; i < frames; ++i) {
            co_await engine::nextFrame();
        }
    }
};
REGISTER_TYPE(OverlayJob);

} // namespace

// The root's overlay and toast as the root template has them: authored active, hidden by the
// manager's "onPrepareAwake".
class Overlays : public UIFixture {
protected:
    void SetUp() override
    {
        makeRoot([this](engine::Object& r) {
            engine::Object* busy = rect(&r, "MiniLoading", Vector2(300.0f, 100.0f));
            busy->addComponent<engine::CanvasGroup>();
            loading = busy->addComponent<MiniLoading>();
            lock = rect(busy, "lockScreen", Vector2(1280.0f, 720.0f));
            textBG = rect(busy, "textBG", Vector2(300.0f, 60.0f));
            rect(textBG, "text", Vector2(300.0f, 60.0f))->addComponent<engine::Text>();

            engine::Object* toastObject = rect(&r, "Message", Vector2(500.0f, 80.0f));
            toastObject->addComponent<engine::CanvasGroup>();
            rect(toastObject, "text", Vector2(500.0f, 80.0f))->addComponent<engine::Text>();
            toast = toastObject->addComponent<Message>();
        });
    }

    std::string toastText() { return toast->object().find("text")->getComponent<engine::Text>()->text(); }
    float alphaOf(engine::Component* c) { return c->getComponent<engine::CanvasGroup>()->alpha(); }

    MiniLoading* loading = nullptr;
    Message* toast = nullptr;
    engine::Object* lock = nullptr;
    engine::Object* textBG = nullptr;
};

TEST_F(Overlays, BothStartHiddenAndRegistered)
{
    EXPECT_EQ(MiniLoading::singleton(), loading);
    EXPECT_EQ(Message::singleton(), toast);
    EXPECT_FALSE(loading->object().activeSelf());
    EXPECT_FALSE(toast->shown());
}

TEST_F(Overlays, TokensAreCountedWithTheirLinesAndTheLock)
{
    // Held in an optional so that reset() can end this token at a chosen moment while the other
    // stays.
    std::optional<MiniLoading::Using> first(std::in_place, "Loading level", true);
    std::optional<MiniLoading::Using> second(std::in_place, "Image");
    first->setProgress(0.5f);
    EXPECT_TRUE(loading->object().activeSelf());
    EXPECT_EQ(loading->count(), 2);
    // A token with progress set adds the percentage after two spaces, and one without it shows its
    // text alone. The lines follow the order in which the tokens were made, and one token asking
    // for the lock is enough to lock the screen.
    EXPECT_EQ(loading->allText(), "Loading level  50%\nImage");
    EXPECT_TRUE(loading->allLockScreen());
    EXPECT_TRUE(lock->activeSelf());
    step(17);
    EXPECT_FLOAT_EQ(alphaOf(loading), 1.0f);
    // One goes: the overlay stays, with the other's line and no lock.
    first.reset();
    step(17);
    EXPECT_FLOAT_EQ(alphaOf(loading), 1.0f);
    EXPECT_EQ(loading->allText(), "Image");
    EXPECT_FALSE(lock->activeSelf());
    // A token without text shows the indicator alone.
    second->text.clear();
    step(2);
    EXPECT_FALSE(textBG->activeSelf());
    // Disposing twice is reported and changes nothing; the overlay fades out and goes.
    second->Dispose();
    second->Dispose();
    EXPECT_TRUE(logged("loadingObjects.Remove(o) == false  u=MiniLoading.Using()"));
    step(17);
    EXPECT_FLOAT_EQ(alphaOf(loading), 0.0f);
    EXPECT_FALSE(loading->object().activeSelf());
}

TEST_F(Overlays, ProgressIsWholePercentWhateverTheLocale)
{
    MiniLoading::Using token("t");
    struct Case {
        float value;
        const char* text;
    };
    // The value is rounded, not cut off: 0.004 is 0.4 and gives 0%, while 0.999 is 99.9 and gives
    // 100% although the work has not ended.
    for (const Case c : {Case{0.0f, "0%"}, Case{0.5f, "50%"}, Case{0.004f, "0%"}, Case{0.999f, "100%"}, Case{1.0f, "100%"}}) {
        token.setProgress(c.value);
        EXPECT_EQ(token.progressText(), c.text) << c.value;
    }
}

TEST_F(Overlays, ATokenInAStoppedRoutineIsDisposedWithIt)
{
    auto* job = engine::Object::create("job")->addComponent<OverlayJob>();
    // The routine runs to its first wait inside this call, so the token is counted before a frame
    // passes. Stopping the routine brings the count to 0 just as directly.
    job->startRoutine(job->hold(1000));
    EXPECT_EQ(loading->count(), 1);
    job->stopAllRoutines();
    EXPECT_EQ(loading->count(), 0);
    step(20);
    EXPECT_FALSE(loading->object().activeSelf());
    EXPECT_TRUE(errors().empty());
}

TEST_F(Overlays, ToastsComeOneAtATimeInTheOrderAsked)
{
    toast->show("one");
    toast->show("two");
    toast->show("three");
    std::vector<std::string> seen;
    bool overlapped = false;
    for (int i = 0; i < 600; ++i) {
        step();
        if (toast->shown()) {
            std::string t = toastText();
            // A toast is noted only when the text changes, so neighbouring toasts need different
            // texts to be told apart. The overlap check has to come before push_back, as it skips
            // the first toast by finding seen empty.
            if (seen.empty() || seen.back() != t) {
                // Each new toast starts from nothing: the one before faded out fully.
                overlapped |= alphaOf(toast) > 0.0f && !seen.empty();
                seen.push_back(t);
            }
        }
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_FALSE(overlapped);
    EXPECT_FALSE(toast->shown());
}

TEST_F(Overlays, APausedGameHoldsTheToastUntilItResumes)
{
    toast->show("paused");
    // With game time at 0 the toast still fades in fully, but its hold does not run out. Only
    // non-fatal checks stand before the scale is set back to 1, so a failure here does not leave
    // time stopped.
    engine::Time::setTimeScale(0.0f);
    step(300);
    EXPECT_TRUE(toast->shown());
    EXPECT_FLOAT_EQ(alphaOf(toast), 1.0f);
    engine::Time::setTimeScale(1.0f);
    step(96 + 20);
    EXPECT_FALSE(toast->shown());
}

TEST_F(Overlays, AToastWithNoHoldTimeStaysUntilHidden)
{
    // A hold time of 0 means no time limit, so "next" waits behind it. Deactivating the object
    // ends the toast, and the queue then goes on within a few frames.
    toast->show("stay", 0.0f);
    toast->show("next");
    step(400);
    EXPECT_TRUE(toast->shown());
    EXPECT_EQ(toastText(), "stay");
    toast->object().setActive(false);
    step(5);
    EXPECT_EQ(toastText(), "next");
}

class ToastLookup : public UIFixture {};

TEST_F(ToastLookup, GetFindsTheNearestToastOrAddsOne)
{
    engine::Object* host = rect(nullptr, "host", Vector2(10.0f));
    engine::Object* message = rect(host, "message", Vector2(10.0f));
    auto* own = message->addComponent<Message>();
    engine::Object* child = rect(host, "child", Vector2(10.0f));
    auto* childScript = child->addComponent<engine::CanvasGroup>();
    // Three outcomes are covered: the host finds its own child "message", the child finds the one
    // under its parent, and an object with neither gets a new Message on itself.
    EXPECT_EQ(Message::get(host->getComponent<engine::RectTransform>()), own);
    EXPECT_EQ(Message::get(childScript), own); // the parent's child "message"
    engine::Object* lonely = engine::Object::create("lonely");
    auto* added = Message::get(lonely->addComponent<engine::RectTransform>());
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->object().name(), "lonely");
}
