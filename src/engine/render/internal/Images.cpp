#include "engine/render/internal/Images.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>

namespace engine::images {
namespace {

// Top row first, as files have it.
std::vector<uint8_t> flipped(int width, int height, const std::vector<Color32>& pixels)
{
    std::vector<uint8_t> out(static_cast<std::size_t>(width) * height * 4);
    std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        std::memcpy(out.data() + static_cast<std::size_t>(height - 1 - y) * row,
                    pixels.data() + static_cast<std::size_t>(y) * width, row);
    }
    return out;
}

void append(void* context, void* data, int size)
{
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

} // namespace

bool decode(std::span<const uint8_t> bytes, int& width, int& height, std::vector<Color32>& pixels)
{
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
        return false;
    }
    int channels = 0;
    stbi_uc* data =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (!data) {
        return false;
    }
    pixels.resize(static_cast<std::size_t>(width) * height);
    std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        std::memcpy(pixels.data() + static_cast<std::size_t>(y) * width,
                    data + static_cast<std::size_t>(height - 1 - y) * row, row);
    }
    stbi_image_free(data);
    return true;
}

std::vector<uint8_t> encodePng(int width, int height, const std::vector<Color32>& pixels)
{
    std::vector<uint8_t> top = flipped(width, height, pixels);
    std::vector<uint8_t> out;
    stbi_write_png_to_func(append, &out, width, height, 4, top.data(), width * 4);
    return out;
}

std::vector<uint8_t> encodeJpg(int width, int height, const std::vector<Color32>& pixels, int quality)
{
    std::vector<uint8_t> top = flipped(width, height, pixels);
    std::vector<uint8_t> out;
    stbi_write_jpg_to_func(append, &out, width, height, 4, top.data(), std::clamp(quality, 1, 100));
    return out;
}

} // namespace engine::images
