/*
 * Drives two paged carousels, one of UI items and one of an object in the world, and checks where
 * they come to rest. The Carousel fixture sends pointer input or calls a widget directly, steps
 * frames until the snap is over, then reads the panel's position, the dots and the recorded
 * messages. Its three items move one panel, so their page indices have to agree. WorldCarousel
 * calls the drag handlers itself and works in metres, but ends a drag by the same rule.
 */
#include "UIFixture.h"

#include "engine/core/Type.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/PointerEventData.h"
#include "engine/render/Camera.h"
#include "ui/widgets/DragPosition.h"
#include "ui/widgets/DragPositionButton.h"
#include "ui/widgets/PageIndex.h"

using namespace Quel::UI;
using engine::Vector2;

namespace {

// Notes the carousel's messages in the order they come.
class CarouselListener : public engine::Script {
public:
    std::vector<std::string> heard;
    int drags = 0;

    void onBeginDrag(DragPositionButton*) { heard.push_back("onBeginDrag"); }
    void onDrag(DragPositionButton*) { ++drags; }
    void onPointerUp(DragPositionButton* d) { heard.push_back("onPointerUp " + std::to_string(d->vPositionIndex)); }
    void onEndDrag(DragPositionButton* d) { heard.push_back("onEndDrag " + std::to_string(d->vPositionIndex)); }

    static void reflect(engine::Type<CarouselListener>& type)
    {
        type.method("onBeginDrag", &CarouselListener::onBeginDrag)
            .method("onDrag", &CarouselListener::onDrag)
            .method("onPointerUp", &CarouselListener::onPointerUp)
            .method("onEndDrag", &CarouselListener::onEndDrag);
    }
};
REGISTER_TYPE(CarouselListener);

} // namespace

// Pages at 0, -400 and -800 on a horizontal carousel of three items under one panel, with a dot row
// of three dots (the last without a picture).
class Carousel : public UIFixture {
protected:
    void SetUp() override
    {
        makeRoot([this](engine::Object& r) {
            content = rect(&r, "content", Vector2(1280.0f, 720.0f));
            dots = rect(&r, "dots", Vector2(120.0f, 40.0f), Vector2(0.0f, -300.0f));
            for (int i = 0; i < 3; ++i) {
                engine::Object* item = image(content, "page" + std::to_string(i), Vector2(400.0f, 300.0f),
                                             Vector2(400.0f * static_cast<float>(i), 0.0f));
                item->addComponent<engine::Button>();
                auto* d = item->addComponent<DragPositionButton>();
                d->positions = {0.0f, -400.0f, -800.0f};
                // Items are given the dot row's transform, not a PageIndex. DotsFollowThePanel
                // later fetches that component from the row, though this fixture never adds it
                // itself.
                d->_pageIndex = engine::RectTransform::of(*dots);
                items.push_back(d);
                if (i < 2) {
                    image(dots, "dot" + std::to_string(i), Vector2(20.0f, 20.0f));
                } else {
                    rect(dots, "dot" + std::to_string(i), Vector2(20.0f, 20.0f));
                }
            }
            listener = r.addComponent<CarouselListener>();
            for (DragPositionButton* d : items) {
                d->handler = listener;
            }
        });
    }

    float at() const { return items[0]->rootPanelAnchoredPosition(); }
    // Writes the panel's transform directly, without a drag, so that a test can choose the release
    // point itself.
    void place(float x) { engine::RectTransform::of(*content)->setAnchoredPosition(Vector2(x, 0.0f)); }
    float dotScale(int i) const { return dots->child(i)->transform().localScale().x; }

    engine::Object* content = nullptr;
    engine::Object* dots = nullptr;
    std::vector<DragPositionButton*> items;
    CarouselListener* listener = nullptr;
};

TEST_F(Carousel, PastTheFirstPageShowsAQuarterOfTheOvershootAndSnapsBack)
{
    down(1, Vector2(640.0f, 360.0f));
    step();
    move(1, Vector2(660.0f, 360.0f)); // past the drag threshold: the drag begins here
    step();
    move(1, Vector2(760.0f, 360.0f));
    step();
    // The drag is measured from 660, where it began, not from the press at 640: 760 - 660 = 100
    // pixels past page 0, of which a quarter, 25, shows.
    EXPECT_FLOAT_EQ(at(), 25.0f);
    EXPECT_TRUE(items[0]->vDraging);
    EXPECT_FALSE(items[0]->getComponent<engine::Button>()->interactable());
    up(1, Vector2(760.0f, 360.0f));
    step(50); // 0.75 s of snap is 48 frames
    EXPECT_FLOAT_EQ(at(), 0.0f);
    EXPECT_TRUE(items[0]->getComponent<engine::Button>()->interactable());
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"onBeginDrag", "onPointerUp 0", "onEndDrag 0"}));
    // The finger moved just twice, so a count over 40 shows that onDrag goes on being sent while
    // the panel snaps back.
    EXPECT_GT(listener->drags, 40);
    EXPECT_TRUE(errors().empty());
}

