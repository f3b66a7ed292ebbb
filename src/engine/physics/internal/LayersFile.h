#pragma once

// The layers' part of the project file, kept out of the public header so that it does not carry the
// JSON library.

#include <nlohmann/json_fwd.hpp>

namespace engine::physics {

/// Replaces the layer names and matrix from the project file's "layers" and "collisionMatrix" (see
/// docs/architecture.md). A malformed part is logged and leaves that part as it was.
void loadLayers(const nlohmann::json& project);

} // namespace engine::physics
