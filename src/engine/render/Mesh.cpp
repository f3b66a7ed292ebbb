/*
 * Keeps a mesh's vertex streams and an index list for each sub-mesh in memory, and copies them to
 * GL only when vertexArray is called and version_ differs from uploaded_. The setters replace a
 * whole stream or list at a time. Set vertices before triangles, since setTriangles checks indices
 * against the vertices present, and call recalculateNormals after both.
 */
#include "engine/render/Mesh.h"

#include "engine/core/Log.h"
#include "engine/render/gl/Buffers.h"

#include <algorithm>
#include <cstring>

namespace engine {

Mesh::~Mesh()
{
    gpu::MeshBuffers buffers{vao_, vbo_, ibo_, instances_};
    gpu::freeMesh(buffers);
}

void Mesh::setVertices(std::vector<Vector3> v)
{
    vertices_ = std::move(v);
    recalculateBounds();
    changed();
}

void Mesh::setNormals(std::vector<Vector3> v)
{
    normals_ = std::move(v);
    changed();
}

void Mesh::setUv(std::vector<Vector2> v)
{
    uv_ = std::move(v);
    changed();
}

void Mesh::setColors(std::vector<Color32> v)
{
    colors_ = std::move(v);
    changed();
}

void Mesh::setSubMeshCount(int count)
{
    // At least one sub-mesh stays: 0 or -2 gives 1. Shrinking drops the last lists, growing adds
    // empty ones.
    subMeshes_.resize(static_cast<std::size_t>(std::max(count, 1)));
    changed();
}

void Mesh::setTriangles(std::vector<uint32_t> indices, int subMesh)
{
    // The checks all come before the move, so a rejected list leaves the old triangles in place.
    if (subMesh < 0 || subMesh >= subMeshCount()) {
        Log::error("Mesh.setTriangles: no sub-mesh " + std::to_string(subMesh), this);
        return;
    }
    if (indices.size() % 3 != 0) {
        Log::error("Mesh.setTriangles: the index count is not a multiple of 3", this);
        return;
    }
    for (uint32_t i : indices) {
        if (i >= vertices_.size()) {
            Log::error("Mesh.setTriangles: index " + std::to_string(i) + " is past the " +
                           std::to_string(vertices_.size()) + " vertices",
                       this);
            return;
        }
    }
    subMeshes_[static_cast<std::size_t>(subMesh)] = std::move(indices);
    changed();
}

const std::vector<uint32_t>& Mesh::getTriangles(int subMesh) const
{
    // Static, so that the returned reference outlives the call.
    static const std::vector<uint32_t> none;
    if (subMesh < 0 || subMesh >= subMeshCount()) {
        return none;
    }
    return subMeshes_[static_cast<std::size_t>(subMesh)];
}

void Mesh::clear()
{
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    colors_.clear();
    subMeshes_.assign(1, {});
    bounds_ = Bounds{};
    changed();
}

void Mesh::recalculateNormals()
{
    std::vector<Vector3> sums(vertices_.size(), Vector3(0.0f));
    for (const auto& list : subMeshes_) {
        for (std::size_t t = 0; t + 2 < list.size(); t += 3) {
            const Vector3& a = vertices_[list[t]];
            const Vector3& b = vertices_[list[t + 1]];
            const Vector3& c = vertices_[list[t + 2]];
            // Clockwise front faces in a left-handed frame: (b - a) x (c - a) points out.
            Vector3 n = math::cross(b - a, c - a);
            // The cross product is not normalised first: its length is twice the triangle's area,
            // so larger triangles weigh more in a shared vertex's normal.
            sums[list[t]] += n;
            sums[list[t + 1]] += n;
            sums[list[t + 2]] += n;
        }
    }
    for (Vector3& n : sums) {
        n = math::normalizeSafe(n);
    }
    normals_ = std::move(sums);
    changed();
}

void Mesh::recalculateBounds()
{
    if (vertices_.empty()) {
        bounds_ = Bounds{};
        return;
    }
    // Starts at a real vertex so that the origin is not drawn in: x values 2 and 4 give centre 3
    // and extent 1.
    Bounds b{vertices_[0], Vector3(0.0f)};
    for (const Vector3& v : vertices_) {
        b.encapsulate(v);
    }
    bounds_ = b;
}

int Mesh::triangleCount() const
{
    std::size_t n = 0;
    for (const auto& list : subMeshes_) {
        n += list.size();
    }
    return static_cast<int>(n / 3);
}

std::pair<std::size_t, int> Mesh::subMeshRange(int subMesh) const
{
    std::size_t offset = 0;
    for (int i = 0; i < subMesh && i < subMeshCount(); ++i) {
        offset += subMeshes_[static_cast<std::size_t>(i)].size();
    }
    int count =
        subMesh < subMeshCount() ? static_cast<int>(subMeshes_[static_cast<std::size_t>(subMesh)].size()) : 0;
    // The offset is in bytes, the count in indices: lists of 6, 3 and 9 give sub-mesh 2 the pair
    // (36, 9). This relies on vertexArray joining the lists in the same order.
    return {offset * sizeof(uint32_t), count};
}

unsigned Mesh::vertexArray()
{
    // Without a context uploaded_ is untouched, so a later call still uploads.
    if (!gpu::contextUsable()) {
        return 0;
    }
    if (vao_ && uploaded_ == version_) {
        return vao_;
    }
    std::vector<gpu::Vertex> data(vertices_.size());
    for (std::size_t i = 0; i < vertices_.size(); ++i) {
        gpu::Vertex& g = data[i];
        // Copies from x onwards, which relies on the components lying one after another.
        std::memcpy(g.position, &vertices_[i].x, sizeof g.position);
        // Streams shorter than the vertices are filled in: +Y for normals, (0, 0) for uv, opaque
        // white for colours.
        Vector3 n = i < normals_.size() ? normals_[i] : Vector3(0.0f, 1.0f, 0.0f);
        std::memcpy(g.normal, &n.x, sizeof g.normal);
        Vector2 t = i < uv_.size() ? uv_[i] : Vector2(0.0f);
        std::memcpy(g.uv, &t.x, sizeof g.uv);
        Color32 c = i < colors_.size() ? colors_[i] : Color32(255, 255, 255, 255);
        g.color[0] = c.r;
        g.color[1] = c.g;
        g.color[2] = c.b;
        g.color[3] = c.a;
    }
    std::vector<uint32_t> indices;
    for (const auto& list : subMeshes_) {
        indices.insert(indices.end(), list.begin(), list.end());
    }
    gpu::MeshBuffers buffers{vao_, vbo_, ibo_, instances_};
    gpu::uploadMesh(buffers, data, indices);
    // Read back so that the destructor and later uploads use the names the call left in the
    // struct.
    vao_ = buffers.vertexArray;
    vbo_ = buffers.vertices;
    ibo_ = buffers.indices;
    instances_ = buffers.instances;
    uploaded_ = version_;
    return vao_;
}

} // namespace engine