// The sum of released and delta is compared with the pages. -150 - 100 = -250 is 150 from page 1
// and 250 from page 0, so page 1 wins although -150 alone is nearer page 0. -500 - 400 = -900
// gives page 2 where -500 alone would give page 1. -1000 lies past the end and takes the last
// page.
TEST_F(Carousel, ReleaseChoosesThePageNearestToPositionPlusDragDistance)
{
    struct Case {
        float released;
        float delta;
        int page;
    };
    // Half way between two pages goes to the earlier one in the list.
    for (Case c : {Case{-150.0f, -100.0f, 1}, Case{-150.0f, 100.0f, 0}, Case{-200.0f, 0.0f, 0},
                   Case{-1000.0f, 0.0f, 2}, Case{-500.0f, -400.0f, 2}}) {
        SCOPED_TRACE(c.released);
        place(c.released);
        items[1]->delta = c.delta;
        engine::PointerEventData pointer;
        items[1]->onEndDrag(pointer);
        step(50);
        EXPECT_FLOAT_EQ(at(), items[1]->positions[c.page]);
        // The distance is used up by the release; left over, it would shift the choice made by the
        // next one.
        EXPECT_EQ(items[1]->delta, 0.0f);
        for (DragPositionButton* d : items) {
            EXPECT_EQ(d->vPositionIndex, c.page); // every item agrees
        }
    }
}

TEST_F(Carousel, DotsFollowThePanel)
{
    // -200 is half way from page 0 to page 1, so dots 0 and 1 share the highlight: half way
    // between the small scale 0.4 and the full 1.0 is 0.7. Dot 2 is more than a page away and
    // stays at 0.4.
    place(-200.0f);
    dots->getComponent<PageIndex>()->onDrag(items[0]);
    EXPECT_FLOAT_EQ(dotScale(0), 0.7f);
    EXPECT_FLOAT_EQ(dotScale(1), 0.7f);
    EXPECT_FLOAT_EQ(dotScale(2), 0.4f); // no picture, still scaled
    EXPECT_FLOAT_EQ(dots->child(0)->getComponent<engine::Image>()->color().a, 0.7f);

    // Equal first positions leave the dots as they are.
    items[0]->positions = {-5.0f, -5.0f, -800.0f};
    place(0.0f);
    dots->getComponent<PageIndex>()->onDrag(items[0]);
    // The panel has moved to 0, so the 0.7 left from the check above shows that this call changed
    // nothing.
    EXPECT_FLOAT_EQ(dotScale(0), 0.7f);
}

TEST_F(Carousel, AClickMovesOnAndTheLastPageWrapsToTheFirst)
{
    for (DragPositionButton* d : items) {
        d->click2Move = true;
    }
    items[2]->setPosition(2);
    EXPECT_FLOAT_EQ(at(), -800.0f);
    listener->heard.clear();
    click(Vector2(640.0f, 360.0f)); // page 2 is now in the middle
    step(50);
    EXPECT_FLOAT_EQ(at(), 0.0f);
    // A click sends the begin and end messages of a drag, with the new page already in the index,
    // but no onPointerUp.
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"onBeginDrag", "onEndDrag 0"}));
}

TEST_F(Carousel, AClickDuringADragDoesNothing)
{
    items[0]->click2Move = true;
    // The flag is set by hand in place of a real drag. A click that was obeyed would have gone
    // from page 0 to page 1 at -400.
    items[0]->vDraging = true;
    engine::PointerEventData pointer;
    items[0]->onPointerClick(pointer);
    step(50);
    EXPECT_FLOAT_EQ(at(), 0.0f);
    EXPECT_TRUE(listener->heard.empty());
}

TEST_F(Carousel, WithoutAHandlerOrPagesNothingIsRequiredOrIndexed)
{
    for (DragPositionButton* d : items) {
        d->handler = nullptr;
    }
    down(1, Vector2(640.0f, 360.0f));
    step();
    move(1, Vector2(660.0f, 360.0f));
    step();
    move(1, Vector2(560.0f, 360.0f));
    step();
    up(1, Vector2(560.0f, 360.0f));
    step(50);
    EXPECT_FLOAT_EQ(at(), 0.0f);
    EXPECT_TRUE(errors().empty());

    // A free carousel (no pages) follows the finger and stays where it is let go.
    for (DragPositionButton* d : items) {
        d->positions.clear();
    }
    items[0]->setPosition(1);
    items[0]->move(3);
    step(50);
    EXPECT_FLOAT_EQ(at(), 0.0f);
    EXPECT_EQ(warnings().size(), 1u);
    EXPECT_TRUE(errors().empty());
}

