#pragma once

#include "engine/core/Transform.h"

#include <vector>

namespace Quel {

/// Debug dumps of the shaders the renderers below some objects draw with, one log entry each.
class PrintAllShaderNames {
public:
    /// The distinct shader names, in order of first appearance: "Searched N shaders : " and a line a
    /// name.
    static void printShaderNames(const std::vector<engine::Transform*>& transforms);
    /// Every renderer's material's shader with the renderer's object name, duplicates kept.
    static void printAllShaderNames(const std::vector<engine::Transform*>& transforms);
};

} // namespace Quel
