#pragma once

// GLSL of the renderer's own passes: shadow depth, debug lines and the full-screen effects.

#include <string>

namespace engine::postshaders {

std::string shadowVertex();
std::string shadowFragment();
std::string lineVertex();
std::string lineFragment();
std::string fullScreenVertex();
std::string copyFragment();
std::string aoFragment();
std::string aoApplyFragment();
std::string dofFragment();
std::string bloomPrefilterFragment();
std::string blurFragment();
std::string bloomApplyFragment();
std::string uiVertex();
std::string uiFragment();

} // namespace engine::postshaders
