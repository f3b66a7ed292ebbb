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

} // namespace engine
