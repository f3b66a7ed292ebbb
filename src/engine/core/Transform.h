#pragma once

#include "engine/core/Math.h"

#include <cstdint>

namespace engine {

class Object;

/// The pose of a scene object: local position, rotation and scale under its parent, with the world
/// pose derived on demand and cached. Writes take effect at once, for the object and its descendants.
class Transform {
public:
    explicit Transform(Object& owner) : object_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Object& object() const { return *object_; }
    /// The parent's transform, nullptr for a root object.
    Transform* parent() const;

    Vector3 localPosition() const { return localPosition_; }
    void setLocalPosition(const Vector3& p);
    Quaternion localRotation() const { return localRotation_; }
    void setLocalRotation(const Quaternion& q);
    Vector3 localScale() const { return localScale_; }
    void setLocalScale(const Vector3& s);
    /// Takes another transform's local position, rotation and scale exactly as they are (a copy's
    /// pose is its original's bit for bit; setting the rotation would normalise it once more).
    void copyLocalPose(const Transform& other);
    /// Degrees, each in [0, 360).
    Vector3 localEulerAngles() const;
    void setLocalEulerAngles(const Vector3& degrees);

    Vector3 position() const;
    void setPosition(const Vector3& p);
    Quaternion rotation() const;
    void setRotation(const Quaternion& q);
    Vector3 eulerAngles() const;
    void setEulerAngles(const Vector3& degrees);
    void setPositionAndRotation(const Vector3& p, const Quaternion& q);
    /// The product of the scales up the hierarchy (exact without rotated non-uniform scale).
    Vector3 lossyScale() const;

    Vector3 forward() const;
    /// Turns to look along `direction`, with world up as up.
    void setForward(const Vector3& direction);
    Vector3 up() const;
    Vector3 right() const;

    Vector3 transformPoint(const Vector3& local) const;
    Vector3 inverseTransformPoint(const Vector3& world) const;
    /// Rotation only.
    Vector3 transformDirection(const Vector3& local) const;
    Vector3 inverseTransformDirection(const Vector3& world) const;
    /// Rotation and scale.
    Vector3 transformVector(const Vector3& local) const;
    Vector3 inverseTransformVector(const Vector3& world) const;

    void translate(const Vector3& offset, bool worldSpace = false);
    void rotate(const Vector3& eulerDegrees, bool worldSpace = false);
    /// Turns about a world-space axis through a world point by `degrees`.
    void rotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void lookAt(const Vector3& target, const Vector3& worldUp = math::kUp);

    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;

    /// Moves on whenever the world pose changes (own writes or an ancestor's), for systems that mirror
    /// it (physics bodies, renderers).
    uint32_t version() const { return version_; }

    /// Marks this subtree's world pose stale (after a write or a re-parenting).
    void invalidate();

private:
    void refresh() const;

    Object* object_;
    Vector3 localPosition_{0.0f};
    Quaternion localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vector3 localScale_{1.0f};
    mutable Matrix4x4 world_{1.0f};
    mutable Quaternion worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool dirty_ = true;
    uint32_t version_ = 0;
};

} // namespace engine
