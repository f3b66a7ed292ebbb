/*
 * Finds which rectangle a layout change has to be redone from, queues it once, and later rebuilds
 * the queued roots from the outermost inwards. A rebuild walks the tree four times: sizes are
 * gathered children first and rectangles placed parents first, for the horizontal axis and then
 * for the vertical. The queue and the `rebuilding` flag live in UISystem and are shared by all the
 * entry points.
 */
#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

#include <algorithm>

namespace engine {

namespace {

// A run that keeps queueing new roots is cut off here, and the rest waits for the next frame.
constexpr std::size_t kMaxRootsPerRun = 4096;

template <class I>
bool hasEnabled(const Object& o)
{
    for (std::size_t i = 0; i < o.componentCount(); ++i) {
        Component* c = o.component(i);
        if (dynamic_cast<I*>(c) && c->isActiveAndEnabled()) {
            return true;
        }
    }
    return false;
}

// Counts disabled components too: calculate() still goes down through an object whose group is
// switched off.
template <class I>
bool hasAny(const Object& o)
{
    for (std::size_t i = 0; i < o.componentCount(); ++i) {
        if (dynamic_cast<I*>(o.component(i))) {
            return true;
        }
    }
    return false;
}

// Visits the children before the object's own elements, because a group adds up sizes its children
// must already have worked out.
template <class F>
void calculate(RectTransform* rect, F&& action)
{
    if (!rect) {
        return;
    }
    Object& o = rect->object();
    bool elements = hasEnabled<ILayoutElement>(o);
    if (!elements && !hasAny<ILayoutGroup>(o)) {
        return; // nothing here feeds a layout; deeper controllers are roots of their own
    }
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        calculate(RectTransform::of(*o.child(i)), action);
    }
    if (!elements) {
        return;
    }
    for (std::size_t i = 0; i < o.componentCount(); ++i) {
        Component* c = o.component(i);
        if (auto* e = dynamic_cast<ILayoutElement*>(c); e && c->isActiveAndEnabled()) {
            guarded(c, [&] { action(*e); });
        }
    }
}

template <class F>
void control(RectTransform* rect, F&& action)
{
    if (!rect) {
        return;
    }
    Object& o = rect->object();
    if (!hasEnabled<ILayoutController>(o)) {
        return;
    }
    // Self controllers act in the first pass and all others in the second, so the rectangle has
    // its own size before a group divides it among the children. The children follow last, once
    // they have been placed.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < o.componentCount(); ++i) {
            Component* c = o.component(i);
            auto* controller = dynamic_cast<ILayoutController*>(c);
            if (!controller || !c->isActiveAndEnabled()) {
                continue;
            }
            bool self = dynamic_cast<ILayoutSelfController*>(c) != nullptr;
            if (self == (pass == 0)) {
                guarded(c, [&] { action(*controller); });
            }
        }
    }
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        control(RectTransform::of(*o.child(i)), action);
    }
}

// The order is fixed: heights may depend on final widths, as with wrapped text, so the vertical
// sizes are asked for only after every horizontal placement.
void rebuild(RectTransform& root)
{
    calculate(&root, [](ILayoutElement& e) { e.calculateLayoutInputHorizontal(); });
    control(&root, [](ILayoutController& c) { c.setLayoutHorizontal(); });
    calculate(&root, [](ILayoutElement& e) { e.calculateLayoutInputVertical(); });
    control(&root, [](ILayoutController& c) { c.setLayoutVertical(); });
}

// Climbs while the direct parent has an enabled group. For a text in a column inside a row, the
// row's rectangle is the root. A rectangle with neither a group above it nor an enabled controller
// of its own gives null, as there is nothing to place.
RectTransform* layoutRoot(RectTransform& rect)
{
    RectTransform* root = &rect;
    for (RectTransform* p = rect.parentRect(); p && hasEnabled<ILayoutGroup>(p->object());
         p = p->parentRect()) {
        root = p;
    }
    if (root == &rect && !hasEnabled<ILayoutController>(rect.object())) {
        return nullptr;
    }
    return root;
}

int depth(const RectTransform& rect)
{
    int n = 0;
    for (const Object* o = rect.object().parent(); o; o = o->parent()) {
        ++n;
    }
    return n;
}

} // namespace

void LayoutRebuilder::markLayoutForRebuild(RectTransform& rect)
{
    RectTransform* root = layoutRoot(rect);
    if (!root) {
        return;
    }
    UISystem& ui = UISystem::of();
    auto& queue = ui.layoutQueue;
    if (std::any_of(queue.begin(), queue.end(),
                    [root](const Ref<RectTransform>& r) { return r.get() == root; })) {
        return; // queued, or rebuilt in this run already
    }
    queue.emplace_back(root);
}

// Runs at once and leaves the queue alone, so a root already queued is rebuilt again later. The
// old flag is put back so that a call from inside a running rebuild does not end the outer one's
// state.
void LayoutRebuilder::forceRebuildLayoutImmediate(RectTransform& rect)
{
    if (RectTransform* root = layoutRoot(rect)) {
        UISystem& ui = UISystem::of();
        bool was = ui.rebuilding;
        ui.rebuilding = true;
        rebuild(*root);
        ui.rebuilding = was;
    }
}

bool LayoutRebuilder::isRebuilding()
{
    UISystem* ui = UISystem::find();
    return ui && ui->rebuilding;
}

void LayoutRebuilder::rebuildQueued()
{
    UISystem& ui = UISystem::of();
    auto& queue = ui.layoutQueue;
    if (queue.empty()) {
        return;
    }
    // Parents before children, so an inner root that a parent's run resizes is done after it.
    std::stable_sort(queue.begin(), queue.end(),
                     [](const Ref<RectTransform>& a, const Ref<RectTransform>& b) {
                         // References that no longer point to anything count as depth 0, and the
                         // loop below skips them.
                         int da = a ? depth(*a) : 0;
                         int db = b ? depth(*b) : 0;
                         return da < db;
                     });
    ui.rebuilding = true;
    std::size_t i = 0;
    // Goes by index and reads the size afresh each time, because a rebuild can append roots to
    // this queue. Those come after the sorted ones and are handled in the same run, up to the
    // limit.
    for (; i < queue.size() && i < kMaxRootsPerRun; ++i) {
        RectTransform* root = queue[i].get();
        if (root && root->object().activeInHierarchy()) {
            rebuild(*root);
        }
    }
    ui.rebuilding = false;
    // Only the handled front part is removed: of 5000 roots, 904 stay queued. Handled roots are
    // kept until here so that markLayoutForRebuild() finds them and does not queue them twice in
    // one run.
    if (i < queue.size()) {
        Log::warning("layout rebuild cut off  roots=" + std::to_string(queue.size()));
        queue.erase(queue.begin(), queue.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
        queue.clear();
    }
}

} // namespace engine
