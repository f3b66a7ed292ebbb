/*
 * Picks a point in a box with one draw per axis. The collider overload passes through the
 * centre-and-size one to the corner version; the size-only one draws for itself.
 */
#include "foundation/core/BoundsEx.h"

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"

namespace Quel {

engine::Vector3 BoundsEx::getRandomPoint(const engine::Bounds& b)
{
    engine::Vector3 min = b.min();
    engine::Vector3 max = b.max();
    // Separate statements fix the order of the draws; constructor arguments could be evaluated in
    // any order.
    float x = engine::Random::range(min.x, max.x);
    float y = engine::Random::range(min.y, max.y);
    float z = engine::Random::range(min.z, max.z);
    return engine::Vector3(x, y, z);
}

engine::Vector3 BoundsEx::getRandomPoint(const engine::Vector3& size)
{
    // A size of 4 draws 0 to 4, shifted to -2 to 2.
    float x = engine::Random::range(0.0f, size.x) - size.x * 0.5f;
    float y = engine::Random::range(0.0f, size.y) - size.y * 0.5f;
    float z = engine::Random::range(0.0f, size.z) - size.z * 0.5f;
    return engine::Vector3(x, y, z);
}

engine::Vector3 BoundsEx::getRandomPoint(const engine::Vector3& center, const engine::Vector3& size)
{
    return getRandomPoint(engine::Bounds::fromCenterSize(center, size));
}

engine::Vector3 BoundsEx::getRandomPoint(const engine::BoxCollider& c)
{
    return getRandomPoint(c.center + c.transform().position(), c.size);
}

} // namespace Quel
