/*
 * Moves a target with the pointer by meeting the pointer's ray with a camera-facing plane, and in
 * the second class bends that into a paged, one-axis drag. `onBeginDrag` stores the start position
 * and the grab offset, which `onDrag` and the later choice of page build on.
 * `DragPosition2::onDrag` lets the base place the target first and then pulls it back where it has
 * gone past the ends. On release a routine picks a snap position and eases towards it, and the
 * next drag movement stops that routine.
 */
#include "ui/widgets/DragPosition.h"

#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/PointerEventData.h"
#include "foundation/easing/TimeEquation.h"
#include "ui/panels/UIManager.h"
#include "ui/widgets/DragPositionButton.h"
#include "ui/widgets/PageIndex.h"

#include <cmath>

REGISTER_TYPE(Quel::UI::DragPosition);
REGISTER_TYPE(Quel::UI::DragPosition2);
REGISTER_ENUM(Quel::UI::DragPosition::PositionLock, {"None", 0}, {"LockPositionX", 1}, {"LockPositionY", 2},
              {"LockPositionZ", 3});

namespace Quel::UI {

void DragPosition::reflect(engine::Type<DragPosition>& type)
{
    type.field("handler", &DragPosition::handler)
        .field("rayCamera", &DragPosition::rayCamera)
        .field("target", &DragPosition::target)
        .field("positionLock", &DragPosition::positionLock)
        .field("vBeginPosition", &DragPosition::vBeginPosition)
        .field("vOffsetPosition", &DragPosition::vOffsetPosition)
        .property("deltaPosition", &DragPosition::deltaPosition);
}

void DragPosition::start()
{
    // Missing references are only reported; the drag methods test for them again and then leave
    // the target alone.
    if (!rayCamera) {
        engine::Log::error("rayCamera == null", this);
    }
    if (!target) {
        engine::Log::error("target == null", this);
    }
}

engine::Vector3 DragPosition::deltaPosition() const
{
    return target ? target->transform().position() - vBeginPosition : engine::Vector3(0.0f);
}

void DragPosition::sendHandler(const char* message)
{
    if (handler) {
        handler->object().sendMessage(message, engine::Value(this), engine::SendOptions::RequireReceiver);
    }
}

std::optional<engine::Vector3> DragPosition::hit(const engine::PointerEventData& eventData,
                                                 const engine::Vector3& at) const
{
    if (!rayCamera) {
        return std::nullopt;
    }
    const engine::Ray ray = rayCamera->screenPointToRay(engine::Vector3(eventData.position, 0.0f));
    // The normal points back towards the camera, so the plane stands square to the view at the
    // depth of `at`, and the target keeps that depth while it is dragged freely.
    const engine::Plane plane(-rayCamera->transform().forward(), at);
    std::optional<float> enter = plane.raycast(ray);
    if (!enter) {
        return std::nullopt;
    }
    return ray.getPoint(*enter);
}

void DragPosition::onBeginDrag(engine::PointerEventData& eventData)
{
    if (!target) {
        return;
    }
    const engine::Vector3 at = target->transform().position();
    std::optional<engine::Vector3> p = hit(eventData, at);
    if (!p) {
        return;
    }
    vBeginPosition = at;
    // Keeps the target from jumping to the pointer: grabbed at x 2.5 while standing at 2, the
    // offset is 0.5, and a pointer at 4 puts the target at 3.5.
    vOffsetPosition = *p - at;
    sendHandler("onBeginDrag");
}

void DragPosition::onDrag(engine::PointerEventData& eventData)
{
    // A snap from the previous release may still be running and would pull the target away from
    // the finger.
    stopAllRoutines();
    if (!target) {
        return;
    }
    const engine::Vector3 current = target->transform().position();
    std::optional<engine::Vector3> p = hit(eventData, current);
    if (!p) {
        return;
    }
    engine::Vector3 next = *p - vOffsetPosition;
    // The locked coordinate keeps its present value, not the one from the drag's beginning, so a
    // change made elsewhere during the drag survives.
    switch (positionLock) {
    case PositionLock::LockPositionX: next.x = current.x; break;
    case PositionLock::LockPositionY: next.y = current.y; break;
    case PositionLock::LockPositionZ: next.z = current.z; break;
    case PositionLock::None: break;
    }
    target->transform().setPosition(next);
    sendHandler("onDrag");
}

void DragPosition::onEndDrag(engine::PointerEventData&)
{
    sendHandler("onEndDrag");
}

// --- DragPosition2 ---

void DragPosition2::reflect(engine::Type<DragPosition2>& type)
{
    type.base<DragPosition>()
        .field("positions", &DragPosition2::positions)
        .field("_pageIndex", &DragPosition2::_pageIndex)
        .field("fadeTime", &DragPosition2::fadeTime)
        .field("fadeEquation", &DragPosition2::fadeEquation)
        .field("dragScale", &DragPosition2::dragScale)
        .field("vPositionIndex", &DragPosition2::vPositionIndex)
        .property("lockPosition", &DragPosition2::getLockPosition)
        .method("setPositionIndex", &DragPosition2::setPositionIndex)
        .method("addCurPosition", &DragPosition2::addCurPosition);
}

void DragPosition2::setPageIndex(engine::Component* dots)
{
    _pageIndex = dots;
    // Added only when absent, so setting the same row twice leaves it with one.
    if (dots && !dots->getComponent<PageIndex2>()) {
        dots->object().addComponent<PageIndex2>();
    }
}

void DragPosition2::awake()
{
    // A row assigned through the field has not been through the setter, which is what adds the
    // component that the dots' messages need.
    setPageIndex(_pageIndex.get());
}

void DragPosition2::start()
{
    DragPosition::start();
    if (positions.empty()) {
        engine::Log::warning("positions.Count < 1", this);
    }
}

float DragPosition2::getLockPosition() const
{
    if (!target) {
        return 0.0f;
    }
    const engine::Vector3 p = target->transform().position();
    // The free axis is y only when x is locked; with any other lock, or none, it is x.
    return positionLock == PositionLock::LockPositionX ? p.y : p.x;
}

void DragPosition2::setLockPosition(float pos)
{
    if (!target) {
        return;
    }
    engine::Vector3 p = target->transform().position();
    (positionLock == PositionLock::LockPositionX ? p.y : p.x) = pos;
    target->transform().setPosition(p);
}

float DragPosition2::getLockDeltaPosition() const
{
    const engine::Vector3 d = deltaPosition();
    return positionLock == PositionLock::LockPositionX ? d.y : d.x;
}

void DragPosition2::sendDots()
{
    if (_pageIndex && _pageIndex->object().activeInHierarchy()) {
        _pageIndex->object().sendMessage("onDrag", engine::Value(this), engine::SendOptions::RequireReceiver);
    }
}

void DragPosition2::onDrag(engine::PointerEventData& eventData)
{
    // The base derives the position from the pointer and the grab offset anew, so the correction
    // below shortens the raw overshoot and does not build up from event to event.
    DragPosition::onDrag(eventData);
    if (!positions.empty()) {
        const float first = positions.front();
        const float last = positions.back();
        float p = getLockPosition();
        // The ends are compared because the list may run either way. With 0, -10 the target
        // dragged to -14 gets 4 * 0.75 = 3 back and shows at -11. A single entry takes the else
        // branch and pulls from both sides.
        if (last > first) {
            if (p > last) {
                p += (last - p) * scale;
            } else if (p < first) {
                p += (first - p) * scale;
            }
        } else {
            if (p < last) {
                p += (last - p) * scale;
            } else if (p > first) {
                p += (first - p) * scale;
            }
        }
        setLockPosition(p);
    }
    sendDots();
}

void DragPosition2::onEndDrag(engine::PointerEventData&)
{
    // The base method is not called: it would send "onEndDrag" now, before the target has settled.
    startRoutine(_onPointerUp());
}

engine::Routine DragPosition2::_onPointerUp()
{
    // An empty list has nothing to settle on (reported at start).
    if (positions.empty()) {
        co_return;
    }
    const float p = getLockPosition();
    const float d = getLockDeltaPosition();
    int best = 0;
    for (int i = 1; i < static_cast<int>(positions.size()); ++i) {
        // The drag distance is added to the position, so a short swipe can turn the page. With
        // positions 0, -10, -20, a target dragged from 0 to -4 and `dragScale` 1, the aim is -8
        // and page 1 wins by 2 against 8; by position alone page 0 would win by 4 against 6. On a
        // tie the lower index stays.
        if (std::abs(positions[i] - p - d * dragScale) < std::abs(positions[best] - p - d * dragScale)) {
            best = i;
        }
    }
    vPositionIndex = best;
    const float t = positions[best];
    for (float v : TimeEquation(fadeEquation).playRealtime(fadeTime)) {
        // Worked out from the fixed start `p` rather than from the last frame's position, so
        // rounding does not add up.
        setLockPosition(p + (t - p) * v);
        sendDots();
        co_await engine::nextFrame();
    }
    // Reached only when the snap runs to its end; a drag that interrupts it leaves this message
    // unsent.
    sendHandler("onEndDrag");
}

void DragPosition2::setPositionIndex(int index)
{
    vPositionIndex = index;
    if (index < 0 || index >= static_cast<int>(positions.size())) {
        engine::Log::warning("positions.Count <= vPositionIndex  vPositionIndex=" + std::to_string(index) +
                                 "  positions.Count=" + std::to_string(positions.size()),
                             this);
        return;
    }
    setLockPosition(positions[index]);
    sendDots();
    sendHandler("onEndDrag");
}

void DragPosition2::addCurPosition()
{
    // Appended without sorting. The list must stay ascending or descending, because the rubber
    // band takes its first and last entries as the ends.
    positions.push_back(getLockPosition());
}

std::vector<float> DragPosition2::createPositions(int count)
{
    return DragPositionButton::createPositions(count);
}

engine::RectTransform* DragPosition2::add(engine::RectTransform* root, engine::RectTransform* pageIndexRoot, int index,
                                          engine::RectTransform* itemTemplate,
                                          engine::RectTransform* pageIndexPointTemplate)
{
    return DragPositionButton::add(root, pageIndexRoot, index, itemTemplate, pageIndexPointTemplate);
}

} // namespace Quel::UI