// A world carousel: a target at the origin seen by an orthographic camera 10 m in front of it,
// 100 pixels a metre, pages at 0, -2 and -4 m on x.
class WorldCarousel : public UIFixture {
protected:
    void SetUp() override
    {
        engine::Object* eye = engine::Object::create("eye");
        eye->transform().setPosition(engine::Vector3(0.0f, 0.0f, -10.0f));
        camera = eye->addComponent<engine::Camera>();
        camera->orthographic = true;
        // Half the height of the view: 7.2 m over the 720 pixels of the screen gives 100 pixels a
        // metre.
        camera->orthographicSize = 3.6f;
        target = engine::Object::create("crate");
        dots = engine::Object::create("dots");
        for (int i = 0; i < 3; ++i) {
            engine::Object::create("dot" + std::to_string(i), dots);
        }
        engine::Object* o = engine::Object::create("drag");
        // Kept inactive until the fields are filled in, so that the widget's creation step finds
        // its camera, target and pages.
        o->setActive(false);
        drag = o->addComponent<DragPosition2>();
        drag->rayCamera = camera;
        drag->target = target;
        drag->positions = {0.0f, -2.0f, -4.0f};
        drag->_pageIndex = dots->addComponent<PageIndex2>();
        o->setActive(true);
        step();
    }

    // Leaves the finger down; the caller ends the drag. The handlers are called directly, so no
    // threshold applies and the travel is screenX - 640.
    void dragTo(float screenX)
    {
        engine::PointerEventData pointer;
        pointer.position = Vector2(640.0f, 360.0f);
        drag->onBeginDrag(pointer);
        pointer.position = Vector2(screenX, 360.0f);
        drag->onDrag(pointer);
    }

    engine::Camera* camera = nullptr;
    engine::Object* target = nullptr;
    engine::Object* dots = nullptr;
    DragPosition2* drag = nullptr;
};

// 640 to 740 is 1 m past page 0 and shows as 0.25. At 590 the travel is -0.5, and -0.5 - 0.5 = -1
// is exactly half way to -2, so page 0 keeps it. At 580, -0.6 - 0.6 = -1.2 is nearer page 1.
// Turning therefore takes more than 0.5 m, a quarter of the 2 m between pages.
TEST_F(WorldCarousel, ADragPastAQuarterOfTheSpacingTurnsThePage)
{
    struct Case {
        float screenX;
        float held; ///< Metres, while the finger is down.
        int page;
    };
    // Past the first page only a quarter of the overshoot shows; the decision point is the position
    // plus the drag distance again.
    for (Case c : {Case{740.0f, 0.25f, 0}, Case{590.0f, -0.5f, 0}, Case{580.0f, -0.6f, 1}}) {
        SCOPED_TRACE(c.screenX);
        drag->setPositionIndex(0);
        dragTo(c.screenX);
        EXPECT_NEAR(drag->getLockPosition(), c.held, 1e-4f);
        engine::PointerEventData pointer;
        drag->onEndDrag(pointer);
        step(50);
        EXPECT_EQ(drag->vPositionIndex, c.page);
        EXPECT_NEAR(target->transform().position().x, drag->positions[c.page], 1e-5f);
        EXPECT_FLOAT_EQ(dots->child(c.page)->transform().localScale().x, 1.0f);
    }
    drag->setPositionIndex(5);
    EXPECT_EQ(warnings(), (std::vector<std::string>{"positions.Count <= vPositionIndex  vPositionIndex=5  positions.Count=3"}));
    EXPECT_TRUE(errors().empty());
}

TEST_F(Carousel, PagesAndCopiesAreSpacedByTheReferenceWidth)
{
    auto* scaler = root->addComponent<engine::CanvasScaler>();
    scaler->referenceResolution = Vector2(1280.0f, 720.0f);
    EXPECT_EQ(DragPositionButton::createPositions(3), (std::vector<float>{0.0f, -1280.0f, -2560.0f}));
    items[0]->positions.clear();
    items[0]->axis = DragPositionButton::Axis::vertical;
    // Each call appends one page a step beyond the last; the first lands on 0 because the list was
    // emptied. The vertical axis takes its step from the reference height, 720.
    items[0]->addPositionByResolution();
    items[0]->addPositionByResolution();
    EXPECT_EQ(items[0]->positions, (std::vector<float>{0.0f, -720.0f}));

    // Copy 2 lies at 2 * 1280 = 2560, the opposite sign to the panel position that brings it into
    // the middle. The missing dot row costs an error, but the copy is still made.
    engine::RectTransform* copy = DragPositionButton::add(engine::RectTransform::of(*content), nullptr, 2,
                                                          engine::RectTransform::of(items[1]->object()),
                                                          engine::RectTransform::of(*dots->child(0)));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->object().parent(), content);
    EXPECT_FLOAT_EQ(copy->anchoredPosition().x, 2560.0f);
    EXPECT_EQ(errors(), (std::vector<std::string>{"pageIndex == null"})); // the dot has no row to go in
}
