/*
 * Turns touches, mouse buttons and injected samples into pointer events on UI objects. Once per
 * call, process gathers the samples, and a Router takes them one by one through raycast, hover,
 * press, drag and release, keeping the state between frames in the pointer records that UISystem
 * owns. Without a current event system the same records are updated silently by follow. Handlers
 * may change the selection, the records or the event system itself, so state is stored before many
 * of the calls and checked again after them.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UISystem.h"

#include <algorithm>

namespace engine {

REGISTER_TYPE(engine::EventSystem);

namespace {

// Two presses of one pointer on one object this close together (unscaled seconds) count as a double click.
constexpr double kDoubleClickSeconds = 0.3;
// The right and middle mouse buttons are pointers of their own (the left one is a finger).
constexpr int kMousePointerIds[] = {-1, -2, -3};

PointerEventData& recordOf(UISystem& ui, int id)
{
    for (auto& r : ui.pointerRecords) {
        if (r->pointerId == id) {
            return *r;
        }
    }
    // Records are held by pointer, so a reference returned earlier stays good when the vector
    // grows.
    ui.pointerRecords.push_back(std::make_unique<PointerEventData>());
    ui.pointerRecords.back()->pointerId = id;
    return *ui.pointerRecords.back();
}

RaycastResult raycastAt(UISystem& ui, Vector2 screen)
{
    static std::vector<UIRaycastHit> hits;
    ui.drawList().raycast(ui, screen, hits);
    RaycastResult r;
    r.screenPosition = screen;
    // The first hit is taken as the target. With no hit the result carries just the screen
    // position, and its object stays null.
    if (!hits.empty()) {
        const UIRaycastHit& h = hits.front();
        r.gameObject = &h.graphic->object();
        r.graphic = h.graphic;
        r.worldPosition = h.worldPosition;
        r.sortingOrder = h.sortingOrder;
        r.depth = h.depth;
        r.camera = h.canvas->eventCamera();
    }
    return r;
}

Object* hoverTarget(Object* hit)
{
    for (Object* o = hit; o; o = o->parent()) {
        // Either interface is enough, so an object that handles just the exit also keeps its
        // ancestors from being entered.
        if (ExecuteEvents::canHandle<IPointerEnterHandler>(*o) ||
            ExecuteEvents::canHandle<IPointerExitHandler>(*o)) {
            return o;
        }
    }
    return nullptr;
}

// The steps of one pointer, while an event system is current.
struct Router {
    UISystem& ui;
    EventSystem& system;

    void hover(PointerEventData& p, Object* hit)
    {
        Object* target = hoverTarget(hit);
        Object* old = p.pointerEnter.get();
        // Moving between children of one target raises no events, because both hits resolve to the
        // same object.
        if (target == old) {
            return;
        }
        // Stored before the events go out, so handlers already see the new target in the pointer
        // data. The exit is sent before the enter.
        p.pointerEnter = target;
        ExecuteEvents::execute<IPointerExitHandler>(old, [&](IPointerExitHandler& h) { h.onPointerExit(p); });
        ExecuteEvents::execute<IPointerEnterHandler>(target,
                                                     [&](IPointerEnterHandler& h) { h.onPointerEnter(p); });
    }

    void press(PointerEventData& p)
    {
        Object* hit = p.pointerCurrentRaycast.gameObject.get();
        // The record is reset before any handler runs, so nothing from the previous press shows
        // through. useDragThreshold must be back at true before the potential drag handler gets
        // its chance to turn it off.
        p.pressed = true;
        p.delta = Vector2(0.0f);
        p.pressPosition = p.position;
        p.pointerPressRaycast = p.pointerCurrentRaycast;
        p.pressEventCamera = p.pointerCurrentRaycast.camera;
        p.eligibleForClick = true;
        p.dragging = false;
        p.useDragThreshold = true;
        p.used = false;

        // Pressing something else than the selected object deselects it.
        Object* selectable = ExecuteEvents::handlerOf<ISelectHandler>(hit);
        // Comes before the down event, so a handler that selects its own object in onPointerDown
        // is not deselected again. Pressing the object already selected changes nothing.
        if (selectable != system.currentSelectedGameObject()) {
            system.setSelectedGameObject(nullptr);
        }
        hover(p, hit);

        Object* taken = ExecuteEvents::executeHierarchy<IPointerDownHandler>(
            hit, [&](IPointerDownHandler& h) { h.onPointerDown(p); });
        // An object that handles clicks but not downs still has to take the press, since release
        // compares the pressed object with the click handler.
        if (!taken) {
            taken = ExecuteEvents::handlerOf<IPointerClickHandler>(hit);
        }
        double now = Time::unscaledTime();
        if (taken && taken == p.pointerPress.get() && now - p.clickTime < kDoubleClickSeconds) {
            ++p.clickCount;
        } else {
            p.clickCount = 1;
        }
        p.clickTime = now;
        p.pointerPress = taken;
        p.rawPointerPress = hit;
        // Looked up separately from the press, so the two can be different objects, such as a
        // button inside a scrolling list; drag settles which one keeps the pointer.
        p.pointerDrag = ExecuteEvents::handlerOf<IDragHandler>(hit);
        ExecuteEvents::execute<IInitializePotentialDragHandler>(
            p.pointerDrag.get(), [&](IInitializePotentialDragHandler& h) { h.onInitializePotentialDrag(p); });
    }

    void drag(PointerEventData& p)
    {
        Object* dragged = p.pointerDrag.get();
        // A pointer that stands still sends no drag events, even in the middle of a drag.
        if (!dragged || p.delta == Vector2(0.0f)) {
            return;
        }
        if (!p.dragging) {
            Vector2 moved = p.position - p.pressPosition;
            float threshold = static_cast<float>(system.pixelDragThreshold);
            // Compares squares to save a root. The distance runs from the press position, so slow
            // movement adds up: with a threshold of 10, a move of (6, 8) gives 100 < 100, which is
            // false, and the drag begins.
            if (p.useDragThreshold && glm::dot(moved, moved) < threshold * threshold) {
                return;
            }
            ExecuteEvents::execute<IBeginDragHandler>(dragged,
                                                      [&](IBeginDragHandler& h) { h.onBeginDrag(p); });
            // Set after onBeginDrag, so that handler still sees dragging as false, and release
            // sends the end event just for a drag that got this far.
            p.dragging = true;
        }
        // The drag takes over from a press held by another object: that object gets its up event
        // now and no click later. If one object holds both, the press stays and a release over it
        // can still click.
        if (Object* pressed = p.pointerPress.get(); pressed && pressed != dragged) {
            ExecuteEvents::execute<IPointerUpHandler>(pressed,
                                                      [&](IPointerUpHandler& h) { h.onPointerUp(p); });
            p.eligibleForClick = false;
            p.pointerPress = nullptr;
            p.rawPointerPress = nullptr;
        }
        // Read again from the record, because the handlers called above may have changed it.
        ExecuteEvents::execute<IDragHandler>(p.pointerDrag.get(), [&](IDragHandler& h) { h.onDrag(p); });
    }

    void release(PointerEventData& p, bool canceled)
    {
        Object* hit = p.pointerCurrentRaycast.gameObject.get();
        Object* pressed = p.pointerPress.get();
        // The up event comes before the click and is also sent for a canceled press; cancelling
        // holds back just the click.
        ExecuteEvents::execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.onPointerUp(p); });
        Object* clickHandler = ExecuteEvents::handlerOf<IPointerClickHandler>(hit);
        // A click needs the release to lead to the same object that took the press. The last test
        // reads the record again, in case the up handler cleared it.
        if (!canceled && pressed && pressed == clickHandler && p.eligibleForClick && p.pointerPress) {
            ExecuteEvents::execute<IPointerClickHandler>(
                pressed, [&](IPointerClickHandler& h) { h.onPointerClick(p); });
        }
        p.eligibleForClick = false;
        p.pointerPress = nullptr;
        p.rawPointerPress = nullptr;
        // pointerDrag and dragging are still set while onEndDrag runs, but the press is already
        // cleared.
        if (p.pointerDrag && p.dragging) {
            ExecuteEvents::execute<IEndDragHandler>(p.pointerDrag.get(),
                                                    [&](IEndDragHandler& h) { h.onEndDrag(p); });
        }
        p.pointerDrag = nullptr;
        p.dragging = false;
        p.pressed = false;
        hover(p, nullptr); // a lifted finger is over nothing
    }

    void step(PointerEventData& p, const PointerSample& s)
    {
        // A second down for a pointer already pressed falls through and is handled like a move, so
        // a press is not started twice.
        if (s.phase == PointerPhase::Down && !p.pressed) {
            p.button = s.button;
            p.position = s.position;
            p.pointerCurrentRaycast = raycastAt(ui, p.position);
            press(p);
            return;
        }
        if (!p.pressed) {
            return; // a move or release without a press
        }
        // Must come before the position is overwritten, as it is the step from the previous
        // sample.
        p.delta = s.position - p.position;
        p.position = s.position;
        // A fresh raycast before release makes the click depend on where the pointer was lifted,
        // not on the last move.
        p.pointerCurrentRaycast = raycastAt(ui, p.position);
        if (s.phase == PointerPhase::Up || s.phase == PointerPhase::Cancel) {
            release(p, s.phase == PointerPhase::Cancel);
            return;
        }
        hover(p, p.pointerCurrentRaycast.gameObject.get());
        drag(p);
    }
};

// Without a current event system pointers are followed, and presses end, without any event.
void follow(PointerEventData& p, const PointerSample& s)
{
    // Records the press without a raycast or a target, so a system that becomes current during it
    // finds no object to click or drag.
    if (s.phase == PointerPhase::Down) {
        p.pressed = true;
        p.button = s.button;
        p.pressPosition = s.position;
        p.delta = Vector2(0.0f);
    } else if (p.pressed) {
        p.delta = s.position - p.position;
    }
    p.position = s.position;
    // Drops the targets without up, exit or end drag events, so that none of them lingers into a
    // later press.
    if (s.phase == PointerPhase::Up || s.phase == PointerPhase::Cancel) {
        p.pressed = false;
        p.eligibleForClick = false;
        p.dragging = false;
        p.pointerPress = nullptr;
        p.rawPointerPress = nullptr;
        p.pointerDrag = nullptr;
        p.pointerEnter = nullptr;
    }
}

void platformSamples(std::vector<PointerSample>& out)
{
    for (const Touch& t : Input::touches()) {
        // Phases other than began, ended and canceled become moves, including a finger that rests.
        PointerPhase phase = t.phase == TouchPhase::Began      ? PointerPhase::Down
                             : t.phase == TouchPhase::Ended    ? PointerPhase::Up
                             : t.phase == TouchPhase::Canceled ? PointerPhase::Cancel
                                                               : PointerPhase::Move;
        out.push_back(PointerSample{t.fingerId, phase, t.position, 0});
    }
    // Starts at 1 because the left button already arrives as a touch. Button 1 gets id -2 and
    // button 2 gets -3.
    for (int button = 1; button <= 2; ++button) {
        Vector2 at = Input::mousePosition();
        int id = kMousePointerIds[button];
        if (Input::mouseButtonDown(button)) {
            out.push_back(PointerSample{id, PointerPhase::Down, at, button});
        } else if (Input::mouseButtonUp(button)) {
            out.push_back(PointerSample{id, PointerPhase::Up, at, button});
        } else if (Input::mouseButton(button)) {
            out.push_back(PointerSample{id, PointerPhase::Move, at, button});
        }
    }
}

} // namespace

void PointerInput::inject(int pointerId, PointerPhase phase, Vector2 position, int button)
{
    // Waits in the queue for the next process, which handles it after the platform's own samples,
    // in the order of the calls.
    UISystem::of().injectedPointers.push_back(PointerSample{pointerId, phase, position, button});
}

void EventSystem::reflect(Type<EventSystem>& type)
{
    type.field("pixelDragThreshold", &EventSystem::pixelDragThreshold)
        .method("setSelectedGameObject", &EventSystem::setSelectedGameObject);
}

EventSystem* EventSystem::current()
{
    UISystem* ui = UISystem::find();
    // The system at the front of the list is current; the others take over when it leaves. Null
    // when there is no UISystem or none is enabled.
    return ui && !ui->eventSystems.empty() ? ui->eventSystems.front() : nullptr;
}

void EventSystem::onEnable()
{
    UISystem::enlist(UISystem::of().eventSystems, this);
}

void EventSystem::onDisable()
{
    if (UISystem* ui = UISystem::find()) {
        UISystem::unlist(ui->eventSystems, this);
    }
}

void EventSystem::setSelectedGameObject(Object* object)
{
    Object* old = selected_.get();
    if (old == object) {
        return;
    }
    // Stored before the deselect event, so a handler that asks for the selection sees the new one.
    selected_ = object;
    ExecuteEvents::execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.onDeselect(); });
    // The deselect handler may have selected something else; that nested call has sent its own
    // events, and the outer object must not be told it is selected.
    if (selected_.get() == object) {
        ExecuteEvents::execute<ISelectHandler>(object, [](ISelectHandler& h) { h.onSelect(); });
    }
}

bool EventSystem::isPointerOverGameObject(int pointerId) const
{
    UISystem* ui = UISystem::find();
    if (!ui) {
        return false;
    }
    for (const auto& r : ui->pointerRecords) {
        // An id of -1 stands for whichever pointer is down. Pointers that are not pressed do not
        // count, even if they rest over UI.
        if ((pointerId == -1 || r->pointerId == pointerId) && r->pressed &&
            r->pointerCurrentRaycast.isValid()) {
            return true;
        }
    }
    return false;
}

void EventSystem::raycastAll(Vector2 screen, std::vector<RaycastResult>& out) const
{
    out.clear();
    UISystem& ui = UISystem::of();
    static std::vector<UIRaycastHit> hits; // kept, so a raycast allocates nothing once it has grown
    ui.drawList().raycast(ui, screen, hits);
    // Keeps the order of the draw list's hits, so the first result is the one a press at this
    // point would use.
    for (const UIRaycastHit& h : hits) {
        RaycastResult r;
        r.gameObject = &h.graphic->object();
        r.graphic = h.graphic;
        r.screenPosition = screen;
        r.worldPosition = h.worldPosition;
        r.sortingOrder = h.sortingOrder;
        r.depth = h.depth;
        r.camera = h.canvas->eventCamera();
        out.push_back(r);
    }
}

PointerEventData* EventSystem::pointer(int pointerId)
{
    UISystem* ui = UISystem::find();
    if (!ui) {
        return nullptr;
    }
    // Unlike recordOf, a lookup here adds no record, so an id that has sent no sample gives null.
    // The caller gets a pointer into UISystem's storage and does not own it.
    for (auto& r : ui->pointerRecords) {
        if (r->pointerId == pointerId) {
            return r.get();
        }
    }
    return nullptr;
}

std::optional<Rect> EventSystem::screenRectOf(const Object& object)
{
    RectTransform* rt = RectTransform::of(object);
    Canvas* canvas = rt ? rt->canvas() : nullptr;
    // Hidden objects and those on a disabled canvas have no rectangle, rather than an empty one.
    if (!rt || !canvas || !object.activeInHierarchy() || !canvas->isActiveAndEnabled()) {
        return std::nullopt;
    }
    // Starting inside out lets the first corner set both ends. The result is the upright box
    // around the corners, so a rotated rectangle gets a larger one: a square of side 10 turned by
    // 45 degrees gives about 14.1 by 14.1.
    Vector2 min(math::kInfinity), max(-math::kInfinity);
    for (const Vector3& c : rt->worldCorners()) {
        Vector2 s(canvas->worldToScreen(c));
        min = glm::min(min, s);
        max = glm::max(max, s);
    }
    return Rect::fromMinMax(min, max);
}

std::optional<Vector2> EventSystem::screenCenterOf(const Object& object)
{
    std::optional<Rect> r = screenRectOf(object);
    if (!r) {
        return std::nullopt;
    }
    Vector2 c = r->center();
    Rect screen{0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    // A rectangle partly on screen still gives nothing if its center lies outside.
    if (!screen.contains(c)) {
        return std::nullopt;
    }
    return c;
}

void EventSystem::process(UISystem& ui)
{
    std::vector<PointerSample>& samples = ui.frameSamples;
    samples.clear();
    platformSamples(samples);
    samples.insert(samples.end(), ui.injectedPointers.begin(), ui.injectedPointers.end());
    // Emptied before any handler runs, so samples injected by a handler wait for the next call
    // instead of extending this one.
    ui.injectedPointers.clear();

    EventSystem* system = current();
    if (!system) {
        for (const PointerSample& s : samples) {
            follow(recordOf(ui, s.pointerId), s);
        }
        return;
    }
    // A handler may destroy the event system; this reference is what the loops test before they
    // use the pointer again.
    Ref<EventSystem> alive(system);
    Router router{ui, *system};
    std::vector<int>& stepped = ui.steppedPointers;
    stepped.clear();
    for (const PointerSample& s : samples) {
        // Once the system is gone or replaced, the remaining samples are followed silently. A new
        // current system starts routing at the next call, not halfway through this batch.
        if (!alive || current() != system) {
            follow(recordOf(ui, s.pointerId), s);
            continue;
        }
        router.step(recordOf(ui, s.pointerId), s);
        // Remembered so the loop below leaves out pointers whose hover was already updated by a
        // sample.
        stepped.push_back(s.pointerId);
    }
    // Held pointers that did not move are over whatever is under them now.
    for (std::size_t i = 0; i < ui.pointerRecords.size() && alive && current() == system; ++i) {
        PointerEventData& p = *ui.pointerRecords[i];
        if (p.pressed && std::find(stepped.begin(), stepped.end(), p.pointerId) == stepped.end()) {
            // Clears the movement left from an earlier frame. Only hover is refreshed here; no
            // drag event is sent.
            p.delta = Vector2(0.0f);
            p.pointerCurrentRaycast = raycastAt(ui, p.position);
            router.hover(p, p.pointerCurrentRaycast.gameObject.get());
        }
    }
    // Runs last, so it reaches the object selected after the pointer events, and not at all if
    // they removed the system.
    if (alive && current() == system) {
        ExecuteEvents::execute<IUpdateSelectedHandler>(
            system->currentSelectedGameObject(), [](IUpdateSelectedHandler& h) { h.onUpdateSelected(); });
    }
}

} // namespace engine
