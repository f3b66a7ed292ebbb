#pragma once

namespace engine {

/// Where text sits against its anchor point or in its rectangle: rows upper, middle, lower;
/// columns left, centre, right. value % 3 is the column, value / 3 the row.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

/// 0, 0.5 or 1: how far right (axis 0) or down (axis 1) an anchor places content.
inline float alignmentOnAxis(TextAnchor anchor, int axis)
{
    int v = static_cast<int>(anchor);
    return axis == 0 ? static_cast<float>(v % 3) * 0.5f : static_cast<float>(v / 3) * 0.5f;
}

} // namespace engine
