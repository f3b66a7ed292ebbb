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
    IHandler* h = handler();
    switch (touchCount()) {
    case 1:
        if (h) {
            h->onOneTouchBegin(*this);
        }
        break;
    case 2:
        resetLast();
        if (h) {
            h->onTwoTouchBegin(*this);
        }
        break;
    default:
        engine::Log::error("//todo...  OnBeginDrag  touchCount=" + std::to_string(touchCount()), this);
    }
}

void UIMultiTouch::onDrag(engine::PointerEventData& pointer)
{
    // A finger forgotten at a panel change moves on untracked: nobody hears of it.
    if (!replace(record(pointer))) {
        return;
    }
    IHandler* h = handler();
    switch (touchCount()) {
    case 1:
        if (h) {
            h->onOneTouchMove(*this);
        }
        break;
    case 2:
        if (h) {
            h->onTwoTouchMove(*this);
        }
        break;
    default:
        engine::Log::error("//todo...  OnDrag  touchCount=" + std::to_string(touchCount()), this);
    }
}

void UIMultiTouch::onEndDrag(engine::PointerEventData& pointer)
{
    if (!replace(record(pointer))) {
        return;
    }
    IHandler* h = handler();
    switch (touchCount()) {
    case 1:
        if (h) {
            h->onOneTouchEnd(*this);
        }
        break;
    case 2:
        if (h) {
            h->onTwoTouchEnd(*this);
        }
        break;
    default:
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

} // namespace Quel::UI
