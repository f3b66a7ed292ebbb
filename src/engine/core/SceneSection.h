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

/// The same for the project file's top-level sections (the layer names, the collision matrix), read
/// when the project is loaded.
using ProjectSectionReader = std::function<void(const nlohmann::json& section)>;

void registerProjectSection(const std::string& name, ProjectSectionReader reader);
const ProjectSectionReader* projectSectionReader(const std::string& name);

} // namespace engine
