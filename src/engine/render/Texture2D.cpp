/*
 * Keeps an image's pixels in memory and copies them to a GL texture late. Writers of pixels_ work
 * on the CPU copy; dirty_ marks it as newer than the GPU's, and bindable() uploads when it is set.
 * reinitialize(), loadRawTextureData(), loadImage() and readPixels() set dirty_ themselves, while
 * setPixel32(), setPixels32() and setPixels() leave that to apply(), so many small edits can share
 * one upload.
 */
#include "engine/render/Texture2D.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/Buffers.h"
#include "engine/render/internal/Images.h"

#include <algorithm>
#include <cstring>

namespace engine {

Texture2D::Texture2D(int width, int height)
{
    reinitialize(width, height);
}

Texture2D::~Texture2D()
{
    gpu::deleteTexture(gl_);
}

void Texture2D::reinitialize(int width, int height)
{
    // At least 1 x 1, as getPixel32() clamps to width_ - 1 and bindable() takes an uploaded width
    // of 0 to mean nothing uploaded.
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    pixels_.assign(static_cast<std::size_t>(width_) * height_, Color32(0, 0, 0, 0));
    dirty_ = true;
}

Color32 Texture2D::getPixel32(int x, int y) const
{
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    // Rows count from the bottom: with width 4, (1, 2) is index 9. The cast comes first so that
    // the product isn't computed in int.
    return pixels_[static_cast<std::size_t>(y) * width_ + x];
}

void Texture2D::setPixel32(int x, int y, Color32 c)
{
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    pixels_[static_cast<std::size_t>(y) * width_ + x] = c;
}

void Texture2D::setPixels32(std::span<const Color32> pixels)
{
    if (pixels.size() != pixels_.size()) {
        Log::error("Texture2D.setPixels32: " + std::to_string(pixels.size()) + " colours for " +
                       std::to_string(pixels_.size()) + " pixels",
                   this);
        return;
    }
    std::copy(pixels.begin(), pixels.end(), pixels_.begin());
}

std::vector<Color> Texture2D::getPixels() const
{
    std::vector<Color> out;
    out.reserve(pixels_.size());
    for (Color32 c : pixels_) {
        out.emplace_back(c);
    }
    return out;
}

void Texture2D::setPixels(std::span<const Color> pixels)
{
    if (pixels.size() != pixels_.size()) {
        Log::error("Texture2D.setPixels: " + std::to_string(pixels.size()) + " colours for " +
                       std::to_string(pixels_.size()) + " pixels",
                   this);
        return;
    }
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixels_[i] = Color32(pixels[i]);
    }
}

std::span<const uint8_t> Texture2D::rawTextureData() const
{
    // A view, not a copy: reinitialize() or loadImage() can replace the storage and leave it
    // dangling.
    return {reinterpret_cast<const uint8_t*>(pixels_.data()), pixels_.size() * 4};
}

bool Texture2D::loadRawTextureData(std::span<const uint8_t> bytes)
{
    if (bytes.size() != pixels_.size() * 4) {
        Log::error("Texture2D.loadRawTextureData: " + std::to_string(bytes.size()) + " bytes for a " +
                       std::to_string(width_) + "x" + std::to_string(height_) + " texture",
                   this);
        return false;
    }
    // The size check counts 4 bytes a pixel, so this relies on Color32 being 4 plain bytes.
    std::memcpy(pixels_.data(), bytes.data(), bytes.size());
    dirty_ = true;
    return true;
}

bool Texture2D::loadImage(std::span<const uint8_t> bytes)
{
    int w = 0;
    int h = 0;
    std::vector<Color32> decoded;
    std::string reason;
    if (!images::decode(bytes, w, h, decoded, reason)) {
        Log::error("Texture2D.loadImage: the bytes are no PNG or JPG image (" + reason + ")", this);
        return false;
    }
    width_ = w;
    height_ = h;
    pixels_ = std::move(decoded);
    dirty_ = true;
    return true;
}

std::vector<uint8_t> Texture2D::encodeToPng() const
{
    return images::encodePng(width_, height_, pixels_);
}

std::vector<uint8_t> Texture2D::encodeToJpg(int quality) const
{
    return images::encodeJpg(width_, height_, pixels_, quality);
}

void Texture2D::readPixels(const Rect& source, int destX, int destY)
{
    int sx = static_cast<int>(source.x);
    int sy = static_cast<int>(source.y);
    int w = static_cast<int>(source.width);
    int h = static_cast<int>(source.height);
    std::vector<Color32> read = World::current().service<Renderer>().readActiveTarget(sx, sy, w, h);
    // Nothing was read: the pixels and dirty_ stay as they were.
    if (read.empty()) {
        return;
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // setPixel32() drops points outside this texture, which does the clipping for destX
            // and destY.
            setPixel32(destX + x, destY + y, read[static_cast<std::size_t>(y) * w + x]);
        }
    }
    dirty_ = true;
}

unsigned Texture2D::bindable()
{
    if (!gpu::contextUsable()) {
        return 0;
    }
    // No GL texture yet: both flags go up, and an uploaded width of 0 can't equal width_, so the
    // upload below counts as a resize.
    if (!gl_) {
        samplerDirty_ = true;
        dirty_ = true;
        uploadedWidth_ = 0;
    }
    if (dirty_) {
        // False when just the contents changed; true after, say, loadImage() has turned a 64 x 64
        // texture into 128 x 64.
        bool resize = uploadedWidth_ != width_ || uploadedHeight_ != height_;
        gpu::uploadTexture(gl_, width_, height_, pixels_.data(), resize);
        uploadedWidth_ = width_;
        uploadedHeight_ = height_;
        dirty_ = false;
    }
    // Comes after the upload, since the settings are applied to the texture that gl_ names by
    // then.
    if (samplerDirty_) {
        applySampler(gl_);
        samplerDirty_ = false;
    }
    return gl_;
}

} // namespace engine
