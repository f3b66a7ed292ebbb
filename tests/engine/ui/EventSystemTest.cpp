/*
 * Drives the event system with injected pointer input and compares the order of the events that
 * reach the components. Recorder components write each event they hear into the shared journal as
 * "label.event". The fixture builds a full-screen panel, a button on it and a label on the button;
 * a test injects phases, steps the world and takes the journal lines. Input acts only when the
 * world is stepped, so the grouping of injections into frames is part of what each test checks.
 */
#include "UITest.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerInput.h"

using namespace engine;

namespace {

// A component that writes "label.event" into the journal for each handler interface it has.
class Recorder : public Component {
public:
    std::string label;
    void note(const char* event) { journal().add(label + "." + event); }
};

// The handler structs don't derive from Recorder; the cross-cast finds the Recorder half of the
// complete object. A component must therefore inherit from both, or the cast gives null and note()
// is called through it.
struct Down : IPointerDownHandler {
    void onPointerDown(PointerEventData&) override { dynamic_cast<Recorder*>(this)->note("down"); }
};
struct Up : IPointerUpHandler {
    void onPointerUp(PointerEventData&) override { dynamic_cast<Recorder*>(this)->note("up"); }
};
struct Click : IPointerClickHandler {
    void onPointerClick(PointerEventData&) override { dynamic_cast<Recorder*>(this)->note("click"); }
};
struct Hover : IPointerEnterHandler, IPointerExitHandler {
    void onPointerEnter(PointerEventData&) override { dynamic_cast<Recorder*>(this)->note("enter"); }
    void onPointerExit(PointerEventData&) override { dynamic_cast<Recorder*>(this)->note("exit"); }
};
struct Drags : IBeginDragHandler, IDragHandler, IEndDragHandler {
    void onBeginDrag(PointerEventData&) override { dynamic_cast<Recorder*>(this)->note("begin"); }
    void onDrag(PointerEventData&) override { dynamic_cast<Recorder*>(this)->note("drag"); }
    void onEndDrag(PointerEventData&) override { dynamic_cast<Recorder*>(this)->note("end"); }
};

// The events a label can show depend on its class. Pressable has no Hover part, so no
// "panel.enter" appears in the expected lists although the pointer does cross the panel.
class Pressable : public Recorder, public Down, public Up, public Click {};
class ButtonLike : public Recorder, public Down, public Up, public Click, public Hover {};
class HoverOnly : public Recorder, public Hover {};
class Draggable : public Recorder, public Down, public Up, public Click, public Drags {};

} // namespace

class PointerEvents : public UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        Object* systemObject = Object::create("EventSystem");
        system = systemObject->addComponent<EventSystem>();
        canvas = makeCanvas();
        // A panel over the whole screen that takes presses, a button in its middle with a label.
        panel = image(canvas, "panel", Vector2(1280.0f, 720.0f), Vector2(0.0f));
        add<Pressable>(panel, "panel");
        button = image(panel, "button", Vector2(200.0f, 100.0f), Vector2(0.0f));
        add<ButtonLike>(button, "button");
        label = image(button, "label", Vector2(100.0f, 50.0f), Vector2(0.0f));
        // One frame settles the new scene, then the journal is emptied, so a test's first take()
        // holds only events it caused itself.
        w.step();
        journal().clear();
    }

    Object* image(Object* parent, const std::string& name, Vector2 size, Vector2 position)
    {
        Object* o = makeRect(parent, name, size, position);
        o->addComponent<Image>();
        return o;
    }

    template <class T>
    T* add(Object* o, const std::string& label)
    {
        T* r = o->addComponent<T>();
        r->label = label;
        return r;
    }

    std::vector<std::string> take()
    {
        auto lines = journal().lines;
        journal().clear();
        return lines;
    }

    /// One finger, one step a frame: each point is one frame, the first a press, the last a release.
    std::vector<std::string> stroke(std::vector<Vector2> points, int id = 1)
    {
        // The first point is tested before the last, so a stroke of one point would be a press
        // without a release. A tap needs two points, which may be equal: {kCentre, kCentre} is
        // Down in one frame and Up in the next.
        for (std::size_t i = 0; i < points.size(); ++i) {
            PointerPhase phase = i == 0                   ? PointerPhase::Down
                                 : i + 1 == points.size() ? PointerPhase::Up
                                                          : PointerPhase::Move;
            PointerInput::inject(id, phase, points[i]);
            w.step();
        }
        return take();
    }

    // Half of 1280 x 720, where button and label are centred. The button covers x 540 to 740 and y
    // 310 to 410, so (100, 100) hits the panel alone.
    static constexpr Vector2 kCentre{640.0f, 360.0f};
    static constexpr Vector2 kPanelOnly{100.0f, 100.0f};

    EventSystem* system = nullptr;
    Object* canvas = nullptr;
    Object* panel = nullptr;
    Object* button = nullptr;
    Object* label = nullptr;
};

