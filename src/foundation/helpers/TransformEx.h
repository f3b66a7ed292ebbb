#pragma once

#include "engine/core/Transform.h"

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
};

} // namespace Quel
