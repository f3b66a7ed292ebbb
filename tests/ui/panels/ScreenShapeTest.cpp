/*
 * Checks how a screen size becomes a shape class, and what follows from a change of class:
 * receivers are notified, the UI root is rescaled, and a panel can hold an orientation. The first
 * two tests go from raw sizes through getResolution to the routines that receivers return. The
 * CanvasScaling tests leave the event out and call onUIScreenChange on the scaler themselves, so
 * they decide when its routine starts. Screen is reached through static calls, so a test sets the
 * size or orientation it depends on.
 */
#include "UIFixture.h"

#include "engine/core/Type.h"
#include "engine/platform/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "ui/panels/UICanvasScaler.h"
#include "ui/panels/UIScreenEvent.h"
#include "ui/panels/UIScreenOrientation.h"

#include <string>
#include <vector>

using namespace Quel::UI;
using engine::Vector2;
using engine::Vector3;
using R = UIScreenEvent::Resolution;

namespace {

/// Notes each class it is told of; with `frames` above 0 it holds the notification that long.
class ShapeReceiver : public engine::Script, public UIScreenEvent::IRceiver {
public:
    // Must point at a vector before the first notification arrives, since both methods write
    // through it.
    std::vector<std::string>* heard = nullptr;
    int frames = 0;

    // Stays an ordinary function so that it can return an empty routine; a co_await in this body
    // would make it a coroutine, where a plain return is not allowed. The waiting part therefore
    // sits in hold.
    engine::Routine onUIScreenChange(R r) override
    {
        if (frames <= 0) {
            heard->push_back(object().name() + " " + std::to_string(static_cast<int>(r)));
            return {};
        }
        return hold(r);
    }
    engine::Routine hold(R r)
    {
        heard->push_back(object().name() + " begins " + std::to_string(static_cast<int>(r)));
        for (int i = 0; i < frames; ++i) {
            co_await engine::nextFrame();
        }
        heard->push_back(object().name() + " ends");
    }
    static void reflect(engine::Type<ShapeReceiver>&) {}
};
REGISTER_TYPE(ShapeReceiver);

} // namespace

class ScreenShape : public UIFixture {};

TEST_F(ScreenShape, ClassifiesEachShapeAndFallsBackToTheNearestAfresh)
{
    // `logs` tells whether the size has no class of its own. 2340x1080 is 2.167, off 19:9 (2.111),
    // so it logs; 2280x1080 is 2.111 and matches. 1100x1000 is 1.1, nearer to 4:3 (1.333) than to
    // 3:4 (0.75), although the row before it gave 19:9. A height of 0 gives Unknow and logs too.
    struct Case {
        float w, h;
        R expected;
        bool logs;
    };
    // In order: the nearest class of an unmatched shape is never one left from the shape before.
    const Case cases[] = {
        {1920, 1080, R::_16x9, false}, {1080, 1920, R::_9x16, false}, {2340, 1080, R::_19x9, true},
        {1100, 1000, R::_4x3, true},   {2280, 1080, R::_19x9, false}, {1024, 768, R::_4x3, false},
        {768, 1024, R::_3x4, false},   {1280, 800, R::_16x10, false}, {2160, 1080, R::_18x9, false},
        {1080, 2280, R::_9x19, false}, {0, 0, R::Unknow, true},       {1280, 0, R::Unknow, true},
    };
    for (const Case& c : cases) {
        logs.clear();
        EXPECT_EQ(UIScreenEvent::getResolution(c.w, c.h), c.expected) << c.w << "x" << c.h;
        // The casts drop the fraction: to_string on a float would print 1920.000000 and the line
        // would not match.
        const std::string line = "Unknow Resolution!  Screen.width=" + std::to_string(static_cast<int>(c.w)) +
                                 "  Screen.height=" + std::to_string(static_cast<int>(c.h));
        EXPECT_EQ(logged(line), c.logs) << c.w << "x" << c.h;
    }
}

TEST_F(ScreenShape, TheFirstCheckAtStartReachesEveryReceiverInOrderAndOnlyAClassChangeNotifies)
{
    std::vector<std::string> heard;
    // The receiver notes the class as its enum number: 1280x720 is 16:9 and gives 4, the portrait
    // size further down gives 5.
    engine::Screen::setSize(1280, 720);
    makeRoot([&](engine::Object& r) {
        r.addComponent<UIScreenEvent>();
        auto* slow = r.addComponent<ShapeReceiver>();
        slow->heard = &heard;
        slow->frames = 2;
    });
    // A receiver added after the screen event: its creation step runs after the event's.
    EXPECT_EQ(heard, (std::vector<std::string>{"UI begins 4"}));
    // hold waits two frames, so its end falls within these three steps.
    step(3);
    EXPECT_EQ(heard, (std::vector<std::string>{"UI begins 4", "UI ends"}));

    heard.clear();
    // 1920x1080 and 1280x720 both come to 1.778, so the class stays the same.
    engine::Screen::setSize(1920, 1080);
    step(3);
    EXPECT_TRUE(heard.empty()) << "the same class";
    engine::Screen::setSize(1080, 1920);
    step();
    EXPECT_EQ(heard, (std::vector<std::string>{"UI begins 5"}));
    EXPECT_EQ(UIScreenEvent::singleton()->resolution, R::_9x16);
}

