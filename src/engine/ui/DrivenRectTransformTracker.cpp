/*
 * Keeps one entry per pair of driver and rectangle: add merges new flags into a matching entry,
 * and drivenOf joins the flags of all drivers of a rectangle.
 */
#include "engine/ui/DrivenRectTransformTracker.h"

#include "engine/ui/RectTransform.h"

namespace engine {

void DrivenRectTransformTracker::add(Component& driver, RectTransform& rect, DrivenProperties properties)
{
    for (Entry& e : entries_) {
        if (e.rect.get() == &rect && e.driver.get() == &driver) {
            // Flags pile up until clear: SizeDeltaX, then SizeDeltaY, leaves one entry with both.
            e.properties = e.properties | properties;
            return;
        }
    }
    entries_.push_back(Entry{Ref<Component>(&driver), Ref<RectTransform>(&rect), properties});
}

DrivenProperties DrivenRectTransformTracker::drivenOf(const RectTransform& rect) const
{
    DrivenProperties out = DrivenProperties::None;
    for (const Entry& e : entries_) {
        if (e.rect.get() == &rect) {
            out = out | e.properties;
        }
    }
    return out;
}

} // namespace engine
