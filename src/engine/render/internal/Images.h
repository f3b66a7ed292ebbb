#pragma once

// PNG and JPG through stb_image; pixels bottom row first, files top row first.

#include "engine/core/Color.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine::images {

/// The largest picture edge taken, in pixels: the largest texture the phones' GPUs all hold.
constexpr int kMaxEdge = 4096;

/// A PNG or JPG (told by its signature, nothing else) of 1 to kMaxEdge pixels a side; false and
/// `reason` set otherwise, and the outputs untouched.
bool decode(std::span<const uint8_t> bytes, int& width, int& height, std::vector<Color32>& pixels,
            std::string& reason);
bool decode(std::span<const uint8_t> bytes, int& width, int& height, std::vector<Color32>& pixels);
std::vector<uint8_t> encodePng(int width, int height, const std::vector<Color32>& pixels);
std::vector<uint8_t> encodeJpg(int width, int height, const std::vector<Color32>& pixels, int quality);

} // namespace engine::images
