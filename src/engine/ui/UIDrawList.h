#pragma once

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/UIPass.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Canvas;
class Graphic;
class Camera;
class Texture2D;
class Transform;
class UISystem;

/// What one sorting canvas draws (a root canvas, or a nested one that overrides the sorting).
struct UICanvasDraw {
    Ref<Canvas> canvas;
    int sortingOrder = 0;
    std::vector<UIDrawVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UIDrawBatch> batches;

    /// A graphic in draw order, with what its ancestors do to it.
    struct Drawable {
        Graphic* graphic = nullptr;
        const Transform* transform = nullptr; ///< The graphic's, to read its version cheaply.
        bool clipped = false;
        Rect clip;                            ///< Screen pixels.
        std::array<Vector3, 4> clipCorners{}; ///< The same clip in world space.
        float alpha = 1.0f;
        bool blocksRaycasts = true; ///< What the canvas groups above say.
        Vector2 quad[4];            ///< On the screen, for hits, when its box is placed.
    };
    std::vector<Drawable> drawables;
    /// The drawables' screen boxes for hits, apart so a raycast reads little memory; refreshed when
    /// a transform's version moves.
    struct HitBox {
        const Transform* transform = nullptr;
        uint32_t version = 0;
        bool placed = false;
        Rect bounds;
    };
    std::vector<HitBox> hitBoxes;
    bool overlay = true; ///< Its root is a screen overlay (no camera to ask).

    /// Where each drawn graphic's vertices went at the last build, so a graphic that only moved is
    /// placed again in place: its drawable, its vertices, its screen box, its batch key and depth.
    struct Placed {
        uint32_t drawable = 0;
        uint32_t firstVertex = 0;
        uint32_t vertexCount = 0;
        uint32_t indexCount = 0;
        Rect bounds;
        int key = 0;
        int depth = 0;
    };
    std::vector<Placed> placed;
    std::vector<int32_t> placedOf; ///< Per drawable: its entry in `placed`, -1 when it drew nothing.
    int keyCount = 0;
    std::vector<uint32_t> moved; ///< Working list of an update: the drawables whose transform moved.

    uint64_t structureEpoch = 0; ///< Of the last build.
    uint64_t meshEpoch = 0;
    uint64_t drawablesEpoch = 0;    ///< Of the drawables list.
    std::vector<uint32_t> versions; ///< Transform versions of the drawables at the last build.
};

/// A graphic under a screen point.
struct UIRaycastHit {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    int sortingOrder = 0;
    int canvasOrder = 0; ///< Draw order of its sorting canvas among those of equal sorting order.
    int depth = 0;       ///< Draw order within its canvas.
    Vector3 worldPosition;
};

/// Every canvas's batches, kept up to date once a frame in the render phase (and on demand), and
/// the graphic raycast over the same lists.
class UIDrawList {
public:
    /// The sorting canvases in draw order, their batches current.
    const std::vector<UICanvasDraw*>& update(UISystem& ui);
    /// Draw calls of the last update: the batches of every canvas.
    int drawCalls() const;

    /// Every raycast target under the screen point, topmost first.
    void raycast(UISystem& ui, Vector2 screen, std::vector<UIRaycastHit>& out);

    /// What the UI pass draws for a camera (nullptr: the screen canvases), the UI atlas standing
    /// in for batches without a texture of their own.
    void canvasesFor(UISystem& ui, const Camera* camera, Texture2D* atlas, std::vector<UIDrawCanvas>& out);

private:
    void collect(UISystem& ui);
    void collectCanvas(UICanvasDraw& draw, uint64_t epoch);
    void build(UICanvasDraw& draw);
    /// Places the moved graphics' vertices again where they are, when nothing else can change: no
    /// clip, the same mesh sizes, no batch depth changed. False when a full build is needed.
    bool replace(UICanvasDraw& draw);

    uint64_t canvasesEpoch_ = 0;
    std::vector<std::unique_ptr<UICanvasDraw>> draws_;
    std::vector<UICanvasDraw*> ordered_;
    std::vector<UIDrawBatch> resolved_; ///< Batches with the atlas filled in, for the UI pass.
    // A build's working lists, kept so that building again allocates nothing.
    struct Item {
        int key;
        Rect bounds;
        uint32_t firstIndex, indexCount;
        int depth;
    };
    struct Key {
        Texture* texture;
        bool clipped;
        std::array<Vector3, 4> clip;
        int layer;
        bool operator==(const Key&) const = default;
    };
    std::vector<Item> items_;
    std::vector<Key> keys_;
    std::vector<uint32_t> unsorted_;
    std::vector<std::size_t> order_;
    std::vector<Rect> movedBounds_;
};

} // namespace engine
