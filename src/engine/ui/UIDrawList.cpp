/*
 * Turns the active graphics under each sorting canvas into vertices, indices and batches, and
 * finds the graphics under a screen point from the same lists. Control starts in `collect`, which
 * refreshes the canvases when the structure epoch changes; `collectCanvas` then walks one tree
 * into drawables and hit boxes. For drawing, `update` either has `build` make all the geometry
 * again or lets `replace` rewrite moved vertices where they lie. A raycast stops at the lists and
 * makes no geometry. `drawables`, `hitBoxes`, `versions` and `placedOf` are matched by index, so a
 * change to the order of one must reach the others.
 */
#include "engine/ui/UIDrawList.h"

#include "engine/core/Object.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <tuple>

namespace engine {

namespace {

// The box starts inside out, at plus and minus infinity, so the first corner sets both ends. All
// four corners are projected because under rotation or perspective any of them can be the
// outermost.
Rect screenBounds(const CanvasView& view, const std::array<Vector3, 4>& corners)
{
    Vector2 min(math::kInfinity), max(-math::kInfinity);
    for (const Vector3& c : corners) {
        Vector2 s(view.worldToScreen(c));
        min = glm::min(min, s);
        max = glm::max(max, s);
    }
    return Rect::fromMinMax(min, max);
}

// Rectangles that do not meet give an empty one, not a negative size: for x ranges 0..10 and
// 20..30, min is 20 and max is raised from 10 to 20, so the width is 0 and `contains` accepts no
// point.
Rect intersect(const Rect& a, const Rect& b)
{
    Vector2 min = glm::max(a.min(), b.min());
    Vector2 max = glm::max(glm::min(a.max(), b.max()), min);
    return Rect::fromMinMax(min, max);
}

bool overlaps(const Rect& a, const Rect& b)
{
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

// The sign tells on which side of the line from a to b the point lies: a = (0,0), b = (1,0), p =
// (0,1) gives 1, and p = (0,-1) gives -1. On the line it is 0.
float cross(Vector2 a, Vector2 b, Vector2 p)
{
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// A point is outside a convex quad when it is left of one edge and right of another. Testing for
// mixed signs rather than one fixed sign makes either winding work, so a mirrored graphic is still
// hit, and a point on an edge counts as inside.
bool insideQuad(const Vector2 (&q)[4], Vector2 p)
{
    bool negative = false, positive = false;
    for (int i = 0; i < 4; ++i) {
        float c = cross(q[i], q[(i + 1) % 4], p);
        negative = negative || c < 0.0f;
        positive = positive || c > 0.0f;
    }
    return !(negative && positive);
}

// A clip so far: a screen rectangle, and the plane of the innermost mask to put it back in the world.
struct Clip {
    bool on = false;
    Rect screen;
    Plane plane;

    // The screen rectangle shrinks with each mask, but the plane is simply replaced by the latest
    // one. Masks must therefore be added from the outermost inwards. A rotated mask clips by its
    // screen bounding box, not by its own outline.
    void add(const CanvasView& view, const RectTransform& mask)
    {
        Rect r = screenBounds(view, mask.worldCorners());
        screen = on ? intersect(screen, r) : r;
        plane = Plane(mask.transform().forward(), mask.transform().position());
        on = true;
    }

    // Sends a ray through each corner of the screen rectangle to the mask's plane. Where the ray
    // does not meet the plane, the corner keeps its screen coordinates with z 0.
    std::array<Vector3, 4> worldCorners(const CanvasView& view) const
    {
        const Vector2 corners[] = {screen.min(), Vector2(screen.xMin(), screen.yMax()), screen.max(),
                                   Vector2(screen.xMax(), screen.yMin())};
        std::array<Vector3, 4> out{};
        for (int i = 0; i < 4; ++i) {
            Ray ray = view.screenRay(corners[i]);
            std::optional<float> t = plane.raycast(ray);
            out[static_cast<std::size_t>(i)] = t ? ray.getPoint(*t) : Vector3(corners[i], 0.0f);
        }
        return out;
    }
};

// Depth-first walk that lists a parent's graphics before its children's and siblings in child
// order, which is the order things are painted in.
struct Walk {
    UICanvasDraw& draw;
    CanvasView view;

    // `clip`, `alpha` and `blocks` are passed by value, so what an object adds reaches its own
    // graphics and its descendants but not its siblings.
    void visit(Object& o, bool root, Clip clip, float alpha, bool blocks)
    {
        if (!o.activeInHierarchy()) {
            return;
        }
        if (!root) {
            // The root is exempt from this test: a nested canvas with its own sorting is the root
            // of its own walk and would otherwise return here with nothing listed.
            if (auto* c = o.getComponent<Canvas>(); c && c->enabled() && c->overrideSorting()) {
                return; // draws with its own sorting
            }
        }
        // Groups and masks are read in a loop of their own, before any graphic is listed, so they
        // act on graphics of the same object whatever the order of its components.
        for (std::size_t i = 0; i < o.componentCount(); ++i) {
            Component* comp = o.component(i);
            if (!comp->enabled()) {
                continue;
            }
            if (auto* g = dynamic_cast<CanvasGroup*>(comp)) {
                // Nested groups multiply: 0.5 inside 0.5 gives 0.25. A group that ignores its
                // parents starts afresh with its own 0.5, and likewise for blocking raycasts.
                alpha = g->ignoreParentGroups() ? g->alpha() : alpha * g->alpha();
                blocks = g->ignoreParentGroups() ? g->blocksRaycasts() : blocks && g->blocksRaycasts();
            } else if (dynamic_cast<RectMask*>(comp)) {
                if (RectTransform* rt = RectTransform::of(o)) {
                    clip.add(view, *rt);
                }
            }
        }
        for (std::size_t i = 0; i < o.componentCount(); ++i) {
            auto* g = dynamic_cast<Graphic*>(o.component(i));
            if (g && g->enabled()) {
                UICanvasDraw::Drawable d;
                d.graphic = g;
                d.transform = &o.transform();
                d.clipped = clip.on;
                d.clip = clip.screen;
                if (clip.on) {
                    d.clipCorners = clip.worldCorners(view);
                }
                d.alpha = alpha;
                d.blocksRaycasts = blocks;
                draw.drawables.push_back(d);
                // Pushed together with the drawable because `raycast` pairs the two by index.
                // `placed` is false, so the box is worked out at the first raycast that needs it.
                draw.hitBoxes.push_back(UICanvasDraw::HitBox{d.transform, 0, false, Rect{}});
            }
        }
        for (std::size_t i = 0; i < o.childCount(); ++i) {
            visit(*o.child(i), false, clip, alpha, blocks);
        }
    }
};

// The mode is asked of the root canvas, so a nested canvas follows its root whatever its own mode
// says.
bool canvas_isOverlay(const Canvas& c)
{
    return c.rootCanvas()->renderMode() == Canvas::RenderMode::ScreenSpaceOverlay;
}

// Lower edges belong to the rectangle and upper edges do not, so a point on the border of two
// adjoining boxes falls in just one of them.
bool contains(const Rect& r, Vector2 p)
{
    return p.x >= r.x && p.y >= r.y && p.x < r.x + r.width && p.y < r.y + r.height;
}

} // namespace

void UIDrawList::collect(UISystem& ui)
{
    if (canvasesEpoch_ == ui.structureEpoch()) {
        return;
    }
    canvasesEpoch_ = ui.structureEpoch();
    std::vector<std::unique_ptr<UICanvasDraw>> kept;
    for (Canvas* c : ui.canvases) {
        // A canvas that sorts under another one gets no entry of its own; its graphics are listed
        // by the walk of the canvas it sorts with.
        if (!c->isActiveAndEnabled() || c->sortingCanvas() != c) {
            continue;
        }
        // An entry is reused for a canvas that was there before, which keeps its buffers. Entries
        // already moved into `kept` leave null pointers behind, hence the test of `d` before it is
        // read.
        auto it = std::find_if(draws_.begin(), draws_.end(),
                               [c](const auto& d) { return d && d->canvas.get() == c; });
        if (it != draws_.end()) {
            kept.push_back(std::move(*it));
        } else {
            kept.push_back(std::make_unique<UICanvasDraw>());
            kept.back()->canvas = c;
        }
    }
    // This destroys the entries of canvases that are gone. `ordered_` holds raw pointers to them,
    // so it has to be refilled before anything reads it.
    draws_ = std::move(kept);
    ordered_.clear();
    for (auto& d : draws_) {
        d->sortingOrder = d->canvas->sortingOrder();
        d->structureEpoch = 0; // walk again
        ordered_.push_back(d.get());
    }
    // Stable, so that canvases of equal sorting order stay in the order of `ui.canvases`; that
    // order also decides between them in a raycast.
    std::stable_sort(ordered_.begin(), ordered_.end(), [](const UICanvasDraw* a, const UICanvasDraw* b) {
        return a->sortingOrder < b->sortingOrder;
    });
}

void UIDrawList::collectCanvas(UICanvasDraw& draw, uint64_t epoch)
{
    draw.drawablesEpoch = epoch;
    draw.hitBoxes.clear();
    draw.overlay = canvas_isOverlay(*draw.canvas);
    Canvas& canvas = *draw.canvas;
    CanvasView view = canvas.view();
    draw.drawables.clear();
    // Masks and groups above a nested canvas still apply to it.
    Clip clip;
    float alpha = 1.0f;
    bool blocks = true;
    if (Object* parent = canvas.object().parent()) {
        CanvasGroup::Effect above = CanvasGroup::effectOn(*parent);
        alpha = above.alpha;
        blocks = above.blocksRaycasts;
        // Climbing the parents finds the innermost mask first, so the list is added in reverse
        // below to leave that mask's plane in the clip.
        std::vector<RectTransform*> masks;
        for (Object* o = parent; o; o = o->parent()) {
            if (auto* m = o->getComponent<RectMask>(); m && m->enabled() && RectTransform::of(*o)) {
                masks.push_back(RectTransform::of(*o));
            }
        }
        for (auto it = masks.rbegin(); it != masks.rend(); ++it) {
            clip.add(view, **it);
        }
    }
    Walk{draw, view}.visit(canvas.object(), true, clip, alpha, blocks);
}

void UIDrawList::build(UICanvasDraw& draw)
{
    Canvas& canvas = *draw.canvas;
    // The lists are made again even when only a mesh or a transform changed, because each drawable
    // stores its clip and alpha from the moment of the walk.
    collectCanvas(draw, UISystem::of().structureEpoch());
    draw.vertices.clear();
    draw.indices.clear();
    draw.batches.clear();
    draw.versions.clear();
    CanvasView view = canvas.view();
    float ppu = canvas.pixelsPerUnit();

    std::vector<Item>& items = items_;
    std::vector<uint32_t>& unsorted = unsorted_;
    std::vector<Key>& keys = keys_;
    items.clear();
    unsorted.clear();
    keys.clear();
    draw.placed.clear();
    draw.placedOf.assign(draw.drawables.size(), -1);
    for (std::size_t di = 0; di < draw.drawables.size(); ++di) {
        UICanvasDraw::Drawable& d = draw.drawables[di];
        Graphic& g = *d.graphic;
        // Recorded before the empty mesh is skipped, so that `versions` has one entry for each
        // drawable and a graphic that draws nothing is still watched for movement.
        draw.versions.push_back(g.transform().version());
        const UIMesh& mesh = g.mesh(ppu);
        if (mesh.indices.empty()) {
            continue;
        }
        // Graphics share a batch only if all of this is equal. Unclipped ones get zeroed corners
        // so that leftover clip data cannot make their keys differ.
        Key key{g.mainTexture(), d.clipped, d.clipped ? d.clipCorners : std::array<Vector3, 4>{},
                g.object().layer()};
        // A key's number is its position in order of first use. Items, `placed` and the sort below
        // carry that number instead of the key.
        auto k = std::find(keys.begin(), keys.end(), key);
        if (k == keys.end()) {
            keys.push_back(key);
            k = keys.end() - 1;
        }
        const Matrix4x4& m = g.transform().localToWorldMatrix();
        Color tint = g.tint();
        tint.a *= d.alpha;
        auto base = static_cast<uint32_t>(draw.vertices.size());
        Vector2 min(math::kInfinity), max(-math::kInfinity);
        for (const UIVertex& v : mesh.vertices) {
            Vector3 world(m * Vector4(v.position, 1.0f));
            Vector2 s(view.worldToScreen(world));
            min = glm::min(min, s);
            max = glm::max(max, s);
            draw.vertices.push_back(UIDrawVertex{world, v.uv, Color32(v.color * tint)});
        }
        Item item{static_cast<int>(k - keys.begin()), Rect::fromMinMax(min, max),
                  static_cast<uint32_t>(unsorted.size()), static_cast<uint32_t>(mesh.indices.size()), 0};
        // Mesh indices count from the mesh's own first vertex, so they are shifted into the shared
        // array: with 8 vertices already there, index 2 becomes 10.
        for (uint32_t index : mesh.indices) {
            unsorted.push_back(base + index);
        }
        // Drawn after everything it overlaps; a different batch key costs a step deeper, so that
        // graphics of one key that nothing of another key separates share a batch. While there is
        // one key only, every depth is 0.
        if (keys.size() > 1) {
            // Say A has key 0, B has key 1 and covers A, and C has key 0. B gets depth 1. If C
            // touches neither, it stays at depth 0 and joins A's batch; if it covers B, it gets
            // depth 2 and is drawn after it.
            for (const Item& earlier : items) {
                if (overlaps(earlier.bounds, item.bounds)) {
                    item.depth = std::max(item.depth, earlier.depth + (earlier.key == item.key ? 0 : 1));
                }
            }
        }
        items.push_back(item);
        // `replace` finds the graphic's vertices through this entry. Drawables skipped for an
        // empty mesh keep the -1 set above.
        draw.placedOf[di] = static_cast<int32_t>(draw.placed.size());
        draw.placed.push_back(UICanvasDraw::Placed{static_cast<uint32_t>(di), base,
                                                   static_cast<uint32_t>(mesh.vertices.size()),
                                                   static_cast<uint32_t>(mesh.indices.size()), item.bounds,
                                                   item.key, item.depth});
    }
    draw.keyCount = static_cast<int>(keys.size());
    std::vector<std::size_t>& order = order_;
    order.resize(items.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    // The index last keeps hierarchy order within a depth and key, without a stable sort's buffer.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        // Depth comes first because it carries the painting order; sorting by key within a depth
        // then brings equal keys together.
        return std::tie(items[a].depth, items[a].key, a) < std::tie(items[b].depth, items[b].key, b);
    });
    int lastKey = -1;
    for (std::size_t n : order) {
        const Item& item = items[n];
        const Key& key = keys[static_cast<std::size_t>(item.key)];
        // Only the key is compared, not the depth, so a run can continue into the next depth: keys
        // 0, 1 at depth 0 followed by key 1 at depth 1 make two batches, not three.
        if (item.key != lastKey) {
            UIDrawBatch b;
            b.texture = key.texture;
            b.clipped = key.clipped;
            b.clip = key.clip;
            b.layer = key.layer;
            b.firstIndex = static_cast<uint32_t>(draw.indices.size());
            draw.batches.push_back(b);
            lastKey = item.key;
        }
        // Only the indices are put in batch order; vertices stay in hierarchy order. That lets
        // `replace` overwrite a graphic's vertices without touching indices or batches.
        draw.indices.insert(draw.indices.end(), unsorted.begin() + item.firstIndex,
                            unsorted.begin() + item.firstIndex + item.indexCount);
        draw.batches.back().indexCount += item.indexCount;
    }
}

bool UIDrawList::replace(UICanvasDraw& draw)
{
    Canvas& canvas = *draw.canvas;
    CanvasView view = canvas.view();
    float ppu = canvas.pixelsPerUnit();
    // First pass: nothing is written until every moved graphic is known to fit where it was.
    for (uint32_t di : draw.moved) {
        const UICanvasDraw::Drawable& d = draw.drawables[di];
        if (d.clipped) {
            return false; // a mask above may have moved with it: the clip is worked out again
        }
        const UIMesh& mesh = d.graphic->mesh(ppu);
        int32_t p = draw.placedOf[di];
        // A graphic that drew nothing must still have an empty mesh, and one that drew must have
        // the same counts, or its vertices would run into the next graphic's range.
        if (p < 0 ? !mesh.indices.empty()
                  : (mesh.vertices.size() != draw.placed[static_cast<std::size_t>(p)].vertexCount ||
                     mesh.indices.size() != draw.placed[static_cast<std::size_t>(p)].indexCount)) {
            return false;
        }
    }
    std::vector<Rect>& oldBounds = movedBounds_;
    oldBounds.clear();
    for (uint32_t di : draw.moved) {
        int32_t p = draw.placedOf[di];
        if (p < 0) {
            continue;
        }
        UICanvasDraw::Placed& placed = draw.placed[static_cast<std::size_t>(p)];
        const UICanvasDraw::Drawable& d = draw.drawables[di];
        Graphic& g = *d.graphic;
        const UIMesh& mesh = g.mesh(ppu);
        const Matrix4x4& m = g.transform().localToWorldMatrix();
        Color tint = g.tint();
        tint.a *= d.alpha;
        Vector2 min(math::kInfinity), max(-math::kInfinity);
        UIDrawVertex* out = draw.vertices.data() + placed.firstVertex;
        for (const UIVertex& v : mesh.vertices) {
            Vector3 world(m * Vector4(v.position, 1.0f));
            Vector2 s(view.worldToScreen(world));
            min = glm::min(min, s);
            max = glm::max(max, s);
            *out++ = UIDrawVertex{world, v.uv, Color32(v.color * tint)};
        }
        // Added only for moved graphics that have a `placed` entry, in the order of `moved`. The
        // counter `n` further down relies on exactly that.
        oldBounds.push_back(placed.bounds);
        placed.bounds = Rect::fromMinMax(min, max);
    }
    if (draw.keyCount <= 1) {
        return true; // every depth is 0: the order cannot change
    }
    // A depth can change only for a moved graphic or one drawn later that overlapped, or now
    // overlaps, a moved one; if none changes, the batches stand as they are.
    std::size_t first = draw.placed.size();
    // Depth depends only on graphics drawn earlier, so everything before the first moved one keeps
    // its depth and need not be looked at.
    for (uint32_t di : draw.moved) {
        if (draw.placedOf[di] >= 0) {
            first = std::min(first, static_cast<std::size_t>(draw.placedOf[di]));
        }
    }
    for (std::size_t i = first; i < draw.placed.size(); ++i) {
        UICanvasDraw::Placed& item = draw.placed[i];
        bool affected = std::find(draw.moved.begin(), draw.moved.end(), item.drawable) != draw.moved.end();
        for (std::size_t k = 0; !affected && k < draw.moved.size(); ++k) {
            // The new bounds are tested here and the old ones in the next loop: moving onto a
            // later graphic can raise its depth, and moving away can lower it.
            int32_t p = draw.placedOf[draw.moved[k]];
            affected = p >= 0 && static_cast<std::size_t>(p) < i &&
                       (overlaps(draw.placed[static_cast<std::size_t>(p)].bounds, item.bounds));
        }
        for (std::size_t k = 0, n = 0; !affected && k < draw.moved.size(); ++k) {
            int32_t p = draw.placedOf[draw.moved[k]];
            if (p >= 0) {
                affected = static_cast<std::size_t>(p) < i && overlaps(oldBounds[n], item.bounds);
                ++n;
            }
        }
        if (!affected) {
            continue;
        }
        // The same rule as in `build`. The earlier depths can be relied on because the first one
        // found to differ ends the function.
        int depth = 0;
        for (std::size_t e = 0; e < i; ++e) {
            const UICanvasDraw::Placed& earlier = draw.placed[e];
            if (overlaps(earlier.bounds, item.bounds)) {
                depth = std::max(depth, earlier.depth + (earlier.key == item.key ? 0 : 1));
            }
        }
        // The vertices have already been overwritten at this point, so a false result obliges the
        // caller to run `build`, which starts from empty arrays.
        if (depth != item.depth) {
            return false;
        }
    }
    return true;
}

const std::vector<UICanvasDraw*>& UIDrawList::update(UISystem& ui)
{
    collect(ui);
    // A glyph that fills the atlas clears it; then every text is made again, at most once more.
    for (int pass = 0; pass < 2; ++pass) {
        uint32_t generation = UIAtlas::shared().generation();
        for (UICanvasDraw* draw : ordered_) {
            // A second pass treats every canvas as stale, since geometry made before the atlas was
            // cleared refers to places in it that no longer hold. Versions are compared only when
            // not stale: after `collectCanvas` ran for a raycast, `versions` may not match the new
            // drawables.
            bool stale =
                draw->structureEpoch != ui.structureEpoch() || draw->meshEpoch != ui.meshEpoch() || pass > 0;
            draw->moved.clear();
            for (std::size_t i = 0; !stale && i < draw->drawables.size(); ++i) {
                if (draw->versions[i] != draw->drawables[i].transform->version()) {
                    draw->moved.push_back(static_cast<uint32_t>(i));
                }
            }
            if (!stale && !draw->moved.empty()) {
                // Only transforms moved: place those graphics again in place when that is enough.
                if (replace(*draw)) {
                    // Without this the same graphics would count as moved at the next update.
                    // After a full build it is not needed, as `build` records the versions itself.
                    for (uint32_t i : draw->moved) {
                        draw->versions[i] = draw->drawables[i].transform->version();
                    }
                } else {
                    stale = true;
                }
            }
            if (stale) {
                build(*draw);
                draw->structureEpoch = ui.structureEpoch();
                draw->meshEpoch = ui.meshEpoch();
            }
        }
        if (generation == UIAtlas::shared().generation()) {
            break;
        }
    }
    return ordered_;
}

int UIDrawList::drawCalls() const
{
    int n = 0;
    for (const UICanvasDraw* d : ordered_) {
        n += static_cast<int>(d->batches.size());
    }
    return n;
}

void UIDrawList::canvasesFor(UISystem& ui, const Camera* camera, Texture2D* atlas,
                             std::vector<UIDrawCanvas>& out)
{
    update(ui);
    std::size_t total = 0;
    for (const UICanvasDraw* d : ordered_) {
        total += d->batches.size();
    }
    // Sized once for all canvases before any span is taken, because growing it later would move
    // the storage under spans already handed out. Those spans last until the next call, which
    // reuses the array.
    resolved_.resize(total);
    std::size_t at = 0;
    for (UICanvasDraw* d : ordered_) {
        bool overlay = d->canvas->rootCanvas()->renderMode() == Canvas::RenderMode::ScreenSpaceOverlay;
        // The camera is only tested for null: null selects the overlay canvases, anything else all
        // the others. A skipped canvas still advances `at` past its slots. `out` is added to, not
        // cleared.
        if (overlay != (camera == nullptr) || d->batches.empty()) {
            at += d->batches.size();
            continue;
        }
        std::size_t first = at;
        for (const UIDrawBatch& b : d->batches) {
            resolved_[at] = b;
            if (!resolved_[at].texture) {
                resolved_[at].texture = atlas;
            }
            ++at;
        }
        out.push_back(
            UIDrawCanvas{d->vertices, d->indices,
                         std::span<const UIDrawBatch>(resolved_.data() + first, d->batches.size())});
    }
}

void UIDrawList::raycast(UISystem& ui, Vector2 screen, std::vector<UIRaycastHit>& out)
{
    out.clear();
    // Only the lists need to be current here: each graphic's place on the screen is refreshed
    // below when its transform has moved.
    collect(ui);
    for (UICanvasDraw* draw : ordered_) {
        // Only canvases whose lists are out of date are walked. `structureEpoch` is left alone, so
        // the next `update` still builds their geometry.
        if (draw->drawablesEpoch != ui.structureEpoch()) {
            collectCanvas(*draw, ui.structureEpoch());
        }
    }
    for (std::size_t ci = 0; ci < ordered_.size(); ++ci) {
        UICanvasDraw& draw = *ordered_[ci];
        Canvas& canvas = *draw.canvas;
        CanvasView view = draw.overlay ? CanvasView{} : canvas.view();
        for (std::size_t i = 0; i < draw.hitBoxes.size(); ++i) {
            UICanvasDraw::HitBox& box = draw.hitBoxes[i];
            uint32_t version = box.transform->version();
            // The quick way out reads only the box. It holds only while the version matches; a box
            // that is unplaced or out of date goes on to be refreshed.
            if (box.placed && box.version == version && !contains(box.bounds, screen)) {
                continue;
            }
            UICanvasDraw::Drawable& d = draw.drawables[i];
            Graphic& g = *d.graphic;
            if (!g.raycastTarget || !d.blocksRaycasts || (view.camera && !view.sees(g.object().layer()))) {
                continue;
            }
            // Placed as late as possible, after the tests that rule a graphic out. The box and the
            // quad are written together, so one version covers both.
            if (!box.placed || box.version != version) {
                auto corners = g.rectTransform().worldCorners();
                for (int k = 0; k < 4; ++k) {
                    d.quad[k] = Vector2(view.worldToScreen(corners[static_cast<std::size_t>(k)]));
                }
                box.bounds = screenBounds(view, corners);
                box.version = version;
                box.placed = true;
            }
            // The box is the cheap test and the quad the exact one: a square turned by 45 degrees
            // fills half of its box, so a point near the box's corner passes the first and fails
            // the last.
            if (!contains(box.bounds, screen) || (d.clipped && !contains(d.clip, screen)) ||
                !insideQuad(d.quad, screen)) {
                continue;
            }
            UIRaycastHit hit;
            hit.graphic = &g;
            hit.canvas = &canvas;
            hit.sortingOrder = draw.sortingOrder;
            hit.canvasOrder = static_cast<int>(ci);
            hit.depth = static_cast<int>(i);
            Ray ray = view.screenRay(screen);
            Plane plane(g.transform().forward(), g.transform().position());
            auto t = plane.raycast(ray);
            // When the ray does not meet the graphic's plane, for instance seen edge-on, the
            // graphic's own position stands in.
            hit.worldPosition = t ? ray.getPoint(*t) : g.transform().position();
            out.push_back(hit);
        }
    }
    // Canvas order and depth tell every hit apart, so a plain sort is deterministic.
    std::sort(out.begin(), out.end(), [](const UIRaycastHit& a, const UIRaycastHit& b) {
        // The sides are swapped to sort downwards: what is drawn last lies on top and comes first,
        // so of depths 3 and 7 in one canvas, 7 leads.
        return std::tie(b.sortingOrder, b.canvasOrder, b.depth) <
               std::tie(a.sortingOrder, a.canvasOrder, a.depth);
    });
}

} // namespace engine
