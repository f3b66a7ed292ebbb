#pragma once

#include "engine/core/Geometry.h"

#include <algorithm>

namespace Quel {

/// Points kept inside rectangles, and rectangles grown around points.
class RectEx {
public:
    RectEx() = delete;

    /// x limited to at most xMax, then to at least xMin; y likewise.
    static engine::Vector2 clamp(const engine::Rect& rect, engine::Vector2 point)
    {
        point.x = std::max(std::min(point.x, rect.xMax()), rect.xMin());
        point.y = std::max(std::min(point.y, rect.yMax()), rect.yMin());
        return point;
    }
    /// Moves the edge that the point lies beyond out to it; the opposite edge stays.
    static engine::Rect encapsulate(engine::Rect rect, const engine::Vector2& point)
    {
        engine::Vector2 min = rect.min();
        engine::Vector2 max = rect.max();
        if (point.x > max.x) {
            max.x = point.x;
        }
        if (point.x < min.x) {
            min.x = point.x;
        }
        if (point.y > max.y) {
            max.y = point.y;
        }
        if (point.y < min.y) {
            min.y = point.y;
        }
        return engine::Rect::fromMinMax(min, max);
    }
};

} // namespace Quel
