/*
 * Works out the size a layout should reckon with for a rectangle by questioning the layout
 * elements among its object's components. The three public queries differ only in the getter they
 * pass to one shared search, and nothing is cached, so each call walks the components again.
 */
#include "engine/ui/LayoutUtility.h"

#include "engine/core/Object.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <climits>

namespace engine {

namespace {

// Opinions with priorities and values (0, 50), (1, -1), (0, 80) give 80: the negative one is
// skipped before `best` rises, so it can't shut out lower priorities. `fallback` is returned when
// nobody answers.
template <class Getter>
float layoutProperty(const RectTransform& rect, float fallback, Getter get)
{
    float value = fallback;
    int best = INT_MIN;
    const Object& o = rect.object();
    for (std::size_t i = 0; i < o.componentCount(); ++i) {
        Component* c = o.component(i);
        auto* e = dynamic_cast<ILayoutElement*>(c);
        if (!e || !c->isActiveAndEnabled()) {
            continue;
        }
        int priority = e->layoutPriority();
        if (priority < best) {
            continue;
        }
        float v = get(*e);
        if (v < 0.0f) {
            continue;
        }
        // A higher priority replaces the value even with a smaller one; only a tie compares sizes.
        if (priority > best) {
            value = v;
            best = priority;
        } else if (v > value) {
            value = v;
        }
    }
    return value;
}

} // namespace

float LayoutUtility::minSize(const RectTransform& rect, int axis)
{
    return axis == 0 ? layoutProperty(rect, 0.0f, [](const ILayoutElement& e) { return e.minWidth(); })
                     : layoutProperty(rect, 0.0f, [](const ILayoutElement& e) { return e.minHeight(); });
}

float LayoutUtility::preferredSize(const RectTransform& rect, int axis)
{
    float preferred =
        axis == 0 ? layoutProperty(rect, 0.0f, [](const ILayoutElement& e) { return e.preferredWidth(); })
                  : layoutProperty(rect, 0.0f, [](const ILayoutElement& e) { return e.preferredHeight(); });
    // A minimum of 120 with a preferred width of 80 yields 120.
    return std::max(minSize(rect, axis), preferred);
}

float LayoutUtility::flexibleSize(const RectTransform& rect, int axis)
{
    return axis == 0 ? layoutProperty(rect, 0.0f, [](const ILayoutElement& e) { return e.flexibleWidth(); })
                     : layoutProperty(rect, 0.0f, [](const ILayoutElement& e) { return e.flexibleHeight(); });
}

} // namespace engine
