/*
 * Stores each transform's pose relative to its parent and derives the world matrix and rotation
 * from it on demand. Every setter ends by changing the local pose and marking the whole subtree
 * stale; world getters refresh first, which pulls up-to-date values from the parents on the way.
 * World-space setters therefore convert their input into the parent's space before storing it.
 */
#include "engine/core/Transform.h"

#include "engine/core/MathQuaternion.h"
#include "engine/core/Object.h"

namespace engine {

Transform* Transform::parent() const
{
    Object* p = object_->parent();
    return p ? &p->transform() : nullptr;
}

// The version rises on each change, even when the cached values were stale already, so a version
// compared with an earlier one still reveals the change. Each call walks all descendants.
void Transform::invalidate()
{
    ++version_;
    if (dirty_) {
        // A stale transform's subtree is stale already, but versions must still move on.
        for (std::size_t i = 0; i < object_->childCount(); ++i) {
            object_->child(i)->transform().invalidate();
        }
        return;
    }
    dirty_ = true;
    for (std::size_t i = 0; i < object_->childCount(); ++i) {
        object_->child(i)->transform().invalidate();
    }
}

void Transform::refresh() const
{
    if (!dirty_) {
        return;
    }
    // Applied right to left: scale, then rotation, then translation. With scale 2, no rotation and
    // position (5,0,0), the local point (1,0,0) lands at (7,0,0).
    Matrix4x4 local = glm::translate(Matrix4x4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(Matrix4x4(1.0f), localScale_);
    if (const Transform* p = parent()) {
        world_ = p->localToWorldMatrix() * local;
        // Composed from the quaternions, not taken from the matrix, where scale is mixed in.
        worldRotation_ = glm::normalize(p->rotation() * localRotation_);
    } else {
        world_ = local;
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
}

void Transform::setLocalPosition(const Vector3& p)
{
    localPosition_ = p;
    invalidate();
}

void Transform::setLocalRotation(const Quaternion& q)
{
    // Kept at unit length, since the matrix built from it would otherwise scale as well as rotate.
    localRotation_ = glm::normalize(q);
    invalidate();
}

void Transform::copyLocalPose(const Transform& other)
{
    localPosition_ = other.localPosition_;
    localRotation_ = other.localRotation_;
    localScale_ = other.localScale_;
    invalidate();
}

void Transform::setLocalScale(const Vector3& s)
{
    localScale_ = s;
    invalidate();
}

Vector3 Transform::localEulerAngles() const { return math::eulerAngles(localRotation_); }

void Transform::setLocalEulerAngles(const Vector3& degrees) { setLocalRotation(math::euler(degrees)); }

Vector3 Transform::position() const
{
    refresh();
    // The fourth column of the matrix holds the translation.
    return Vector3(world_[3]);
}

void Transform::setPosition(const Vector3& p)
{
    if (const Transform* parentT = parent()) {
        // Under an unrotated parent at (10,0,0) with scale 2, world (14,0,0) is stored as (2,0,0).
        localPosition_ = Vector3(glm::inverse(parentT->localToWorldMatrix()) * Vector4(p, 1.0f));
    } else {
        localPosition_ = p;
    }
    invalidate();
}

Quaternion Transform::rotation() const
{
    refresh();
    return worldRotation_;
}

void Transform::setRotation(const Quaternion& q)
{
    if (const Transform* parentT = parent()) {
        // Solves parent rotation * local = q for the local rotation.
        localRotation_ = glm::normalize(glm::inverse(parentT->rotation()) * q);
    } else {
        localRotation_ = glm::normalize(q);
    }
    invalidate();
}

Vector3 Transform::eulerAngles() const { return math::eulerAngles(rotation()); }

void Transform::setEulerAngles(const Vector3& degrees) { setRotation(math::euler(degrees)); }

void Transform::setPositionAndRotation(const Vector3& p, const Quaternion& q)
{
    // The position is worked out from the parent alone, so the rotation just set does not disturb
    // it.
    setRotation(q);
    setPosition(p);
}

Vector3 Transform::lossyScale() const
{
    // Multiplies the scales axis by axis and ignores rotations, so it is only approximate when a
    // rotated transform sits under an unevenly scaled one.
    Vector3 s = localScale_;
    for (const Transform* p = parent(); p; p = p->parent()) {
        s *= p->localScale_;
    }
    return s;
}

Vector3 Transform::forward() const { return rotation() * math::kForward; }
Vector3 Transform::up() const { return rotation() * math::kUp; }
Vector3 Transform::right() const { return rotation() * math::kRight; }

void Transform::setForward(const Vector3& direction) { setRotation(math::lookRotation(direction, math::kUp)); }

Vector3 Transform::transformPoint(const Vector3& local) const
{
    return Vector3(localToWorldMatrix() * Vector4(local, 1.0f));
}

Vector3 Transform::inverseTransformPoint(const Vector3& world) const
{
    return Vector3(worldToLocalMatrix() * Vector4(world, 1.0f));
}

Vector3 Transform::transformDirection(const Vector3& local) const { return rotation() * local; }

Vector3 Transform::inverseTransformDirection(const Vector3& world) const
{
    return glm::inverse(rotation()) * world;
}

Vector3 Transform::transformVector(const Vector3& local) const
{
    // A w of 0 leaves out the translation but keeps the scale, unlike transformDirection, which
    // only rotates.
    return Vector3(localToWorldMatrix() * Vector4(local, 0.0f));
}

Vector3 Transform::inverseTransformVector(const Vector3& world) const
{
    return Vector3(worldToLocalMatrix() * Vector4(world, 0.0f));
}

void Transform::translate(const Vector3& offset, bool worldSpace)
{
    // A local offset is rotated but not scaled, so one unit moves one world unit whatever the
    // scale.
    setPosition(position() + (worldSpace ? offset : transformDirection(offset)));
}

void Transform::rotate(const Vector3& eulerDegrees, bool worldSpace)
{
    Quaternion delta = math::euler(eulerDegrees);
    if (worldSpace) {
        // Multiplying on the left turns about the world axes, on the right about the transform's
        // own.
        setRotation(delta * rotation());
    } else {
        setLocalRotation(localRotation_ * delta);
    }
}

void Transform::rotateAround(const Vector3& point, const Vector3& axis, float degrees)
{
    Quaternion q = math::angleAxis(degrees, axis);
    // Turns the offset from the pivot: from (3,0,0) around (1,0,0), 180 degrees about the y axis
    // gives (-1,0,0).
    Vector3 p = point + q * (position() - point);
    setRotation(q * rotation());
    setPosition(p);
}

void Transform::lookAt(const Vector3& target, const Vector3& worldUp)
{
    Vector3 d = target - position();
    // A target at this very position gives no direction, so the rotation stays as it was.
    if (glm::dot(d, d) > 0.0f) {
        setRotation(math::lookRotation(d, worldUp));
    }
}

// The reference is to the cached matrix, which a later refresh overwrites; copy it to keep a
// value.
const Matrix4x4& Transform::localToWorldMatrix() const
{
    refresh();
    return world_;
}

// Inverted afresh on each call, so keep the result when converting many points.
Matrix4x4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

} // namespace engine
