#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Transform.h"

namespace engine {
class RectTransform;
}

namespace Quel {

/// Sets one axis of a position, rotation (degrees) or scale and leaves the other two as they are.
class TransformEx {
public:
    TransformEx() = delete;

    static void setLocalPositionX(engine::Transform& t, float v);
    static void setLocalPositionY(engine::Transform& t, float v);
    static void setLocalPositionZ(engine::Transform& t, float v);
    static void setPositionX(engine::Transform& t, float v);
    static void setPositionY(engine::Transform& t, float v);
    static void setPositionZ(engine::Transform& t, float v);
    static void setLocalEulerAnglesX(engine::Transform& t, float v);
    static void setLocalEulerAnglesY(engine::Transform& t, float v);
    static void setLocalEulerAnglesZ(engine::Transform& t, float v);
    static void setEulerAnglesX(engine::Transform& t, float v);
    static void setEulerAnglesY(engine::Transform& t, float v);
    static void setEulerAnglesZ(engine::Transform& t, float v);
    static void setLocalScaleX(engine::Transform& t, float v);
    static void setLocalScaleY(engine::Transform& t, float v);
    static void setLocalScaleZ(engine::Transform& t, float v);
    /// The three-dimensional anchored position of a UI rectangle.
    static void setAnchoredPositionX(engine::RectTransform& t, float v);
    static void setAnchoredPositionY(engine::RectTransform& t, float v);
    static void setAnchoredPositionZ(engine::RectTransform& t, float v);

    /// The (x, y) box in world space around the rectangle's four corners, grown from its position.
    static engine::Rect getWorldRect(const engine::RectTransform& rt);
};

} // namespace Quel
