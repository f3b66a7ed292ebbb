/*
 * Derives spread, direction and twist from the first two pointers in the list, and keeps a last
 * value of each measure for the delta getters to subtract. A tracker calls resetLast when a second
 * finger arrives, or the first delta is taken against an earlier gesture. The panel subscription
 * that empties the list is also kept here.
 */
#include "ui/controls/TouchMeasures.h"

#include "engine/core/MathQuaternion.h"
#include "ui/panels/UIManager.h"

#include <algorithm>
#include <cmath>

namespace Quel::UI {

engine::Vector2 TouchMeasures::towPointersDelta() const
{
    engine::Vector2 sum(0.0f);
    for (const Pointer& p : pointers) {
        sum += p.delta;
    }
    return sum / 2.0f;
}

engine::Vector2 TouchMeasures::towPointersDistance() const
{
    if (pointers.size() < 2) {
        return engine::Vector2(0.0f);
    }
    const engine::Vector2 d = pointerB() - pointerA();
    // Absolute gaps per axis, so the order of the fingers does not matter: A at (100, 400) and B
    // at (400, 0) give (300, 400), and a 1D distance of 500.
    return engine::Vector2(std::fabs(d.x), std::fabs(d.y));
}

float TouchMeasures::towPointersDistance1D() const
{
    return glm::length(towPointersDistance());
}

engine::Vector2 TouchMeasures::towPointersDirection() const
{
    return pointers.size() < 2 ? engine::Vector2(0.0f) : pointerB() - pointerA();
}

engine::Quaternion TouchMeasures::towPointersRotation() const
{
    const engine::Vector2 d = towPointersDirection();
    // Covers a missing second finger and two fingers on the same point, where there is no
    // direction to look along.
    if (d.x == 0.0f && d.y == 0.0f) {
        return engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
    }
    // The finger line is forward and z is up, so the change between two such rotations is a turn
    // about z.
    return engine::math::lookRotation(engine::Vector3(d.x, d.y, 0.0f), engine::Vector3(0.0f, 0.0f, 1.0f));
}

engine::Vector2 TouchMeasures::towPointersDistanceDelta()
{
    const engine::Vector2 now = towPointersDistance();
    const engine::Vector2 delta = now - towPointersDistanceLast;
    towPointersDistanceLast = now;
    return delta;
}

float TouchMeasures::towPointersDistance1DDelta()
{
    const float now = towPointersDistance1D();
    const float delta = now - towPointersDistance1DLast;
    towPointersDistance1DLast = now;
    return delta;
}

engine::Quaternion TouchMeasures::towPointersRotationDelta()
{
    const engine::Quaternion now = towPointersRotation();
    // The turn that carries the last rotation to the present one: delta * last gives now.
    const engine::Quaternion delta = now * engine::math::inverse(towPointersRotationLast);
    towPointersRotationLast = now;
    return delta;
}

void TouchMeasures::resetLast()
{
    towPointersDistance1DLast = towPointersDistance1D();
    towPointersDistanceLast = towPointersDistance();
    towPointersRotationLast = towPointersRotation();
}

void TouchMeasures::listenForPanelChanges()
{
    // Dropping the earlier subscription first keeps a repeated call from leaving two listeners.
    stopListeningForPanelChanges();
    UIManager* m = UIManager::singleton();
    if (!m) {
        return;
    }
    listenedTo_ = m;
    // The listener captures this object, so it must be removed before the object is destroyed.
    panelListener_ = m->onCurPanelChanged.addListener([this](UIPanel*, UIPanel*) { pointers.clear(); });
}

void TouchMeasures::stopListeningForPanelChanges()
{
    // Removal goes to the manager that gave out the id, not to whichever is the singleton now.
    if (UIManager* m = listenedTo_.get(); m && panelListener_ >= 0) {
        m->onCurPanelChanged.removeListener(panelListener_);
    }
    listenedTo_ = nullptr;
    panelListener_ = -1;
}

bool TouchMeasures::replace(const Pointer& p)
{
    // The record is overwritten in place, which keeps the arrival order, so A and B do not swap.
    auto it = std::find_if(pointers.begin(), pointers.end(), [&](const Pointer& q) { return q.id == p.id; });
    if (it == pointers.end()) {
        return false;
    }
    *it = p;
    return true;
}

void TouchMeasures::remove(int id)
{
    // When A lifts, B moves up into its place.
    std::erase_if(pointers, [id](const Pointer& q) { return q.id == id; });
}

} // namespace Quel::UI
