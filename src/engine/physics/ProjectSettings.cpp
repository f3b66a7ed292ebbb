// The project file's "physics" section (layer names and their collision matrix), and layer names in
// scene files.

#include "engine/core/SceneSection.h"
#include "engine/physics/Layers.h"
#include "engine/physics/internal/LayersFile.h"
#include "engine/scene/SceneReader.h"

namespace engine {
namespace {

[[maybe_unused]] const bool kRegistered = [] {
    registerProjectSection("physics", [](const nlohmann::json& section) { physics::loadLayers(section); });
    SceneReader::setLayerLookup([](std::string_view name) { return Layers::nameToLayer(name); });
    return true;
}();

} // namespace
} // namespace engine