// The label has no handler, so a press on it climbs to the button, the nearest ancestor with one.
// Up goes to the object that took the press wherever the finger is lifted, while a click also
// needs the release to be over that object. Exit comes last when the finger lifts over the button,
// since a lifted finger hovers over nothing.
TEST_F(PointerEvents, GoToTheNearestHandlerAndUpAndClickToThePressedOne)
{
    struct Case {
        const char* what;
        std::vector<Vector2> stroke;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"tap on the label",
         {kCentre, kCentre},
         {"button.enter", "button.down", "button.up", "button.click", "button.exit"}},
        {"tap beside the button", {kPanelOnly, kPanelOnly}, {"panel.down", "panel.up", "panel.click"}},
        {"press on the button, release beside it",
         {kCentre, kPanelOnly, kPanelOnly},
         {"button.enter", "button.down", "button.exit", "button.up"}},
        {"press beside, slide over the button, release there",
         {kPanelOnly, kCentre, kCentre},
         {"panel.down", "button.enter", "panel.up", "button.exit"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stroke(c.stroke), c.events) << c.what;
    }
}

// The knob is the last child of the canvas and covers the button, so no button events appear. A
// move of 6 pixels records nothing; at 12 pixels begin and the first drag fall in the same frame;
// at 20 a second drag follows. The release repeats the last point and adds no drag. The diagonal
// move (6, 6) is about 8.5 pixels long and still counts as a tap.
TEST_F(PointerEvents, DragBeginsPastTheThresholdAndEndsAfterUpAndClick)
{
    Object* knob = image(canvas, "knob", Vector2(300.0f, 300.0f), Vector2(0.0f, 0.0f));
    add<Draggable>(knob, "knob");
    w.step();
    EXPECT_EQ(stroke({kCentre, kCentre + Vector2(6, 0), kCentre + Vector2(12, 0), kCentre + Vector2(20, 0),
                      kCentre + Vector2(20, 0)}),
              (std::vector<std::string>{"knob.down", "knob.begin", "knob.drag", "knob.drag", "knob.up",
                                        "knob.click", "knob.end"}));
    // Below the threshold it stays a tap.
    EXPECT_EQ(stroke({kCentre, kCentre + Vector2(6, 6), kCentre + Vector2(6, 6)}),
              (std::vector<std::string>{"knob.down", "knob.up", "knob.click"}));
}

// The button takes the press, but the drag looks for its own handler further up and finds the
// panel. After 30 pixels the panel begins, the button gets up without a click, and only then the
// first drag arrives. The panel never held the press, so it gets end but neither up nor click.
TEST_F(PointerEvents, ADragElsewhereTakesThePressFromTheButton)
{
    // The panel drags (a scrolling list): a press on the button that turns into a drag is the panel's.
    destroyImmediate(panel->getComponent<Pressable>());
    // Takes the place of the Pressable, so that one recorder labelled "panel" remains on the
    // object.
    add<Draggable>(panel, "panel");
    w.step();
    EXPECT_EQ(stroke({kCentre, kCentre + Vector2(0, 30), kCentre + Vector2(0, 30)}),
              (std::vector<std::string>{"button.enter", "button.down", "panel.begin", "button.up",
                                        "panel.drag", "panel.end", "button.exit"}));
}

