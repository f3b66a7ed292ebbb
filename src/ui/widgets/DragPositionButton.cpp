/*
 * Scrolls a shared panel when one of its items is dragged or clicked, and settles it on one of a
 * list of positions unless `freePosition()` holds. A drag begins by stopping the routines of all
 * sibling items and storing the grab offset, then follows the pointer while `delta` gathers its
 * movement. The release uses `delta` to choose a page, eases there through `moveE` and copies the
 * page index to the siblings. A click goes through `move`, which uses the same easing between
 * begin and end messages.
 */
#include "ui/widgets/DragPositionButton.h"

#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "foundation/easing/TimeEquation.h"
#include "foundation/helpers/EntityEx.h"
#include "ui/panels/UIManager.h"
#include "ui/widgets/PageIndex.h"

#include <cmath>

REGISTER_TYPE(Quel::UI::DragPositionButton);
REGISTER_ENUM(Quel::UI::DragPositionButton::Axis, {"horizontal", 0}, {"vertical", 1});

namespace Quel::UI {

namespace {

/// The reference resolution of the UI root's canvas scaler; (0, 0) without one.
engine::Vector2 referenceResolution()
{
    UIManager* m = UIManager::singleton();
    auto* scaler = m ? m->getComponent<engine::CanvasScaler>() : nullptr;
    return scaler ? scaler->referenceResolution : engine::Vector2(0.0f);
}

} // namespace

void DragPositionButton::reflect(engine::Type<DragPositionButton>& type)
{
    type.field("rootPanel", &DragPositionButton::rootPanel)
        .field("axis", &DragPositionButton::axis)
        .field("positions", &DragPositionButton::positions)
        .field("_pageIndex", &DragPositionButton::_pageIndex)
        .field("handler", &DragPositionButton::handler)
        .field("fadeTime", &DragPositionButton::fadeTime)
        .field("fadeEquation", &DragPositionButton::fadeEquation)
        .field("vPositionIndex", &DragPositionButton::vPositionIndex)
        .field("click2Move", &DragPositionButton::click2Move)
        .field("vDraging", &DragPositionButton::vDraging)
        .field("delta", &DragPositionButton::delta)
        .property("freePosition", &DragPositionButton::freePosition)
        .property("rootPanelAnchoredPosition", &DragPositionButton::rootPanelAnchoredPosition)
        .method("setPosition", static_cast<void (DragPositionButton::*)(int)>(&DragPositionButton::setPosition))
        .method("move", &DragPositionButton::move)
        .method("addPositionByResolution", &DragPositionButton::addPositionByResolution)
        .method("addCurPosition", &DragPositionButton::addCurPosition)
        .method("printAnchoredPosition3D", &DragPositionButton::printAnchoredPosition3D);
}

void DragPositionButton::setPageIndex(engine::Component* dots)
{
    _pageIndex = dots;
    // The existing component is kept, so calling this again for the same row does not add a
    // second.
    if (dots && !dots->getComponent<PageIndex>()) {
        dots->object().addComponent<PageIndex>();
    }
}

void DragPositionButton::awake()
{
    // An item without an assigned panel moves its own parent, the usual place for items laid out
    // side by side.
    if (!rootPanel) {
        engine::Object* parent = object().parent();
        rootPanel = parent ? engine::RectTransform::of(*parent) : nullptr;
        if (!rootPanel) {
            engine::Log::error("rootPanel == null", this);
        }
    }
    setPageIndex(_pageIndex.get());
}

void DragPositionButton::start()
{
    // A free panel never snaps, so it needs no position list.
    if (freePosition()) {
        return;
    }
    if (positions.size() < 2) {
        engine::Log::error("positions.Count < 2", this);
    }
    // An authored list that starts at 0 adopts the panel's layout position.
    if (vPositionIndex >= 0 && vPositionIndex < static_cast<int>(positions.size()) && positions[vPositionIndex] == 0.0f) {
        positions[vPositionIndex] = rootPanelAnchoredPosition();
    }
}

float DragPositionButton::rootPanelAnchoredPosition() const
{
    return rootPanel ? getPosition(rootPanel->anchoredPosition3D()) : 0.0f;
}

engine::Vector3 DragPositionButton::getTouchPoint(const engine::PointerEventData& eventData) const
{
    const engine::Vector3 itemPosition = transform().position();
    const engine::Vector3 screen(eventData.position, 0.0f);
    engine::Ray ray;
    if (engine::Camera* camera = eventData.pressEventCamera.get()) {
        ray = camera->screenPointToRay(screen);
    } else {
        // A screen overlay: world x, y are screen pixels, looked at along +z.
        ray = engine::Ray(engine::Vector3(eventData.position, itemPosition.z - 1.0f), engine::Vector3(0, 0, 1));
    }
    // The plane lies in the item and turns with it. In the overlay case the ray starts one unit in
    // front, so an unrotated item is met at distance 1 whatever its z.
    const engine::Plane movePlane(transform().forward(), itemPosition);
    std::optional<float> enter = movePlane.raycast(ray);
    if (!enter) {
        engine::Log::error("movePlane.Raycast(ray, out enter) == false", this);
        return engine::Vector3(0.0f);
    }
    return ray.getPoint(*enter);
}

float DragPositionButton::getPosition(const engine::Transform& t) const
{
    return getPosition(t.position());
}

float DragPositionButton::getPosition(const engine::Vector3& pos) const
{
    return axis == Axis::vertical ? pos.y : pos.x;
}

// Works in world coordinates, while `setAnchoredPosition3D` works in layout coordinates, the ones
// `positions` is kept in. Both flatten z to 0.
void DragPositionButton::setPosition(engine::Transform& t, float pos) const
{
    engine::Vector3 p = t.position();
    (axis == Axis::vertical ? p.y : p.x) = pos;
    p.z = 0.0f;
    t.setPosition(p);
}

void DragPositionButton::setAnchoredPosition3D(engine::RectTransform& t, float pos) const
{
    engine::Vector3 p = t.anchoredPosition3D();
    (axis == Axis::vertical ? p.y : p.x) = pos;
    p.z = 0.0f;
    t.setAnchoredPosition3D(p);
}

// The result includes this item itself, so callers need not treat it separately; without a parent
// it is the only entry.
std::vector<DragPositionButton*> DragPositionButton::siblings() const
{
    std::vector<DragPositionButton*> out;
    engine::Object* parent = object().parent();
    if (!parent) {
        // The method is const, but callers stop routines and write indices on the items they get.
        out.push_back(const_cast<DragPositionButton*>(this));
        return out;
    }
    for (std::size_t i = 0; i < parent->childCount(); ++i) {
        if (auto* d = parent->child(i)->getComponent<DragPositionButton>()) {
            out.push_back(d);
        }
    }
    return out;
}

void DragPositionButton::sendHandler(const char* message, bool required)
{
    // The handler is optional: without one there is nobody to tell.
    if (handler) {
        handler->object().sendMessage(message, engine::Value(this),
                                      required ? engine::SendOptions::RequireReceiver
                                               : engine::SendOptions::DontRequireReceiver);
    }
}

void DragPositionButton::sendDots()
{
    if (_pageIndex) {
        _pageIndex->object().sendMessage("onDrag", engine::Value(this), engine::SendOptions::RequireReceiver);
    }
}

engine::Selectable* DragPositionButton::selectable() const
{
    return getComponent<engine::Selectable>();
}

// Shortens the overshoot past either end to (1 - `scale`) of its size: with positions 0 to -1600,
// a panel at 100 moves to 100 * (1 - `scale`). Inside the range the coordinate stays as it is. The
// first and last entries serve as the ends, so the list has to be ordered, in either direction.
void DragPositionButton::rubberBand()
{
    if (positions.empty() || !rootPanel) {
        return;
    }
    const float first = positions.front();
    const float last = positions.back();
    float p = rootPanelAnchoredPosition();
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
    setAnchoredPosition3D(*rootPanel, p);
}

void DragPositionButton::onBeginDrag(engine::PointerEventData& eventData)
{
    // While this is set, `onPointerClick` does not turn the page.
    vDraging = true;
    // Another item may still be easing the same panel and would work against this drag.
    for (DragPositionButton* d : siblings()) {
        d->stopAllRoutines();
    }
    if (rootPanel) {
        // World units along the axis: a panel at 300 touched at 350 gives -50, so a touch at 420
        // later puts the panel at 370. `onDrag` depends on this value.
        rootPanelOffset = getPosition(rootPanel->transform()) - getPosition(getTouchPoint(eventData));
    }
    if (engine::Selectable* s = selectable()) {
        // Off during the drag, so that dragging does not work the control;
        // `selectableInteractable` turns it on again a frame after the release.
        s->setInteractable(false);
    }
    sendHandler("onBeginDrag", true);
}

void DragPositionButton::onDrag(engine::PointerEventData& eventData)
{
    if (!rootPanel) {
        return;
    }
    // Placed from the pointer each time, so `rubberBand` acts on the raw position and not on its
    // own earlier result.
    setPosition(rootPanel->transform(), rootPanelOffset + getPosition(getTouchPoint(eventData)));
    if (!freePosition()) {
        // Sums the pointer's own movement, which the rubber band does not shorten; `_onPointerUp`
        // adds it to the panel's position to choose the page.
        delta += axis == Axis::vertical ? eventData.delta.y : eventData.delta.x;
        rubberBand();
    }
    sendHandler("onDrag", false);
    sendDots();
}

void DragPositionButton::onEndDrag(engine::PointerEventData&)
{
    vDraging = false;
    startRoutine(_onPointerUp());
    // A routine of its own, because `_onPointerUp` can last for the whole ease and the control
    // should not stay off that long.
    startRoutine(selectableInteractable());
}

void DragPositionButton::onPointerClick(engine::PointerEventData&)
{
    if (!vDraging && click2Move) {
        // From the last page this asks for an index past the end, which `moveE` turns into 0: with
        // three positions, a click on page 2 leads back to page 0.
        move(vPositionIndex + 1);
    }
}

engine::Routine DragPositionButton::_onPointerUp()
{
    if (!freePosition()) {
        const float p = rootPanelAnchoredPosition();
        int best = 0;
        for (int i = 1; i < static_cast<int>(positions.size()); ++i) {
            // The aim is the position plus the drag distance. With 0, -800, -1600, a panel at -300
            // and a `delta` of -300, the aim is -600, and page 1 wins by 200 against 600; by
            // position alone page 0 would win by 300 against 500. A tie keeps the lower index.
            if (std::abs(positions[i] - p - delta) < std::abs(positions[best] - p - delta)) {
                best = i;
            }
        }
        vPositionIndex = best;
        // Cleared once the page is chosen, or the next drag would start with this one's distance.
        delta = 0.0f;
        // Goes out after the choice and before the ease, so a receiver can already read the new
        // page from `vPositionIndex`.
        sendHandler("onPointerUp", false);
        co_await moveE(vPositionIndex);
    }
    // Each item holds its own index and a click counts on from it, so an item that was not dragged
    // would otherwise start from an old page.
    for (DragPositionButton* d : siblings()) {
        d->vPositionIndex = vPositionIndex;
    }
    sendHandler("onEndDrag", true);
}

engine::Routine DragPositionButton::selectableInteractable()
{
    co_await engine::nextFrame();
    if (engine::Selectable* s = selectable()) {
        s->setInteractable(true);
    }
}

engine::Routine DragPositionButton::moveE(int index)
{
    // Only the movement is skipped; callers that wait for this routine go on and still send
    // "onEndDrag".
    if (positions.empty() || !rootPanel) {
        co_return;
    }
    // Any index outside the list means the first page, so -1 also leads to 0 and not to the last
    // page.
    vPositionIndex = index >= 0 && index < static_cast<int>(positions.size()) ? index : 0;
    const float c = rootPanelAnchoredPosition();
    const float t = positions[vPositionIndex];
    for (float v : TimeEquation(fadeEquation).playRealtime(fadeTime)) {
        // The panel can be destroyed during the frame waited for below, so it is tested again
        // before each step.
        if (!rootPanel) {
            co_return;
        }
        // Measured from the fixed start `c`: from 0 to -800, a `v` of 0.25 gives -200.
        setAnchoredPosition3D(*rootPanel, c + (t - c) * v);
        sendHandler("onDrag", false);
        sendDots();
        co_await engine::nextFrame();
    }
}

engine::Routine DragPositionButton::moveE2(int index)
{
    // Gives the handler the same begin and end messages around a click's movement as around a real
    // drag.
    sendHandler("onBeginDrag", true);
    co_await moveE(index);
    sendHandler("onEndDrag", true);
}

void DragPositionButton::move(int index)
{
    // A move still in progress is replaced by the new one, which starts from wherever the panel
    // now stands; the stopped one does not send its "onEndDrag".
    stopAllRoutines();
    startRoutine(moveE2(index));
}

void DragPositionButton::setPosition(int index)
{
    // Unlike `moveE`, a bad index is refused rather than turned into 0, and the current page
    // stays.
    if (index < 0 || index >= static_cast<int>(positions.size()) || !rootPanel) {
        engine::Log::warning("positions.Count <= index  index=" + std::to_string(index) +
                                 "  positions.Count=" + std::to_string(positions.size()),
                             this);
        return;
    }
    vPositionIndex = index;
    setAnchoredPosition3D(*rootPanel, positions[index]);
    sendDots();
    // The jump takes no time, so the end message follows at once, with no "onBeginDrag" before it.
    sendHandler("onEndDrag", true);
}

void DragPositionButton::addPositionByResolution()
{
    const engine::Vector2 r = referenceResolution();
    // The present length serves as the page number: with a reference width of 1920, three calls on
    // an empty horizontal list append 0, -1920 and -3840. Without a canvas scaler the size is 0
    // and so are the entries.
    positions.push_back(-static_cast<float>(positions.size()) * (axis == Axis::vertical ? r.y : r.x));
}

void DragPositionButton::addCurPosition()
{
    positions.push_back(rootPanelAnchoredPosition());
}

std::vector<float> DragPositionButton::createPositions(int count)
{
    const float w = referenceResolution().x;
    std::vector<float> out;
    for (int i = 0; i < count; ++i) {
        // Negative because the panel moves against its items: `add` puts item 2 at x = 2w, and a
        // panel at -2w brings it to where item 0 was. The width is used whatever the axis, and a
        // count of 0 or less gives an empty list.
        out.push_back(-w * static_cast<float>(i));
    }
    return out;
}

engine::RectTransform* DragPositionButton::add(engine::RectTransform* root, engine::RectTransform* pageIndexRoot,
                                                int index, engine::RectTransform* itemTemplate,
                                                engine::RectTransform* pageIndexPointTemplate)
{
    engine::RectTransform* item = EntityEx::instantiate(itemTemplate, root ? &root->transform() : nullptr, false);
    if (item) {
        engine::Vector2 at = item->anchoredPosition();
        // Only x is replaced, so the item keeps the height its template gave it. The step is the
        // same reference width that `createPositions` uses, which keeps items and pages in line.
        at.x = referenceResolution().x * static_cast<float>(index);
        item->setAnchoredPosition(at);
    }
    // The dot is optional; when a template is given, one call makes one item and one dot, so their
    // numbers grow together.
    if (pageIndexPointTemplate) {
        if (!pageIndexRoot) {
            engine::Log::error("pageIndex == null", root);
        }
        EntityEx::instantiate(pageIndexPointTemplate, pageIndexRoot ? &pageIndexRoot->transform() : nullptr, false);
    }
    return item;
}

void DragPositionButton::printAnchoredPosition3D() const
{
    if (!rootPanel) {
        engine::Log::error("rootPanel == null", this);
        return;
    }
    const engine::Vector3 p = rootPanel->anchoredPosition3D();
    engine::Log::log("rootPanel.anchoredPosition3D=(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " +
                         std::to_string(p.z) + ")",
                     rootPanel.get());
}

} // namespace Quel::UI
