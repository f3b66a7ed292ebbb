#pragma once

namespace engine {

class RectTransform;

/// The sizes a rectangle offers a layout: of every enabled `ILayoutElement` on its object, the one
/// with the highest priority that has an opinion (a value of 0 or more) wins; at equal priority the
/// largest value. Without any opinion minimum and flexible sizes are 0; the preferred size is never
/// below the minimum. Axis 0 is horizontal, 1 vertical.
namespace LayoutUtility {

float minSize(const RectTransform& rect, int axis);
float preferredSize(const RectTransform& rect, int axis);
float flexibleSize(const RectTransform& rect, int axis);

inline float minWidth(const RectTransform& rect)
{
    return minSize(rect, 0);
}
inline float preferredWidth(const RectTransform& rect)
{
    return preferredSize(rect, 0);
}
inline float flexibleWidth(const RectTransform& rect)
{
    return flexibleSize(rect, 0);
}
inline float minHeight(const RectTransform& rect)
{
    return minSize(rect, 1);
}
inline float preferredHeight(const RectTransform& rect)
{
    return preferredSize(rect, 1);
}
inline float flexibleHeight(const RectTransform& rect)
{
    return flexibleSize(rect, 1);
}

} // namespace LayoutUtility
} // namespace engine
