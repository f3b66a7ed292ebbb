/*
 * Holds a mesh collider's geometry and sends each replacement, from code or from the reflected
 * properties, through setMesh.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/Type.h"

REGISTER_TYPE(engine::MeshCollider);

namespace engine {

void MeshCollider::reflect(Type<MeshCollider>& type)
{
    type.base<Collider>()
        .field("convex", &MeshCollider::convex)
        .property("vertices", &MeshCollider::vertices, &MeshCollider::setVertices)
        .property("triangles", &MeshCollider::triangles, &MeshCollider::setTriangles);
}

void MeshCollider::setMesh(std::vector<Vector3> vertices, std::vector<int> triangles)
{
    // Indices are not checked here: setting the two properties one after the other briefly pairs
    // new vertices with old triangles.
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    ++meshVersion_;
}

} // namespace engine
