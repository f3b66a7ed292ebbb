#pragma once

#include "engine/render/TextAnchor.h"

namespace engine {

/// 0, 0.5 or 1: how far right (axis 0) or down (axis 1) an anchor places content.
inline float alignmentOnAxis(TextAnchor anchor, int axis)
{
    int v = static_cast<int>(anchor);
    return axis == 0 ? static_cast<float>(v % 3) * 0.5f : static_cast<float>(v / 3) * 0.5f;
}

} // namespace engine
