/*
 * Gathers vertices and triangle indices, then hands copies of them to a Mesh in one go. Flat faces
 * all end in polygon, which settles normal, projected UVs and winding; smooth surfaces call vertex
 * first and pass the returned indices to triangle. Positions, normals, UVs and colours grow in
 * step, so one index addresses all four lists. A small integer generator at the end gives
 * repeatable brightness variation.
 */
#include "engine/render/MeshBuilder.h"

#include "engine/render/Mesh.h"

#include <utility>

namespace engine {

void MeshBuilder::polygon(std::span<const Vector3> ring, Color32 color, bool flip)
{
    if (ring.size() < 3) {
        return;
    }
    // Each cross product is as long as twice its triangle's area, so slivers and collinear corners
    // hardly sway the summed normal.
    Vector3 normal(0.0f);
    for (std::size_t i = 1; i + 1 < ring.size(); ++i) {
        normal += math::cross(ring[i] - ring[0], ring[i + 1] - ring[0]);
    }
    if (flip) {
        normal = -normal;
    }
    normal = math::normalizeSafe(normal);
    // A ring without area faces nowhere; leaving before the first push keeps the lists in step.
    if (math::lengthSquared(normal) == 0.0f) {
        return;
    }
    Vector3 a = glm::abs(normal);
    auto base = static_cast<uint32_t>(positions_.size());
    for (const Vector3& p : ring) {
        positions_.push_back(p);
        normals_.push_back(normal);
        colors_.push_back(color);
        // Drops the axis the normal leans on most, with ties going to y, then x: normal (0.6, 0.8,
        // 0) maps x and z.
        if (a.y >= a.x && a.y >= a.z) {
            uv_.emplace_back(p.x, p.z);
        } else if (a.x >= a.z) {
            uv_.emplace_back(p.z, p.y);
        } else {
            uv_.emplace_back(p.x, p.y);
        }
    }
    // Fans out from the first corner, which covers convex rings only. Four corners at base 8 give
    // (8, 9, 10) and (8, 10, 11), or flipped (8, 10, 9) and (8, 11, 10).
    for (uint32_t i = 1; i + 1 < ring.size(); ++i) {
        if (flip) {
            indices_.insert(indices_.end(), {base, base + i + 1, base + i});
        } else {
            indices_.insert(indices_.end(), {base, base + i, base + i + 1});
        }
    }
}

uint32_t MeshBuilder::vertex(const Vector3& position, const Vector3& normal, Color32 color)
{
    Vector3 n = math::normalizeSafe(normal);
    Vector3 a = glm::abs(n);
    positions_.push_back(position);
    normals_.push_back(n);
    colors_.push_back(color);
    if (a.y >= a.x && a.y >= a.z) {
        uv_.emplace_back(position.x, position.z);
    } else if (a.x >= a.z) {
        uv_.emplace_back(position.z, position.y);
    } else {
        uv_.emplace_back(position.x, position.y);
    }
    return static_cast<uint32_t>(positions_.size() - 1);
}

uint32_t MeshBuilder::vertex(const Vector3& position, const Vector3& normal, Color32 color, const Vector2& uv)
{
    uint32_t index = vertex(position, normal, color);
    // The call above already pushed a projected UV, so it is overwritten; a second push would
    // shift the UVs of later vertices.
    uv_.back() = uv;
    return index;
}

void MeshBuilder::triangle(uint32_t a, uint32_t b, uint32_t c)
{
    // Only the sign of the dot product counts, so neither vector needs unit length. The indices
    // must come from earlier vertex calls.
    Vector3 facing = math::cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
    Vector3 normal = normals_[a] + normals_[b] + normals_[c];
    if (math::dot(facing, normal) < 0.0f) {
        std::swap(b, c);
    }
    indices_.insert(indices_.end(), {a, b, c});
}

void MeshBuilder::face(std::span<const Vector3> ring, Color32 color, const Vector3& inside)
{
    if (ring.size() < 3) {
        return;
    }
    Vector3 normal(0.0f);
    Vector3 centre(0.0f);
    for (std::size_t i = 1; i + 1 < ring.size(); ++i) {
        normal += math::cross(ring[i] - ring[0], ring[i + 1] - ring[0]);
    }
    for (const Vector3& p : ring) {
        centre += p;
    }
    centre /= static_cast<float>(ring.size());
    // With `inside` at the origin and a ring at y = 1 whose normal points down, the dot product is
    // negative and the ring is flipped to face up.
    polygon(ring, color, math::dot(normal, centre - inside) < 0.0f);
}

void MeshBuilder::twoSided(std::initializer_list<Vector3> ring, Color32 color)
{
    std::span<const Vector3> r(ring.begin(), ring.size());
    // Each side gets its own vertices because the two normals are opposite.
    polygon(r, color, false);
    polygon(r, color, true);
}

void MeshBuilder::writeTo(Mesh& mesh) const
{
    mesh.clear();
    mesh.setVertices(positions_);
    mesh.setNormals(normals_);
    mesh.setUv(uv_);
    mesh.setColors(colors_);
    mesh.setTriangles(indices_);
}

float ShapeRandom::next()
{
    // PCG-style step and output: cheap, well mixed, identical everywhere.
    state_ = state_ * 747796405u + 2891336453u;
    // The top four bits pick a shift between 4 and 19.
    uint32_t word = ((state_ >> ((state_ >> 28u) + 4u)) ^ state_) * 277803737u;
    word = (word >> 22u) ^ word;
    // 24 bits fit a float exactly, so the largest result is 16777215 / 16777216, still below 1.
    return static_cast<float>(word >> 8) / 16777216.0f;
}

Color32 shadeVariant(const Color& base, ShapeRandom& random, float amount)
{
    // One factor for all three channels keeps the hue; an amount of 0.1 gives 0.9 to 1.1.
    float k = 1.0f + random.range(-amount, amount);
    return Color32(Color(base.r * k, base.g * k, base.b * k, base.a));
}

} // namespace engine