// Hover follows the finger while the press stays with the button: "jump" hears enter and exit but
// no down. The button still gets its up at the end, with the finger far away over the panel, and
// no click. Nothing here handles drags, so the long slide doesn't take the press away from the
// button.
TEST_F(PointerEvents, AFingerSlidingOntoAControlEntersItWithoutPressingIt)
{
    Object* jump = image(canvas, "jump", Vector2(100.0f, 100.0f), Vector2(400.0f, 0.0f));
    add<ButtonLike>(jump, "jump");
    w.step();
    Vector2 onJump = kCentre + Vector2(400, 0);
    EXPECT_EQ(stroke({kCentre, onJump, kPanelOnly, kPanelOnly}),
              (std::vector<std::string>{"button.enter", "button.down", "button.exit", "jump.enter",
                                        "jump.exit", "button.up"}));
}

// Each pointer id keeps its own press. Finger 2 goes down and up before a single step, and both
// phases must still be handled in order, giving a full click on "jump". Finger 1 is held meanwhile
// and completes its own click on the button later.
TEST_F(PointerEvents, SeveralFingersAndAPressAndReleaseInOneFrame)
{
    Object* jump = image(canvas, "jump", Vector2(100.0f, 100.0f), Vector2(400.0f, 0.0f));
    add<Pressable>(jump, "jump");
    w.step();
    Vector2 onJump = kCentre + Vector2(400, 0);
    PointerInput::inject(1, PointerPhase::Down, kCentre);
    w.step();
    PointerInput::inject(2, PointerPhase::Down, onJump);
    PointerInput::inject(2, PointerPhase::Up, onJump);
    w.step();
    PointerInput::inject(1, PointerPhase::Up, kCentre);
    w.step();
    EXPECT_EQ(take(), (std::vector<std::string>{"button.enter", "button.down", "jump.down", "jump.up",
                                                "jump.click", "button.up", "button.click", "button.exit"}));
}

// Shuts out the button or the whole system in different ways and checks who hears the tap instead.
// Where only the button is shut out, the panel behind or above it takes over.
TEST_F(PointerEvents, TheSwitchDisabledComponentsAndGroupsDecideWhoHears)
{
    struct Case {
        const char* what;
        std::function<void()> change;
        std::function<void()> undo;
        std::vector<std::string> events;
    };
    // One component handles both presses and hover, so disabling it silences the button's enter
    // and exit too.
    auto* buttonRecorder = button->getComponent<ButtonLike>();
    const Case cases[] = {
        {"event system off", [&] { system->setEnabled(false); }, [&] { system->setEnabled(true); }, {}},
        {"button's handler disabled",
         [&] { buttonRecorder->setEnabled(false); },
         [&] { buttonRecorder->setEnabled(true); },
         {"panel.down", "panel.up", "panel.click"}},
        {"button blocks no raycasts",
         [&] { button->addComponent<CanvasGroup>()->setBlocksRaycasts(false); },
         [&] { destroyImmediate(button->getComponent<CanvasGroup>()); },
         {"panel.down", "panel.up", "panel.click"}},
        {"label hit but not a raycast target",
         [&] {
             // Both images are switched off, because a hit on the label alone would still climb to
             // the button's handler.
             label->getComponent<Image>()->raycastTarget = false;
             button->getComponent<Image>()->raycastTarget = false;
         },
         [&] {
             label->getComponent<Image>()->raycastTarget = true;
             button->getComponent<Image>()->raycastTarget = true;
         },
         {"panel.down", "panel.up", "panel.click"}},
    };
    for (const Case& c : cases) {
        c.change();
        EXPECT_EQ(stroke({kCentre, kCentre}), c.events) << c.what;
        c.undo();
        // All cases share one scene, so each undo is checked: a tap on the label must again give
        // its five events, enter, down, up, click and exit. Otherwise a leftover change would
        // distort the next case.
        EXPECT_EQ(stroke({kCentre, kCentre}).size(), 5u) << c.what << " undone";
    }
}

