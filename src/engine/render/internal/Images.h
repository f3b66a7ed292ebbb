#pragma once

// PNG and JPG through stb_image; pixels bottom row first, files top row first.

#include "engine/core/Color.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine::images {

bool decode(std::span<const uint8_t> bytes, int& width, int& height, std::vector<Color32>& pixels);
std::vector<uint8_t> encodePng(int width, int height, const std::vector<Color32>& pixels);
std::vector<uint8_t> encodeJpg(int width, int height, const std::vector<Color32>& pixels, int quality);

} // namespace engine::images