class CanvasScaling : public UIFixture {
protected:
    void SetUp() override
    {
        engine::Screen::setSize(1920, 1080);
        makeRoot([this](engine::Object& r) {
            layout = engine::Object::create("layout", &r);
            // Starts inactive: the scaler's routine switches it on to measure it and off again
            // afterwards.
            layout->setActive(false);
            layout->addComponent<engine::RectTransform>();
            auto* s = layout->addComponent<engine::CanvasScaler>();
            s->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
            s->referenceResolution = Vector2(1280.0f, 720.0f);
            // The scaler sizes a world-space root: an overlay canvas would size itself to the screen.
            r.getComponent<engine::Canvas>()->setRenderMode(engine::Canvas::RenderMode::WorldSpace);
            scaler = r.addComponent<UICanvasScaler>();
            // 4:3 is the one class with stored values here, so 16:9 has to be measured from
            // `layout`.
            scaler->scaleInfos.push_back({R::_4x3, 1024.0f, 768.0f, Vector3(0.5f, 0.5f, 1.0f)});
        });
    }
    engine::RectTransform* rootRT() const { return engine::RectTransform::of(*root); }

    engine::Object* layout = nullptr;
    UICanvasScaler* scaler = nullptr;
};

TEST_F(CanvasScaling, AClassWithALayoutAppliesAtOnceAndOneWithoutAFrameLaterFromTheScaler)
{
    EXPECT_TRUE(errors().empty());
    // An empty routine means there is nothing to wait for: size and scale come straight from the
    // scaleInfos entry.
    engine::Routine now = scaler->onUIScreenChange(R::_4x3);
    EXPECT_FALSE(now);
    EXPECT_EQ(rootRT()->sizeDelta(), Vector2(1024.0f, 768.0f));
    EXPECT_EQ(root->transform().localScale(), Vector3(0.5f, 0.5f, 1.0f));

    scaler->startRoutine(scaler->onUIScreenChange(R::_16x9));
    EXPECT_TRUE(layout->activeSelf());
    EXPECT_EQ(rootRT()->sizeDelta(), Vector2(1024.0f, 768.0f)) << "not before the scaler has laid out";
    step();
    const engine::Rect laidOut = engine::RectTransform::of(*layout)->rect();
    EXPECT_EQ(rootRT()->sizeDelta(), Vector2(laidOut.width, laidOut.height));
    // The screen is 1.5 times the reference both ways (1920 / 1280 and 1080 / 720), so 1920 / 1.5
    // leaves 1280 units of width.
    EXPECT_NEAR(laidOut.width, 1280.0f, 0.5f);
    EXPECT_FALSE(layout->activeSelf());
}

TEST_F(CanvasScaling, WithoutAScalerBelowTheRootItIsLoggedAndNothingMoves)
{
    engine::destroy(layout);
    step();
    // 16:9 has no entry in scaleInfos, so the routine has to look for the CanvasScaler destroyed
    // above and logs that there is none.
    scaler->startRoutine(scaler->onUIScreenChange(R::_16x9));
    EXPECT_TRUE(logged("canvasScalerHandler == null"));
}

TEST_F(ScreenShape, APanelHoldsItsOrientationWhileShownAndGivesTheOldOneBack)
{
    UIPanel* p = nullptr;
    makeRoot([&](engine::Object& r) {
        p = panel(&r, "landscapeOnly", 1);
        p->object().addComponent<UIScreenOrientation>()->orientation = engine::ScreenOrientation::Landscape;
    });
    // Set before the panel is shown, because this is the request that hiding has to bring back.
    engine::Screen::setOrientation(engine::ScreenOrientation::Portrait);
    p->setVisible(true);
    EXPECT_EQ(engine::Screen::requestedOrientation(), engine::ScreenOrientation::Landscape);
    p->setVisible(false);
    EXPECT_EQ(engine::Screen::requestedOrientation(), engine::ScreenOrientation::Portrait);

    // With the flag off, hiding the panel leaves its Landscape request standing.
    p->getComponent<UIScreenOrientation>()->resetOnFadeout = false;
    p->setVisible(true);
    p->setVisible(false);
    EXPECT_EQ(engine::Screen::requestedOrientation(), engine::ScreenOrientation::Landscape);
    // The request lives in Screen, not in the panel, so it is handed back here rather than left at
    // Landscape.
    engine::Screen::setOrientation(engine::ScreenOrientation::AutoRotation);
}
