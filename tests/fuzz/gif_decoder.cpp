// The GIF decoder on any bytes: frames within the limits, each the whole picture, or nothing.

#include "FuzzSupport.h"

#include "engine/gif/GifDecoder.h"

#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::Bench bench;
    engine::GifLimits limits;
    limits.maxEdge = 1024;
    limits.maxFrames = 64;
    limits.maxTotalPixels = 4'000'000;
    auto image = engine::decodeGif(std::span<const uint8_t>(data, size), "fuzz.gif", limits);
    if (!image) {
        return 0;
    }
    fuzz::check(image->width >= 1 && image->width <= limits.maxEdge, "a width within the limit");
    fuzz::check(image->height >= 1 && image->height <= limits.maxEdge, "a height within the limit");
    fuzz::check(!image->frames.empty() && static_cast<int>(image->frames.size()) <= limits.maxFrames,
                "frames within the limit");
    for (const engine::GifFrame& f : image->frames) {
        fuzz::check(f.pixels.size() == static_cast<std::size_t>(image->width) * image->height, "whole frames");
        fuzz::check(f.left >= 0 && f.top >= 0 && f.left + f.width <= image->width && f.top + f.height <= image->height,
                    "a frame's rectangle inside the picture");
        fuzz::check(f.delay >= 0.0f, "no negative delay");
    }
    return 0;
}
