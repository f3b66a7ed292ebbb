#pragma once

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/Math.h"
#include "engine/render/RenderResource.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

/// Triangles built at run time: positions, normals, texture coordinates and colours per vertex,
/// and index lists (one per sub-mesh, each drawn with its own material). Uploaded on first draw
/// after a change.
class Mesh : public RenderResource {
public:
    Mesh() = default;
    ~Mesh() override;

    const std::vector<Vector3>& vertices() const { return vertices_; }
    void setVertices(std::vector<Vector3> v);
    const std::vector<Vector3>& normals() const { return normals_; }
    void setNormals(std::vector<Vector3> v);
    const std::vector<Vector2>& uv() const { return uv_; }
    void setUv(std::vector<Vector2> v);
    const std::vector<Color32>& colors() const { return colors_; }
    void setColors(std::vector<Color32> v);

    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    void setSubMeshCount(int count);
    /// The triangles of sub-mesh 0; three vertex indices each, clockwise seen from the front.
    const std::vector<uint32_t>& triangles() const { return subMeshes_[0]; }
    void setTriangles(std::vector<uint32_t> indices, int subMesh = 0);
    const std::vector<uint32_t>& getTriangles(int subMesh) const;

    /// Empties everything.
    void clear();
    /// Normals from the triangles: each vertex gets the area-weighted mean of its triangles' normals.
    /// Flat shading keeps vertices unshared between faces.
    void recalculateNormals();
    void recalculateBounds();
    /// Local-space box around the vertices, as of the last recalculation (setVertices does one).
    const Bounds& bounds() const { return bounds_; }
    int triangleCount() const;

    /// Moves on with every change.
    uint32_t version() const { return version_; }

    // --- render side ---
    /// Uploads when changed; the vertex array to draw, 0 without a context.
    unsigned vertexArray();
    /// Byte offset and index count of a sub-mesh in the index buffer.
    std::pair<std::size_t, int> subMeshRange(int subMesh) const;
    /// The per-instance buffer this mesh's vertex array reads matrices from.
    unsigned instanceBuffer() const { return instances_; }

private:
    void changed() { ++version_; }

    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<Color32> colors_;
    std::vector<std::vector<uint32_t>> subMeshes_{1};
    Bounds bounds_;
    uint32_t version_ = 1;
    uint32_t uploaded_ = 0;
    unsigned vao_ = 0;
    unsigned vbo_ = 0;
    unsigned ibo_ = 0;
    unsigned instances_ = 0;
};

} // namespace engine
