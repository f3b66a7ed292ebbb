#pragma once

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace engine {

struct UIVertex {
    Vector3 position; ///< In the graphic's own space (its rectangle's, relative to the pivot).
    Vector2 uv;
    Color color;
};

/// A graphic's triangles, in its own space.
struct UIMesh {
    std::vector<UIVertex> vertices;
    std::vector<uint32_t> indices; ///< Three a triangle; either winding, UI draws both faces.

    void clear()
    {
        vertices.clear();
        indices.clear();
    }
    /// A quad from its lower left and upper right corners and the matching texture corners.
    void addQuad(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, const Color& color)
    {
        auto base = static_cast<uint32_t>(vertices.size());
        vertices.push_back(UIVertex{Vector3(min.x, min.y, 0.0f), Vector2(uvMin.x, uvMin.y), color});
        vertices.push_back(UIVertex{Vector3(min.x, max.y, 0.0f), Vector2(uvMin.x, uvMax.y), color});
        vertices.push_back(UIVertex{Vector3(max.x, max.y, 0.0f), Vector2(uvMax.x, uvMax.y), color});
        vertices.push_back(UIVertex{Vector3(max.x, min.y, 0.0f), Vector2(uvMax.x, uvMin.y), color});
        indices.insert(indices.end(), {base, base + 1, base + 2, base + 2, base + 3, base});
    }
    void addTriangle(const UIVertex& a, const UIVertex& b, const UIVertex& c)
    {
        auto base = static_cast<uint32_t>(vertices.size());
        vertices.insert(vertices.end(), {a, b, c});
        indices.insert(indices.end(), {base, base + 1, base + 2});
    }
};

} // namespace engine
