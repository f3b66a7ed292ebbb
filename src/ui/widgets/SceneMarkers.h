#pragma once

#include "engine/core/Script.h"

namespace Quel::UI {

/// Marks a scene's level-selection content; no behaviour.
class LevelsControl : public engine::Script {
public:
    static void reflect(engine::Type<LevelsControl>& type);
};

/// Marks a scene made to be loaded beside others; no behaviour.
class SceneMuliti : public engine::Script {
public:
    static void reflect(engine::Type<SceneMuliti>& type);
};

} // namespace Quel::UI
