/*
 * Once a frame the touches, or the mouse buttons when there are none, become begin, move and end
 * calls on one list of tracked pointers. A press enters the list only if it starts off the UI, and
 * move and end act only on pointers already listed, so a refused press stays ignored until it
 * lifts. The size of the list picks the one-finger or two-finger callback. The list and its
 * measures live in the base class, whose panel listener is attached on enable and detached on
 * disable.
 */
#include "ui/controls/MultiTouch.h"

#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "engine/platform/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"

#include <string>
#include <vector>

REGISTER_TYPE(Quel::UI::MultiTouch);

namespace Quel::UI {

void MultiTouch::reflect(engine::Type<MultiTouch>& type)
{
    type.property("touchCount", static_cast<int (MultiTouch::*)() const>(&MultiTouch::touchCount));
}

void MultiTouch::awake()
{
    if (!handler_) {
        handler_ = getComponent<IHandler>();
    }
    if (!handler_) {
        engine::Log::error("handler == null", this);
    }
}

void MultiTouch::onEnable()
{
    listenForPanelChanges();
}

void MultiTouch::onDisable()
{
    stopListeningForPanelChanges();
}

void MultiTouch::clearPoints(UIPanel*, UIPanel*)
{
    pointers.clear();
}

bool MultiTouch::overUI(engine::Vector2 position)
{
    engine::EventSystem* system = engine::EventSystem::current();
    // With no event system nothing can be tested, so the press counts as on the UI. A selected
    // object blocks new presses wherever they land.
    if (!system || system->currentSelectedGameObject()) {
        return true;
    }
    // The UI under the press point itself: a finger held on a control elsewhere (the engine's
    // pointer-over test counts any held pointer) does not stop a gesture on the world.
    // One scratch list for every tracker: the poll runs on the main thread only.
    static std::vector<engine::RaycastResult> hits;
    hits.clear();
    system->raycastAll(position, hits);
    return !hits.empty();
}

void MultiTouch::update()
{
    const auto touches = engine::Input::touches();
    if (!touches.empty()) {
        for (const engine::Touch& t : touches) {
            const Pointer p{t.fingerId, t.position, t.delta};
            switch (t.phase) {
            case engine::TouchPhase::Began:
                if (!overUI(t.position)) {
                    begin(p);
                }
                break;
            case engine::TouchPhase::Moved:
            case engine::TouchPhase::Stationary:
                move(p);
                break;
            case engine::TouchPhase::Ended:
            case engine::TouchPhase::Canceled:
                end(p);
                break;
            }
        }
        // The mouse is not read in a frame that has touches, so a finger that also shows up as a
        // mouse button is not tracked twice.
        return;
    }
    const engine::Vector2 mouse = engine::Input::mousePosition();
    for (int button = 0; button < MouseButtonCount; ++button) {
        const engine::Vector2 delta = mouse - lastMousePosition[button];
        // Three separate tests in press, hold, release order: a button that reads as both pressed
        // and held gets a begin with no movement, then a move with the real delta.
        if (engine::Input::mouseButtonDown(button) && !overUI(mouse)) {
            begin({button, mouse, engine::Vector2(0.0f)});
        }
        if (engine::Input::mouseButton(button)) {
            move({button, mouse, delta});
        }
        if (engine::Input::mouseButtonUp(button)) {
            end({button, mouse, delta});
        }
        lastMousePosition[button] = mouse;
    }
}

void MultiTouch::begin(const Pointer& p)
{
    pointers.push_back(p);
    // The second finger sets the baseline for the delta getters. With fingers 300 pixels apart and
    // a last distance of 0, the first pinch delta would otherwise read 300.
    if (touchCount() == 2) {
        resetLast();
    }
    if (!notify(&IHandler::onOneTouchBegin, &IHandler::onTwoTouchBegin)) {
        engine::Log::warning("//todo...  OnBeginDrag  touchCount=" + std::to_string(touchCount()), this);
    }
}

void MultiTouch::move(const Pointer& p)
{
    // Only tracked fingers move the gesture: a press ignored on the UI, or one forgotten at a panel
    // change, is nobody's.
    if (!replace(p)) {
        return;
    }
    if (!notify(&IHandler::onOneTouchMove, &IHandler::onTwoTouchMove)) {
        engine::Log::error("//todo...  OnDrag  touchCount=" + std::to_string(touchCount()), this);
        // After this the fingers still down are unknown to replace, so their moves and ends do
        // nothing until they are pressed again.
        pointers.clear();
    }
}

void MultiTouch::end(const Pointer& p)
{
    if (!replace(p)) {
        return;
    }
    // The handler is told before the record goes, so it still sees the lifting finger. When one of
    // two lifts, it gets onTwoTouchEnd, and the other finger goes on with onOneTouchMove without a
    // new begin.
    if (!notify(&IHandler::onOneTouchEnd, &IHandler::onTwoTouchEnd)) {
        engine::Log::error("//todo...  OnEndDrag  touchCount=" + std::to_string(touchCount()), this);
    }
    remove(p.id);
}

bool MultiTouch::notify(void (IHandler::*one)(MultiTouch&), void (IHandler::*two)(MultiTouch&))
{
    // The result speaks of the finger count alone. A missing handler still gives true, so move
    // does not drop the fingers for it.
    if (touchCount() != 1 && touchCount() != 2) {
        return false;
    }
    if (IHandler* h = handler()) {
        (h->*(touchCount() == 1 ? one : two))(*this);
    }
    return true;
}

} // namespace Quel::UI
