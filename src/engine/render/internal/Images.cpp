/*
 * Converts between PNG or JPG bytes and Color32 pixels, wholly in memory. Decoding passes a row of
 * checks, from signature to header to decoded size, and writes to the caller's outputs only after
 * the last of them. Encoding first turns the rows over, then lets stb hand the file out piece by
 * piece to a callback that gathers it.
 */
#include "engine/render/internal/Images.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace engine::images {
namespace {

// Top row first, as files have it.
std::vector<uint8_t> flipped(int width, int height, const std::vector<Color32>& pixels)
{
    // The pixels must hold at least width * height entries; the copy below does not check.
    std::vector<uint8_t> out(static_cast<std::size_t>(width) * height * 4);
    std::size_t row = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        // With a height of 3, row 0 lands in row 2 and row 1 stays in place.
        std::memcpy(out.data() + static_cast<std::size_t>(height - 1 - y) * row,
                    pixels.data() + static_cast<std::size_t>(y) * width, row);
    }
    return out;
}

// stb's write callback. It may be called several times for one picture, so each piece goes after
// the earlier ones.
void append(void* context, void* data, int size)
{
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

} // namespace

bool decode(std::span<const uint8_t> bytes, int& width, int& height, std::vector<Color32>& pixels)
{
    std::string reason;
    return decode(bytes, width, height, pixels, reason);
}

bool decode(std::span<const uint8_t> bytes, int& width, int& height, std::vector<Color32>& pixels,
            std::string& reason)
{
    // stb_image also reads other formats; the signature test keeps those from reaching it.
    static constexpr uint8_t kPng[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    static constexpr uint8_t kJpg[] = {0xFF, 0xD8, 0xFF};
    auto startsWith = [&](std::span<const uint8_t> mark) {
        return bytes.size() >= mark.size() && std::equal(mark.begin(), mark.end(), bytes.begin());
    };
    if (!startsWith(kPng) && !startsWith(kJpg)) {
        reason = "no PNG or JPG signature";
        return false;
    }
    // stb takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
        reason = "too large a file";
        return false;
    }
    int w = 0;
    int h = 0;
    int channels = 0;
    const int size = static_cast<int>(bytes.size());
    // The header alone first, so that a picture too large is refused before any pixel is made.
    if (!stbi_info_from_memory(bytes.data(), size, &w, &h, &channels)) {
        reason = stbi_failure_reason() ? stbi_failure_reason() : "a broken header";
        return false;
    }
    if (w < 1 || h < 1) {
        reason = "an empty picture";
        return false;
    }
    if (w > kMaxEdge || h > kMaxEdge) {
        reason = std::to_string(w) + "x" + std::to_string(h) + " is larger than " + std::to_string(kMaxEdge) +
                 "x" + std::to_string(kMaxEdge);
        return false;
    }
    // The final 4 asks for RGBA whatever the file holds; channels still receives the file's own
    // count.
    stbi_uc* data = stbi_load_from_memory(bytes.data(), size, &w, &h, &channels, 4);
    if (!data) {
        reason = stbi_failure_reason() ? stbi_failure_reason() : "broken pixel data";
        return false;
    }
    // The load has written w and h anew, so the limits are tested again before they size the copy.
    if (w < 1 || h < 1 || w > kMaxEdge || h > kMaxEdge) {
        stbi_image_free(data);
        reason = "the pixel data disagrees with the header";
        return false;
    }
    // The first write to the outputs: each failure above leaves them as they were.
    width = w;
    height = h;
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
    // The last argument is the length of a row in bytes, four for each pixel.
    stbi_write_png_to_func(append, &out, width, height, 4, top.data(), width * 4);
    return out;
}

std::vector<uint8_t> encodeJpg(int width, int height, const std::vector<Color32>& pixels, int quality)
{
    std::vector<uint8_t> top = flipped(width, height, pixels);
    std::vector<uint8_t> out;
    // JPG stores no alpha, so the fourth channel is lost. Quality is held to 1..100: 0 becomes 1
    // and 250 becomes 100.
    stbi_write_jpg_to_func(append, &out, width, height, 4, top.data(), std::clamp(quality, 1, 100));
    return out;
}

} // namespace engine::images
