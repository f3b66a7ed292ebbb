#pragma once

#include "engine/physics/Collider.h"

#include <cstdint>
#include <vector>

namespace engine {

/// A shape from triangles. Convex, it is the hull of the vertices and may belong to any body.
/// Otherwise it is the triangle mesh itself, for level geometry: static colliders and kinematic
/// bodies only (on a dynamic body it is taken as its hull, with a warning). Rays and sweeps meet its
/// triangles from the front only: the side the normal cross(b - a, c - a) points to, from which
/// the corners a, b, c run clockwise in the engine's left-handed frame.
class MeshCollider : public Collider {
public:
    bool convex = false;

    const std::vector<Vector3>& vertices() const { return vertices_; }
    /// Three indices into `vertices()` a triangle.
    const std::vector<int>& triangles() const { return triangles_; }
    /// Replaces the mesh (local metres). A mesh with an index outside its vertices, or a count that
    /// is no multiple of 3, is logged when the shape is built and collides as nothing.
    void setMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
    /// Moves on with every new mesh.
    uint32_t meshVersion() const { return meshVersion_; }

    static void reflect(Type<MeshCollider>& type);

private:
    void setVertices(std::vector<Vector3> v) { setMesh(std::move(v), triangles_); }
    void setTriangles(std::vector<int> t) { setMesh(vertices_, std::move(t)); }

    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
    uint32_t meshVersion_ = 0;
};

} // namespace engine
