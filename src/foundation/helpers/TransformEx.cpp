/*
 * Changes one component of a transform's vector by reading the whole vector, replacing that entry
 * and writing the result back. The public setters merely choose an axis and a matching getter and
 * setter, and hand both to setAxis; nothing is kept between calls. getWorldRect stands apart: it
 * reduces a UI rectangle's world corners to a flat x/y box.
 */
#include "foundation/helpers/TransformEx.h"

#include "engine/ui/RectTransform.h"
#include "foundation/helpers/RectEx.h"

namespace Quel {

namespace {
// The getter and setter come in as member function pointers, so one body serves both Transform and
// RectTransform. `axis` must be 0, 1 or 2 for x, y or z and is not checked here. Both pointers
// must name the same quantity: a local getter paired with a world setter would store local numbers
// as world ones.
template <class T, class Get, class Set>
void setAxis(T& t, int axis, float v, Get get, Set set)
{
    engine::Vector3 value = (t.*get)();
    // With (1, 2, 3) read, axis 1 and v = 9, the setter receives (1, 9, 3).
    value[axis] = v;
    (t.*set)(value);
}
} // namespace

void TransformEx::setLocalPositionX(engine::Transform& t, float v)
{
    setAxis(t, 0, v, &engine::Transform::localPosition, &engine::Transform::setLocalPosition);
}

void TransformEx::setLocalPositionY(engine::Transform& t, float v)
{
    setAxis(t, 1, v, &engine::Transform::localPosition, &engine::Transform::setLocalPosition);
}

void TransformEx::setLocalPositionZ(engine::Transform& t, float v)
{
    setAxis(t, 2, v, &engine::Transform::localPosition, &engine::Transform::setLocalPosition);
}

void TransformEx::setPositionX(engine::Transform& t, float v)
{
    setAxis(t, 0, v, &engine::Transform::position, &engine::Transform::setPosition);
}

void TransformEx::setPositionY(engine::Transform& t, float v)
{
    setAxis(t, 1, v, &engine::Transform::position, &engine::Transform::setPosition);
}

void TransformEx::setPositionZ(engine::Transform& t, float v)
{
    setAxis(t, 2, v, &engine::Transform::position, &engine::Transform::setPosition);
}

// The other two angles are whatever the getter gives at this moment, so setting all three axes
// costs three reads and three writes of the rotation.
void TransformEx::setLocalEulerAnglesX(engine::Transform& t, float v)
{
    setAxis(t, 0, v, &engine::Transform::localEulerAngles, &engine::Transform::setLocalEulerAngles);
}

void TransformEx::setLocalEulerAnglesY(engine::Transform& t, float v)
{
    setAxis(t, 1, v, &engine::Transform::localEulerAngles, &engine::Transform::setLocalEulerAngles);
}

void TransformEx::setLocalEulerAnglesZ(engine::Transform& t, float v)
{
    setAxis(t, 2, v, &engine::Transform::localEulerAngles, &engine::Transform::setLocalEulerAngles);
}

void TransformEx::setEulerAnglesX(engine::Transform& t, float v)
{
    setAxis(t, 0, v, &engine::Transform::eulerAngles, &engine::Transform::setEulerAngles);
}

void TransformEx::setEulerAnglesY(engine::Transform& t, float v)
{
    setAxis(t, 1, v, &engine::Transform::eulerAngles, &engine::Transform::setEulerAngles);
}

void TransformEx::setEulerAnglesZ(engine::Transform& t, float v)
{
    setAxis(t, 2, v, &engine::Transform::eulerAngles, &engine::Transform::setEulerAngles);
}

void TransformEx::setLocalScaleX(engine::Transform& t, float v)
{
    setAxis(t, 0, v, &engine::Transform::localScale, &engine::Transform::setLocalScale);
}

void TransformEx::setLocalScaleY(engine::Transform& t, float v)
{
    setAxis(t, 1, v, &engine::Transform::localScale, &engine::Transform::setLocalScale);
}

void TransformEx::setLocalScaleZ(engine::Transform& t, float v)
{
    setAxis(t, 2, v, &engine::Transform::localScale, &engine::Transform::setLocalScale);
}

// Goes through the 3D pair so that z is carried along with y when x is written.
void TransformEx::setAnchoredPositionX(engine::RectTransform& t, float v)
{
    setAxis(t, 0, v, &engine::RectTransform::anchoredPosition3D,
            &engine::RectTransform::setAnchoredPosition3D);
}

void TransformEx::setAnchoredPositionY(engine::RectTransform& t, float v)
{
    setAxis(t, 1, v, &engine::RectTransform::anchoredPosition3D,
            &engine::RectTransform::setAnchoredPosition3D);
}

void TransformEx::setAnchoredPositionZ(engine::RectTransform& t, float v)
{
    setAxis(t, 2, v, &engine::RectTransform::anchoredPosition3D,
            &engine::RectTransform::setAnchoredPosition3D);
}

engine::Rect TransformEx::getWorldRect(const engine::RectTransform& rt)
{
    const engine::Vector3 at = rt.transform().position();
    // Starts as a box of no size at the rectangle's position, which therefore stays inside the
    // result even when it lies outside the corners: position (0, 0) with corners from (2, 1) to
    // (4, 3) gives a box from (0, 0) to (4, 3).
    engine::Rect rect{at.x, at.y, 0.0f, 0.0f};
    // z is dropped, and a turned rectangle yields the upright box around it.
    for (const engine::Vector3& corner : rt.worldCorners()) {
        rect = RectEx::encapsulate(rect, engine::Vector2(corner.x, corner.y));
    }
    return rect;
}

} // namespace Quel
