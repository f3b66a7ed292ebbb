#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

/// The one texture that texts and plain images share, so that a screen of them draws in a few
/// batches: glyph images of every font and pixel size, and a white block for untextured shapes.
/// RGBA, white with coverage in alpha, rows from the bottom. When it is full it is cleared and its
/// `generation` moves on; every glyph is then rendered again by the texts that need it.
class UIAtlas {
public:
    struct Glyph {
        Vector2 uvMin;
        Vector2 uvMax;
        Vector2 offset; ///< Lower left corner of the image from the pen, pixels, y up.
        Vector2 size;   ///< Pixels.
    };

    static UIAtlas& shared();

    int size() const { return size_; }
    const std::vector<Color32>& pixels() const { return pixels_; }
    uint32_t generation() const { return generation_; }
    /// Moves on with every change of the pixels, so an uploaded copy knows when it is stale.
    uint32_t version() const { return version_; }

    /// A texture coordinate inside the white block.
    Vector2 whiteUV() const { return whiteUV_; }

    /// A glyph's place, rendering it on first use; `key` names font, glyph and pixel size. `render`
    /// fills a bitmap of coverage bytes (width x height, top row first) and its offsets.
    struct Bitmap {
        int width = 0;
        int height = 0;
        int left = 0; ///< Pixels from the pen to the image's left edge.
        int top = 0;  ///< Pixels from the baseline up to the image's top edge.
        std::vector<uint8_t> coverage;
    };
    template <class Render>
    const Glyph* glyph(uint64_t key, Render&& render)
    {
        if (auto it = glyphs_.find(key); it != glyphs_.end()) {
            return &it->second;
        }
        Bitmap bitmap;
        if (!render(bitmap)) {
            return nullptr;
        }
        return place(key, bitmap);
    }

    /// Empties the atlas (keeps the white block); for tests and when it is full.
    void clear();

    ~UIAtlas();
    UIAtlas(const UIAtlas&) = delete;
    UIAtlas& operator=(const UIAtlas&) = delete;

private:
    struct Packer;

    UIAtlas();
    const Glyph* place(uint64_t key, const Bitmap& bitmap);
    void reset(int size);

    int size_ = 0;
    std::vector<Color32> pixels_;
    std::unordered_map<uint64_t, Glyph> glyphs_;
    std::unique_ptr<Packer> packer_;
    Vector2 whiteUV_{0.0f};
    uint32_t generation_ = 1;
    uint32_t version_ = 1;
};

} // namespace engine
