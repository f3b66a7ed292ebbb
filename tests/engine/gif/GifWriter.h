#pragma once

// Writes small GIFs for the tests with the library's own encoder, so each test shows its frames.

#include <gif_lib.h>

#include <cstdint>
#include <vector>

namespace engine::test {

struct GifFrameSpec {
    int left = 0;
    int top = 0;
    int width = 1;
    int height = 1;
    std::vector<uint8_t> indices; ///< width x height palette entries, top row first.
    int delayCentiseconds = 0;
    int disposal = DISPOSAL_UNSPECIFIED;
    int transparent = NO_TRANSPARENT_COLOR;
    bool interlace = false;
};

/// A GIF of `width` x `height` with a palette of four colours (red, green, blue, white), the frames
/// given, and a loop block when `loop` is 0 or more.
inline std::vector<uint8_t> writeGif(int width, int height, const std::vector<GifFrameSpec>& frames, int loop = -1)
{
    std::vector<uint8_t> out;
    auto write = [](GifFileType* gif, const GifByteType* bytes, int n) {
        auto* to = static_cast<std::vector<uint8_t>*>(gif->UserData);
        to->insert(to->end(), bytes, bytes + n);
        return n;
    };
    int error = 0;
    GifFileType* gif = EGifOpen(&out, write, &error);
    EGifSetGifVersion(gif, true);
    GifColorType colours[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    ColorMapObject* palette = GifMakeMapObject(4, colours);
    EGifPutScreenDesc(gif, width, height, 2, 0, palette);
    if (loop >= 0) {
        GifByteType application[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
        GifByteType count[] = {1, static_cast<GifByteType>(loop & 0xFF), static_cast<GifByteType>(loop >> 8)};
        EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE);
        EGifPutExtensionBlock(gif, sizeof application, application);
        EGifPutExtensionBlock(gif, sizeof count, count);
        EGifPutExtensionTrailer(gif);
    }
    for (const GifFrameSpec& f : frames) {
        GraphicsControlBlock gcb{};
        gcb.DisposalMode = f.disposal;
        gcb.DelayTime = f.delayCentiseconds;
        gcb.TransparentColor = f.transparent;
        GifByteType control[4];
        EGifGCBToExtension(&gcb, control);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control);
        EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlace, nullptr);
        std::vector<int> rows;
        if (f.interlace) {
            constexpr int kStart[] = {0, 4, 2, 1};
            constexpr int kStep[] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass) {
                for (int row = kStart[pass]; row < f.height; row += kStep[pass]) {
                    rows.push_back(row);
                }
            }
        } else {
            for (int row = 0; row < f.height; ++row) {
                rows.push_back(row);
            }
        }
        for (int row : rows) {
            std::vector<GifPixelType> line(f.indices.begin() + row * f.width, f.indices.begin() + (row + 1) * f.width);
            EGifPutLine(gif, line.data(), f.width);
        }
    }
    EGifCloseFile(gif, &error);
    GifFreeMapObject(palette);
    return out;
}

} // namespace engine::test
