#pragma once

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/Math.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace engine {

class Camera;
class Texture;

/// One vertex of UI as the UI pass draws it: a world position (screen pixels for canvases drawn
/// over the screen), a texture coordinate and a colour.
struct UIDrawVertex {
    Vector3 position;
    Vector2 uv;
    Color32 color;
};

/// A run of triangles that one draw call takes: one texture, one clip, one object layer.
struct UIDrawBatch {
    Texture* texture = nullptr; ///< nullptr: white.
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    bool clipped = false;
    /// The clip rectangle's corners in world space, when clipped; the scissor is what they cover on
    /// the target.
    std::array<Vector3, 4> clip{};
    int layer = 0; ///< Drawn by a camera only when its culling mask has this layer.
};

/// One canvas's triangles, in draw order.
struct UIDrawCanvas {
    std::span<const UIDrawVertex> vertices;
    std::span<const uint32_t> indices;
    std::span<const UIDrawBatch> batches;
};

/// How the renderer learns what UI to draw. Each camera draws, after its own transparent things,
/// the canvases that the source gives for it; then, over the finished screen image (after the
/// post effects), the canvases given for no camera, in pixels from the bottom left.
class UIPass {
public:
    using Source = std::function<void(const Camera* camera, std::vector<UIDrawCanvas>& out)>;
    static void setSource(Source source);
    /// The canvases for a camera (nullptr: over the screen image), in draw order.
    static void canvasesFor(const Camera* camera, std::vector<UIDrawCanvas>& out);
};

} // namespace engine