// The release arrives while the system is off, so neither up, click nor exit is recorded, not even
// after it is switched on again. The closing tap with the same pointer id must give all five
// events, which shows that the old press doesn't linger.
TEST_F(PointerEvents, APressReleasedWhileTheSwitchIsOffEndsSilently)
{
    PointerInput::inject(1, PointerPhase::Down, kCentre);
    w.step();
    system->setEnabled(false);
    PointerInput::inject(1, PointerPhase::Up, kCentre);
    w.step();
    system->setEnabled(true);
    w.step();
    EXPECT_EQ(take(), (std::vector<std::string>{"button.enter", "button.down"}));
    EXPECT_EQ(stroke({kCentre, kCentre}).size(), 5u);
}

TEST_F(PointerEvents, TheRecordFollowsAHeldFingerAndWhatIsUnderIt)
{
    PointerInput::inject(7, PointerPhase::Down, kPanelOnly);
    w.step();
    // The test keeps this pointer across later steps: the record of a held finger is updated in
    // place.
    PointerEventData* p = EventSystem::pointer(7);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->pressed);
    EXPECT_EQ(p->pointerPress.get(), panel);
    PointerInput::inject(7, PointerPhase::Move, kPanelOnly + Vector2(3, 4));
    w.step();
    EXPECT_EQ(p->position, kPanelOnly + Vector2(3, 4));
    // The delta covers the last frame's movement, while the press position stays where the finger
    // went down.
    EXPECT_EQ(p->delta, Vector2(3, 4));
    EXPECT_EQ(p->pressPosition, kPanelOnly);
    // The button moves under the resting finger: it is entered without a move.
    take();
    // The button is anchored to the centre of the full-screen panel, so the screen point (103,
    // 104) becomes the offset (-537, -256).
    rt(button).setAnchoredPosition(kPanelOnly + Vector2(3, 4) - kCentre);
    w.step();
    EXPECT_EQ(take(), (std::vector<std::string>{"button.enter"}));
    EXPECT_TRUE(system->isPointerOverGameObject(7));
    EXPECT_FALSE(system->isPointerOverGameObject(8));

    // Hits come topmost first. The label moved along with its parent button, so all three objects
    // now lie under the point.
    std::vector<RaycastResult> hits;
    system->raycastAll(kPanelOnly + Vector2(3, 4), hits);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject.get(), label);
    EXPECT_EQ(hits[1].gameObject.get(), button);
    EXPECT_EQ(hits[2].gameObject.get(), panel);
}

TEST_F(PointerEvents, ScreenCentresAreKnownOnlyForObjectsOnTheScreen)
{
    EXPECT_EQ(EventSystem::screenCenterOf(*button), kCentre);
    // Centred at x = 640 + 2000 = 2640, far beyond the 1280 wide screen, so there is no centre to
    // report. Once the object is inactive it has no screen rectangle either.
    Object* away = image(canvas, "away", Vector2(10.0f), Vector2(2000.0f, 0.0f));
    EXPECT_FALSE(EventSystem::screenCenterOf(*away));
    away->setActive(false);
    EXPECT_FALSE(EventSystem::screenRectOf(*away));
    // The corner is the centre less half the size: 640 - 100 = 540 and 360 - 50 = 310.
    EXPECT_EQ(*EventSystem::screenRectOf(*button), (Rect{540, 310, 200, 100}));
}
