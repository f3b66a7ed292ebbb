#pragma once

#include "engine/core/Color.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// What becomes of a frame's rectangle before the next frame is drawn.
enum class GifDisposal {
    Unspecified, ///< The file says nothing: kept, as players do.
    Keep,        ///< Left in place.
    Background,  ///< Cleared to transparent.
    Previous,    ///< Put back as it was before the frame.
};

/// One frame of an animation, as the whole picture shows it once the frame is drawn.
struct GifFrame {
    std::vector<Color32> pixels; ///< width x height of the picture, bottom row first, as textures.
    float delay = 0.0f;          ///< Seconds the frame stays, as the file gives it (0 and up, 0.01 steps).
    GifDisposal disposal = GifDisposal::Unspecified;
    int transparentIndex = -1; ///< The palette entry drawn as see-through; -1 for none.
    /// Where the frame's own rectangle lies in the picture, in pixels from the top-left corner, as the
    /// file has it (already cut to the picture).
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

/// A decoded GIF: every frame composed over the ones before it.
struct GifImage {
    int width = 0;
    int height = 0;
    /// Times the animation repeats after its first run: 0 forever, -1 when the file has no loop
    /// block (it plays once).
    int loopCount = -1;
    std::vector<GifFrame> frames;
};

/// Bounds on what one file may make, checked before any frame's pixels are made.
struct GifLimits {
    int maxEdge = 4096;                    ///< Largest picture width or height, in pixels.
    int maxFrames = 1000;                  ///< Most frames.
    int64_t maxTotalPixels = 64'000'000;   ///< Most pixels over all frames (4 bytes each).
};

/// Decodes a GIF from its bytes. A broken, truncated or too large file logs an error naming
/// `origin` and the reason and gives nothing (never a part of it). Touches nothing shared but the
/// log, so it may run on a worker thread.
std::optional<GifImage> decodeGif(std::span<const uint8_t> bytes, const std::string& origin, const GifLimits& limits = {});

} // namespace engine
