/*
 * Gives random points in boxes and balls placed by an object's transform. Each shape supplies a
 * point relative to the object's position, and the base class adds that position to make it a
 * world point. The box shapes turn their points with the object, while the ball shapes ignore its
 * rotation. Object scale is not used by any of them.
 */
#include "foundation/core/Bounding.h"

#include "foundation/core/BoundsEx.h"

#include "engine/core/Random.h"
#include "engine/core/Type.h"

REGISTER_TYPE(Quel::Bounding);
REGISTER_TYPE(Quel::BoundingBox);
REGISTER_TYPE(Quel::BoundingRadius);
REGISTER_TYPE(Quel::BoundingSize);
REGISTER_TYPE(Quel::BoundingSphere);
REGISTER_TYPE(Quel::Sphere);

namespace Quel {

using engine::Vector3;

void Bounding::reflect(engine::Type<Bounding>& type) {}

Vector3 Bounding::center() const
{
    return transform().position();
}

Vector3 Bounding::randomPosition() const
{
    // The local point already contains the shape's own offset, so only the object's position is
    // added; adding center() would count that offset twice.
    return transform().position() + randomLocalPosition();
}

void BoundingBox::reflect(engine::Type<BoundingBox>& type)
{
    type.base<Bounding>().field("_bounds", &BoundingBox::_bounds);
}

Vector3 BoundingBox::center() const
{
    return transform().position() + _bounds.center;
}

Vector3 BoundingBox::randomLocalPosition() const
{
    return transform().rotation() * BoundsEx::getRandomPoint(_bounds);
}

void BoundingRadius::reflect(engine::Type<BoundingRadius>& type)
{
    type.base<Bounding>().field("radius", &BoundingRadius::radius);
}

Vector3 BoundingRadius::randomLocalPosition() const
{
    return engine::Random::insideUnitSphere() * radius;
}

Vector3 BoundingRadius::randomOnUnitSphereLocalPosition() const
{
    return engine::Random::onUnitSphere() * radius;
}

Vector3 BoundingRadius::randomOnUnitSpherePosition() const
{
    return transform().position() + randomOnUnitSphereLocalPosition();
}

void BoundingSize::reflect(engine::Type<BoundingSize>& type)
{
    type.base<Bounding>().field("size", &BoundingSize::size);
}

Vector3 BoundingSize::randomLocalPosition() const
{
    // Drawn along the box's own axes, then turned: a size of (2, 1, 1) draws x from -1 to 1 before
    // the rotation.
    return transform().rotation() * BoundsEx::getRandomPoint(size);
}

void Sphere::reflect(engine::Type<Sphere>& type)
{
    type.field("center", &Sphere::center).field("radius", &Sphere::radius);
}

Vector3 Sphere::randomInsideUnitSphere() const
{
    // Scaled before the centre is added, or the radius would scale the centre as well.
    return engine::Random::insideUnitSphere() * radius + center;
}

Vector3 Sphere::randomOnUnitSphere() const
{
    return engine::Random::onUnitSphere() * radius + center;
}

void BoundingSphere::reflect(engine::Type<BoundingSphere>& type)
{
    type.base<Bounding>().field("sphere", &BoundingSphere::sphere);
}

Vector3 BoundingSphere::center() const
{
    return transform().position() + sphere.center;
}

Vector3 BoundingSphere::randomLocalPosition() const
{
    // Already includes sphere.center. With the object at x = 10, a centre at x = 1 and radius 2,
    // randomPosition() gives x between 9 and 13.
    return sphere.randomInsideUnitSphere();
}

Vector3 BoundingSphere::randomOnUnitSphereLocalPosition() const
{
    return engine::Random::onUnitSphere() * sphere.radius + sphere.center;
}

Vector3 BoundingSphere::randomOnUnitSpherePosition() const
{
    return transform().position() + randomOnUnitSphereLocalPosition();
}

} // namespace Quel
