#pragma once

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

/// An RGBA32 image kept on the CPU and uploaded when used after `apply()`. Pixels are stored row
/// by row from the bottom row up, as GL and screen coordinates have it; encoded files are written
/// top row first, as image files expect.
class Texture2D : public Texture {
public:
    Texture2D(int width, int height);

    /// Takes the size given, clearing the pixels to transparent black.
    void reinitialize(int width, int height);

    Color32 getPixel32(int x, int y) const;
    void setPixel32(int x, int y, Color32 c);
    Color getPixel(int x, int y) const { return Color(getPixel32(x, y)); }
    void setPixel(int x, int y, const Color& c) { setPixel32(x, y, Color32(c)); }
    const std::vector<Color32>& getPixels32() const { return pixels_; }
    /// Needs exactly width x height colours (else logged and ignored).
    void setPixels32(std::span<const Color32> pixels);
    std::vector<Color> getPixels() const;
    void setPixels(std::span<const Color> pixels);
    /// The pixels as bytes, four a pixel, bottom row first; loading needs width x height x 4 bytes.
    std::span<const uint8_t> rawTextureData() const;
    bool loadRawTextureData(std::span<const uint8_t> bytes);

    /// Uploads the pixels at the next draw that uses the texture.
    void apply() { dirty_ = true; }

    /// Decodes PNG or JPG bytes; the texture takes the image's size. False, logged, for bytes that
    /// are no image (the texture is left as it was).
    bool loadImage(std::span<const uint8_t> bytes);
    std::vector<uint8_t> encodeToPng() const;
    /// quality 1..100.
    std::vector<uint8_t> encodeToJpg(int quality = 75) const;

    /// Copies `source` (pixels, from the bottom left) of the active render target (the screen when
    /// none is active) into this texture at (destX, destY). Clipped to both sizes.
    void readPixels(const Rect& source, int destX, int destY);

    unsigned bindable() override;
    ~Texture2D() override;

private:
    std::vector<Color32> pixels_;
    unsigned gl_ = 0;
    bool dirty_ = true;
    int uploadedWidth_ = 0;
    int uploadedHeight_ = 0;
};

} // namespace engine
