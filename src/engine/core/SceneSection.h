#pragma once

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <string>

namespace engine {

class Scene;

/// Per-scene data that a module keeps beside the objects (the render settings, say) reads its own
/// section of a scene file. A module registers its reader once; the scene loader calls it for every
/// scene file that has the section, after the objects exist and before they are activated.
using SceneSectionReader = std::function<void(Scene& scene, const nlohmann::json& section)>;

void registerSceneSection(const std::string& name, SceneSectionReader reader);
/// The reader of that section, or nullptr.
const SceneSectionReader* sceneSectionReader(const std::string& name);

} // namespace engine
