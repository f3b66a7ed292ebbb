#include "engine/ui/UIAtlas.h"

#include "engine/core/Log.h"

#include <algorithm>

#include <stb_rect_pack.h>

namespace engine {

namespace {
constexpr int kFirstSize = 1024;
constexpr int kLargestSize = 2048;
constexpr int kWhiteBlock = 4; // pixels a side; sampled at its centre, so filtering stays white
constexpr int kPadding = 1;    // pixels between glyphs, so bilinear filtering never bleeds
} // namespace

UIAtlas& UIAtlas::shared()
{
    static UIAtlas atlas;
    return atlas;
}

/// A skyline packer over the whole atlas; glyphs come one at a time, each with its padding.
struct UIAtlas::Packer {
    stbrp_context context{};
    std::vector<stbrp_node> nodes;

    explicit Packer(int size) : nodes(static_cast<std::size_t>(size))
    {
        stbrp_init_target(&context, size, size, nodes.data(), static_cast<int>(nodes.size()));
    }
    /// The lower left corner of a free w x h place, if there is one.
    bool take(int w, int h, int& x, int& y)
    {
        stbrp_rect r{};
        r.w = w;
        r.h = h;
        if (!stbrp_pack_rects(&context, &r, 1) || !r.was_packed) {
            return false;
        }
        x = r.x;
        y = r.y;
        return true;
    }
};

UIAtlas::UIAtlas()
{
    reset(kFirstSize);
}

UIAtlas::~UIAtlas() = default;

void UIAtlas::reset(int size)
{
    size_ = size;
    pixels_.assign(static_cast<std::size_t>(size) * size, Color32(255, 255, 255, 0));
    for (int y = 0; y < kWhiteBlock; ++y) {
        for (int x = 0; x < kWhiteBlock; ++x) {
            pixels_[static_cast<std::size_t>(y) * size + x] = Color32(255, 255, 255, 255);
        }
    }
    whiteUV_ = Vector2(kWhiteBlock * 0.5f / size);
    glyphs_.clear();
    packer_ = std::make_unique<Packer>(size);
    int x = 0;
    int y = 0;
    packer_->take(kWhiteBlock + kPadding, kWhiteBlock + kPadding, x, y); // the first place: the corner
    ++version_;
}

void UIAtlas::clear()
{
    reset(size_);
    ++generation_;
}

const UIAtlas::Glyph* UIAtlas::place(uint64_t key, const Bitmap& bitmap)
{
    int w = bitmap.width;
    int h = bitmap.height;
    if (w + kPadding > size_ || h + kPadding > size_ || w < 0 || h < 0) {
        Log::warning("glyph larger than the UI atlas  width=" + std::to_string(w) +
                     "  height=" + std::to_string(h));
        return nullptr;
    }
    int x0 = 0;
    int y0 = 0;
    if (!packer_->take(w + kPadding, h + kPadding, x0, y0)) {
        // Full: grow once, else start again. Either way every glyph placed so far is gone, so the
        // generation moves on and texts render theirs again.
        reset(std::min(size_ * 2, kLargestSize));
        ++generation_;
        packer_->take(w + kPadding, h + kPadding, x0, y0); // fits: checked against the size above
    }
    for (int row = 0; row < h; ++row) {
        // Bitmaps come top row first; the atlas keeps the bottom row first.
        int y = y0 + (h - 1 - row);
        for (int col = 0; col < w; ++col) {
            pixels_[static_cast<std::size_t>(y) * size_ + x0 + col].a =
                bitmap.coverage[static_cast<std::size_t>(row) * w + col];
        }
    }
    ++version_;
    float s = static_cast<float>(size_);
    Glyph g;
    g.uvMin = Vector2(x0 / s, y0 / s);
    g.uvMax = Vector2((x0 + w) / s, (y0 + h) / s);
    g.offset = Vector2(static_cast<float>(bitmap.left), static_cast<float>(bitmap.top - h));
    g.size = Vector2(static_cast<float>(w), static_cast<float>(h));
    return &glyphs_.emplace(key, g).first->second;
}

} // namespace engine
