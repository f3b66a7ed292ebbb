#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Quel {

/// Screen and stick directions turned into world directions for a camera.
class CameraEx {
public:
    CameraEx() = delete;

    /// `v` (x right, y up on the screen or a joystick) as a world direction on the ground plane whose
    /// normal is `up`, for the camera on `self`'s object: v.x along the camera's right, v.y along its
    /// forward flattened onto the ground, the length of `v` kept (for a camera without roll). A camera
    /// looking straight along `up` has no flattened forward; its screen plane already lies on the
    /// ground, and `v` is taken in that plane as it is.
    static engine::Vector3 screenDirectionToWorld(const engine::Component& self, const engine::Vector2& v,
                                                  const engine::Vector3& up);
};

} // namespace Quel
