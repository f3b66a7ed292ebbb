/*
 * Turns drag events into one- and two-finger calls on the handler. Each event first updates the
 * `pointers` list, and `notify` then picks the call from the number of fingers in it. Fingers
 * enter the list in `onBeginDrag` and leave it in `onEndDrag` or, all together, in `clearPoints`.
 */
#include "ui/controls/UIMultiTouch.h"

#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "engine/ui/PointerEventData.h"

#include <string>

REGISTER_TYPE(Quel::UI::UIMultiTouch);

namespace Quel::UI {

namespace {

TouchMeasures::Pointer record(const engine::PointerEventData& p)
{
    return {p.pointerId, p.position, p.delta};
}

} // namespace

void UIMultiTouch::reflect(engine::Type<UIMultiTouch>& type)
{
    type.property("touchCount", static_cast<int (UIMultiTouch::*)() const>(&UIMultiTouch::touchCount));
}

void UIMultiTouch::onEnable()
{
    listenForPanelChanges();
}

void UIMultiTouch::onDisable()
{
    stopListeningForPanelChanges();
}

void UIMultiTouch::clearPoints(UIPanel*, UIPanel*)
{
    pointers.clear();
}

void UIMultiTouch::onBeginDrag(engine::PointerEventData& pointer)
{
    pointers.push_back(record(pointer));
    if (touchCount() == 2) {
        // Done before the handler is told, so `onTwoTouchBegin` does not see measures left from an
        // earlier pair.
        resetLast();
    }
    if (!notify(&IHandler::onOneTouchBegin, &IHandler::onTwoTouchBegin)) {
        engine::Log::error("//todo...  OnBeginDrag  touchCount=" + std::to_string(touchCount()), this);
    }
}

void UIMultiTouch::onDrag(engine::PointerEventData& pointer)
{
    // A finger forgotten at a panel change moves on untracked: nobody hears of it.
    if (!replace(record(pointer))) {
        return;
    }
    if (!notify(&IHandler::onOneTouchMove, &IHandler::onTwoTouchMove)) {
        engine::Log::error("//todo...  OnDrag  touchCount=" + std::to_string(touchCount()), this);
    }
}

void UIMultiTouch::onEndDrag(engine::PointerEventData& pointer)
{
    if (!replace(record(pointer))) {
        return;
    }
    // The finger is removed only after the call, so the handler still finds its last position.
    // When one of two fingers lifts, `onTwoTouchEnd` runs with a count of 2, and the other
    // finger's next move arrives as `onOneTouchMove` with no `onOneTouchBegin`.
    if (!notify(&IHandler::onOneTouchEnd, &IHandler::onTwoTouchEnd)) {
        engine::Log::error("//todo...  OnEndDrag  touchCount=" + std::to_string(touchCount()), this);
    }
    remove(pointer.pointerId);
}

void UIMultiTouch::onPointerClick(engine::PointerEventData& pointer)
{
    if (pointers.empty()) {
        if (IHandler* h = handler()) {
            h->onOneTouchClick(pointer);
        }
    }
}

bool UIMultiTouch::notify(void (IHandler::*one)(UIMultiTouch&), void (IHandler::*two)(UIMultiTouch&))
{
    // False means a count the handler has no call for, such as 3; a missing handler still gives
    // true, so callers log only the former.
    if (touchCount() != 1 && touchCount() != 2) {
        return false;
    }
    if (IHandler* h = handler()) {
        (h->*(touchCount() == 1 ? one : two))(*this);
    }
    return true;
}

} // namespace Quel::UI
