// The picture decoder on any bytes: a PNG or JPG within the largest texture, or nothing; a picture
// has pixels, every one of them.

#include "FuzzSupport.h"

#include "engine/render/Texture2D.h"

#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::Bench bench;
    engine::Texture2D texture(2, 2);
    if (!texture.loadImage(std::span<const uint8_t>(data, size))) {
        fuzz::check(texture.width() == 2 && texture.height() == 2, "a refused picture leaves the texture");
        return 0;
    }
    fuzz::check(texture.width() >= 1 && texture.height() >= 1, "a picture has pixels");
    fuzz::check(texture.width() <= 4096 && texture.height() <= 4096, "a picture fits the largest texture");
    fuzz::check(texture.getPixels32().size() == static_cast<std::size_t>(texture.width()) * texture.height(),
                "every pixel is there");
    return 0;
}
