/*
 * Turns anchors, pivot, size and anchored position into the local position of the object's
 * transform, and back again when other code has moved that transform. Setters first read back such
 * a move, then change their value, write the position and, if the shape may have changed, pass the
 * news to listeners and down to the children. Sizes are not stored: each query works them out from
 * the parents upward. Enabling, disabling and re-parenting also report to the UI system and may
 * queue a layout rebuild.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Guard.h"
#include "engine/core/Object.h"
#include "engine/core/Type.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/UISystem.h"

namespace engine {

REGISTER_TYPE(engine::RectTransform);
REGISTER_ENUM(engine::RectTransform::Edge, {"Left", 0}, {"Right", 1}, {"Top", 2}, {"Bottom", 3});
REGISTER_ENUM(engine::RectTransform::Axis, {"Horizontal", 0}, {"Vertical", 1});

void RectTransform::reflect(Type<RectTransform>& type)
{
    type.property("anchorMin", &RectTransform::anchorMin, &RectTransform::setAnchorMin)
        .property("anchorMax", &RectTransform::anchorMax, &RectTransform::setAnchorMax)
        .property("pivot", &RectTransform::pivot, &RectTransform::setPivot)
        .property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::setSizeDelta)
        .property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::setAnchoredPosition)
        .property("anchoredPosition3D", &RectTransform::anchoredPosition3D,
                  &RectTransform::setAnchoredPosition3D)
        .property("offsetMin", &RectTransform::offsetMin, &RectTransform::setOffsetMin)
        .property("offsetMax", &RectTransform::offsetMax, &RectTransform::setOffsetMax)
        .method("setInsetAndSizeFromParentEdge", &RectTransform::setInsetAndSizeFromParentEdge)
        .method("setSizeWithCurrentAnchors", &RectTransform::setSizeWithCurrentAnchors);
}

RectTransform* RectTransform::of(const Object& object)
{
    return object.getComponent<RectTransform>();
}

RectTransform* RectTransform::parentRect() const
{
    Object* p = object().parent();
    return p ? of(*p) : nullptr;
}

Vector2 RectTransform::parentSize() const
{
    RectTransform* p = parentRect();
    return p ? p->rect().size() : Vector2(0.0f);
}

// The point, in the parent's space, that the anchored position counts from: the pivot's fraction
// of the way between the anchors. In a parent 200 wide with its pivot at the centre, both anchors
// at x = 1 give -100 + 200 * 1 = 100. Without a parent rectangle it is the origin.
Vector2 RectTransform::anchorReference() const
{
    RectTransform* p = parentRect();
    if (!p) {
        return Vector2(0.0f);
    }
    Rect r = p->rect();
    Vector2 anchor = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return r.min() + r.size() * anchor;
}

// Compares the local position with the last one recorded; a difference means other code moved the
// transform, and the anchored position is derived anew from it. The first call finds nothing
// recorded and so takes over the transform's position. It is const because getters need it too,
// hence the mutable fields.
void RectTransform::sync() const
{
    Vector3 lp = transform().localPosition();
    if (hasWritten_ && lp == written_) {
        return;
    }
    Vector2 ref = anchorReference();
    anchoredPosition_ = Vector3(lp.x - ref.x, lp.y - ref.y, lp.z);
    written_ = lp;
    hasWritten_ = true;
}

// The reverse of `sync`. It overwrites the local position, so call `sync` first or a move made by
// other code is lost.
void RectTransform::apply()
{
    Vector2 ref = anchorReference();
    Vector3 lp(ref.x + anchoredPosition_.x, ref.y + anchoredPosition_.y, anchoredPosition_.z);
    if (lp != transform().localPosition()) {
        transform().setLocalPosition(lp);
    }
    // Recorded so that the next `sync` knows this position as its own and leaves the anchored
    // position alone.
    written_ = lp;
    hasWritten_ = true;
}

// Tells the enabled listeners on this object first, then moves the direct children, whose
// reference points depend on this rectangle.
void RectTransform::dimensionsChanged()
{
    Object& o = object();
    for (std::size_t i = 0; i < o.componentCount(); ++i) {
        Component* c = o.component(i);
        if (auto* listener = dynamic_cast<IRectTransformDimensionsListener*>(c);
            listener && c->isActiveAndEnabled()) {
            guarded(c, [listener] { listener->onRectTransformDimensionsChange(); });
        }
    }
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        if (RectTransform* child = of(*o.child(i))) {
            child->sync();
            child->apply();
            // A child whose anchors coincide keeps its size whatever the parent's, so the walk
            // goes deeper only through stretched children.
            if (child->stretches()) {
                child->dimensionsChanged();
            }
        }
    }
}

Vector2 RectTransform::anchoredPosition() const
{
    sync();
    return Vector2(anchoredPosition_);
}

Vector3 RectTransform::anchoredPosition3D() const
{
    sync();
    return anchoredPosition_;
}

void RectTransform::setAnchoredPosition(Vector2 v)
{
    // Goes through the 3D setter with the current z, so depth survives a 2D move.
    setAnchoredPosition3D(Vector3(v, anchoredPosition3D().z));
}

void RectTransform::setAnchoredPosition3D(Vector3 v)
{
    sync();
    anchoredPosition_ = v;
    apply();
}

void RectTransform::setAnchorMin(Vector2 v)
{
    // Must come before the anchor changes: a move by other code has to be read against the old
    // reference point. The anchored position then keeps its number, and the rectangle moves with
    // the new reference.
    sync();
    if (v == anchorMin_) {
        return;
    }
    anchorMin_ = v;
    apply();
    dimensionsChanged();
}

void RectTransform::setAnchorMax(Vector2 v)
{
    sync();
    if (v == anchorMax_) {
        return;
    }
    anchorMax_ = v;
    apply();
    dimensionsChanged();
}

void RectTransform::setPivot(Vector2 v)
{
    sync();
    if (v == pivot_) {
        return;
    }
    // The anchored position is kept, so the rectangle shifts: 100 wide at position 0 with
    // coinciding anchors, it spans -50 to 50 with pivot 0.5 and 0 to 100 with pivot 0.
    pivot_ = v;
    apply();
    dimensionsChanged();
}

void RectTransform::setSizeDelta(Vector2 v)
{
    sync();
    if (v == sizeDelta_) {
        return;
    }
    sizeDelta_ = v;
    apply();
    dimensionsChanged();
}

Vector2 RectTransform::offsetMin() const
{
    return anchoredPosition() - sizeDelta_ * pivot_;
}

Vector2 RectTransform::offsetMax() const
{
    return anchoredPosition() + sizeDelta_ * (Vector2(1.0f) - pivot_);
}

// Moves the lower left corner and leaves the upper right where it is. With size delta 100, pivot
// 0.5 and position 0, going from -50 to -30 gives an offset of 20, size delta 80 and position 10,
// so the far side stays at 10 + 40 = 50.
void RectTransform::setOffsetMin(Vector2 v)
{
    Vector2 offset = v - offsetMin();
    Vector2 position = anchoredPosition() + offset * (Vector2(1.0f) - pivot_);
    setSizeDelta(sizeDelta_ - offset);
    setAnchoredPosition(position);
}

// The mirror case: the size grows by the offset and the pivot moves by its own fraction of it,
// which holds the lower left corner still.
void RectTransform::setOffsetMax(Vector2 v)
{
    Vector2 offset = v - offsetMax();
    Vector2 position = anchoredPosition() + offset * pivot_;
    setSizeDelta(sizeDelta_ + offset);
    setAnchoredPosition(position);
}

Rect RectTransform::rect() const
{
    // Anchors 0 to 1 in a parent 200 wide with a size delta of -20 give a width of 180; with pivot
    // 0.5 the rectangle starts at x = -90.
    Vector2 size = parentSize() * (anchorMax_ - anchorMin_) + sizeDelta_;
    return Rect{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

std::array<Vector3, 4> RectTransform::localCorners() const
{
    Rect r = rect();
    return {Vector3(r.xMin(), r.yMin(), 0.0f), Vector3(r.xMin(), r.yMax(), 0.0f),
            Vector3(r.xMax(), r.yMax(), 0.0f), Vector3(r.xMax(), r.yMin(), 0.0f)};
}

std::array<Vector3, 4> RectTransform::worldCorners() const
{
    std::array<Vector3, 4> corners = localCorners();
    const Matrix4x4& m = transform().localToWorldMatrix();
    for (Vector3& c : corners) {
        c = Vector3(m * Vector4(c, 1.0f));
    }
    return corners;
}

void RectTransform::setInsetAndSizeFromParentEdge(Edge edge, float inset, float size)
{
    int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    bool far = edge == Edge::Top || edge == Edge::Right;
    float anchor = far ? 1.0f : 0.0f;
    sync();
    Vector2 position = Vector2(anchoredPosition_);
    Vector2 min = anchorMin_, max = anchorMax_, delta = sizeDelta_;
    min[axis] = anchor;
    max[axis] = anchor;
    delta[axis] = size;
    // For the right edge with inset 10, size 40 and pivot 0.5 the position is -10 - 20 = -30, so
    // the rectangle spans -50 to -10 from that edge. The left edge gives 10 + 20 = 30.
    position[axis] = far ? -inset - size * (1.0f - pivot_[axis]) : inset + size * pivot_[axis];
    bool resized = min != anchorMin_ || max != anchorMax_ || delta != sizeDelta_;
    // The fields are written together instead of through the setters, so listeners are told once,
    // with the final shape.
    anchorMin_ = min;
    anchorMax_ = max;
    sizeDelta_ = delta;
    anchoredPosition_ = Vector3(position, anchoredPosition_.z);
    apply();
    if (resized) {
        dimensionsChanged();
    }
}

void RectTransform::setSizeWithCurrentAnchors(Axis axis, float size)
{
    int i = axis == Axis::Horizontal ? 0 : 1;
    Vector2 delta = sizeDelta_;
    // In a parent 200 wide, anchors 0.25 to 0.75 already span 100, so a size of 150 needs a delta
    // of 50.
    delta[i] = size - parentSize()[i] * (anchorMax_[i] - anchorMin_[i]);
    setSizeDelta(delta);
}

Canvas* RectTransform::canvas() const
{
    for (Object* o = &object(); o; o = o->parent()) {
        // A disabled canvas is passed over and the search goes on above it.
        if (Canvas* c = o->getComponent<Canvas>(); c && c->enabled()) {
            return c;
        }
    }
    return nullptr;
}

std::optional<Vector2> RectTransform::screenToLocal(Vector2 screen) const
{
    Canvas* c = canvas();
    if (!c) {
        return std::nullopt;
    }
    Ray ray = c->screenRay(screen);
    // The rectangle's plane runs through its pivot, facing along its forward axis; a ray that
    // misses it yields no point.
    Plane plane(transform().forward(), transform().position());
    std::optional<float> t = plane.raycast(ray);
    if (!t) {
        return std::nullopt;
    }
    return Vector2(transform().inverseTransformPoint(ray.getPoint(*t)));
}

bool RectTransform::containsScreenPoint(Vector2 screen) const
{
    std::optional<Vector2> local = screenToLocal(screen);
    return local && rect().contains(*local);
}

void RectTransform::awake()
{
    sync();
}

void RectTransform::onEnable()
{
    UISystem::of().structureChanged();
    LayoutRebuilder::markLayoutForRebuild(*this);
}

void RectTransform::onDisable()
{
    UISystem::of().structureChanged();
    // The parent is marked, not this rectangle, because the layout around it has to close up
    // without it.
    if (RectTransform* p = parentRect()) {
        LayoutRebuilder::markLayoutForRebuild(*p);
    }
}

void RectTransform::onTransformParentChanged()
{
    // If the move to the new parent changed the local position, the anchored position is worked
    // out against that parent's rectangle.
    sync();
    if (stretches()) {
        dimensionsChanged();
    }
    UISystem::of().structureChanged();
    if (isActiveAndEnabled()) {
        LayoutRebuilder::markLayoutForRebuild(*this);
    }
}

void RectTransform::onTransformChildrenChanged()
{
    UISystem::of().structureChanged();
}

} // namespace engine
