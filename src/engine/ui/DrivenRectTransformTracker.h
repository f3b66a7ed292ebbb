#pragma once

#include "engine/core/Ref.h"

#include <cstdint>
#include <vector>

namespace engine {

class Component;
class RectTransform;

/// Which values of a rectangle a layout component sets, so that other code knows not to.
enum class DrivenProperties : uint32_t {
    None = 0,
    AnchoredPositionX = 1u << 0,
    AnchoredPositionY = 1u << 1,
    AnchorMinX = 1u << 2,
    AnchorMinY = 1u << 3,
    AnchorMaxX = 1u << 4,
    AnchorMaxY = 1u << 5,
    SizeDeltaX = 1u << 6,
    SizeDeltaY = 1u << 7,
    PivotX = 1u << 8,
    PivotY = 1u << 9,
    Anchors = AnchorMinX | AnchorMinY | AnchorMaxX | AnchorMaxY,
};

inline DrivenProperties operator|(DrivenProperties a, DrivenProperties b)
{
    return static_cast<DrivenProperties>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
inline bool hasAny(DrivenProperties set, DrivenProperties wanted)
{
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(wanted)) != 0;
}

/// A layout component's record of the rectangles and values it drives. Bookkeeping only: nothing
/// stops a write to a driven value.
class DrivenRectTransformTracker {
public:
    struct Entry {
        Ref<Component> driver;
        Ref<RectTransform> rect;
        DrivenProperties properties = DrivenProperties::None;
    };

    void add(Component& driver, RectTransform& rect, DrivenProperties properties);
    void clear() { entries_.clear(); }
    const std::vector<Entry>& entries() const { return entries_; }
    /// What this tracker drives of `rect`.
    DrivenProperties drivenOf(const RectTransform& rect) const;

private:
    std::vector<Entry> entries_;
};

} // namespace engine
