#include "foundation/helpers/CameraEx.h"

#include "engine/core/MathQuaternion.h"

namespace Quel {

namespace {
// Squared length below which the flattened forward has no direction (the camera looks along up).
constexpr float kNoDirection = 1e-12f;
} // namespace

engine::Vector3 CameraEx::screenDirectionToWorld(const engine::Component& self, const engine::Vector2& v,
                                                 const engine::Vector3& up)
{
    const engine::Transform& t = self.transform();
    const engine::Vector3 w = t.rotation() * engine::Vector3(v.x, v.y, 0.0f);
    const engine::Vector3 f = engine::math::projectOnPlane(t.forward(), up);
    if (engine::math::lengthSquared(f) < kNoDirection) {
        return w;
    }
    return engine::math::fromToRotation(t.up(), f) * w;
}

} // namespace Quel
