#pragma once

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {
class RenderTexture;
class Texture2D;
} // namespace engine

namespace Quel {

/// Clearing, reading back, encoding, loading and saving render textures and textures. The codec
/// follows the file name: JPG when it holds ".jpg" or ".jpeg" after its first character, else PNG
/// when it holds ".png" there, else the raw pixels (four bytes a pixel, bottom row first). The
/// markers are matched with their case. What makes a render texture active makes the one before
/// active again before it returns.
class TextureEx {
public:
    static void clear(engine::RenderTexture* renderTexture, const engine::Color& color);
    static void clearDepth(engine::RenderTexture* renderTexture);

    /// A new RGBA32 texture without mip levels, owned by the caller (destroy it, or hand it to an
    /// `AutoDelectObject`).
    static engine::Texture2D* newTempTexture2D(int width, int height);
    /// A new texture of the render texture's size and name holding its pixels; the caller owns it.
    static engine::Texture2D* getTexture2D(engine::RenderTexture* renderTexture);
    /// The render texture's pixels into `texture` at (0, 0); returns `texture`.
    static engine::Texture2D* getTexture2D(engine::RenderTexture* renderTexture, engine::Texture2D* texture);
    static std::vector<engine::Color> getPixels(engine::RenderTexture* renderTexture);
    static std::vector<engine::Color32> getPixels32(engine::RenderTexture* renderTexture);
    /// quality 1..100.
    static std::vector<uint8_t> encodeToJPG(engine::RenderTexture* renderTexture, int quality);
    /// Needs one colour a pixel.
    static void setPixels(engine::RenderTexture* renderTexture, std::span<const engine::Color> ps);

    /// The texture's bytes as the path's codec has them.
    static std::vector<uint8_t> getData(engine::Texture2D* texture, const std::string& path, int jpgQuality);
    /// The reverse: raw pixels must fill the texture (width x height x 4 bytes), an image gives the
    /// texture its size. False, logged with the path, when they do not.
    static bool setData(engine::Texture2D* texture, const std::string& path, std::span<const uint8_t> data);
    /// False, logged, when the file is missing or holds no image.
    static bool load(engine::Texture2D* texture, const std::string& path);
    /// The file's image scaled into the render texture; false, logged, when it could not be loaded.
    static bool load(engine::RenderTexture* renderTexture, const std::string& path);
    /// Replaces the file at once; false, logged with the path, when it cannot be written.
    static bool save(engine::Texture2D* texture, const std::string& path, int jpgQuality);
    /// A routine (start it on a script): at the end of the frame reads the render texture back and
    /// encodes it, then writes the file on a shared worker while the frames go on. A failed write is
    /// logged.
    static engine::Routine save(engine::Ref<engine::RenderTexture> renderTexture, std::string path,
                                int jpgQuality);
};

} // namespace Quel
