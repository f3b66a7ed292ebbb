#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Math.h"
#include "engine/core/Script.h"

namespace Quel {

/// Marks a volume of space around its object and hands out random points in it, for spawning and
/// scattering content. Random numbers come from the engine's shared source.
class Bounding : public engine::Script {
public:
    /// The volume's centre in world space; by default the object's position.
    virtual engine::Vector3 center() const;
    /// A random point of the volume, relative to the object's position.
    virtual engine::Vector3 randomLocalPosition() const = 0;
    /// A random point of the volume in world space.
    engine::Vector3 randomPosition() const;

    static void reflect(engine::Type<Bounding>& type);
};

/// A box, turned with the object (not scaled).
class BoundingBox : public Bounding {
public:
    engine::Bounds _bounds = engine::Bounds::fromCenterSize(engine::Vector3(0.0f), engine::Vector3(0.5f));

    engine::Vector3 center() const override;
    engine::Vector3 randomLocalPosition() const override;

    static void reflect(engine::Type<BoundingBox>& type);
};

/// A ball around the object.
class BoundingRadius : public Bounding {
public:
    float radius = 0.5f; ///< Metres.

    engine::Vector3 randomLocalPosition() const override;
    /// A point on the ball's surface, relative to the object, and in world space.
    engine::Vector3 randomOnUnitSphereLocalPosition() const;
    engine::Vector3 randomOnUnitSpherePosition() const;

    static void reflect(engine::Type<BoundingRadius>& type);
};

/// A box of a size centred on the object, turned with it.
class BoundingSize : public Bounding {
public:
    engine::Vector3 size{1.0f, 1.0f, 1.0f}; ///< Metres.

    engine::Vector3 randomLocalPosition() const override;

    static void reflect(engine::Type<BoundingSize>& type);
};

/// A ball with its centre and radius.
struct Sphere {
    engine::Vector3 center{0.0f};
    float radius = 0.5f; ///< Metres.

    /// A point inside, and on the surface.
    engine::Vector3 randomInsideUnitSphere() const;
    engine::Vector3 randomOnUnitSphere() const;

    static void reflect(engine::Type<Sphere>& type);
};

/// A ball placed relative to the object.
class BoundingSphere : public Bounding {
public:
    Sphere sphere;

    engine::Vector3 center() const override;
    engine::Vector3 randomLocalPosition() const override;
    engine::Vector3 randomOnUnitSphereLocalPosition() const;
    engine::Vector3 randomOnUnitSpherePosition() const;

    static void reflect(engine::Type<BoundingSphere>& type);
};

} // namespace Quel
