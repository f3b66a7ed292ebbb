// The shared UI atlas: glyphs of mixed sizes get places of their own, inside the atlas and apart
// from the white block, and a full atlas starts again under a new generation.

#include "engine/ui/UIAtlas.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

struct Place {
    int x0, y0, x1, y1;
};

Place pixelsOf(const UIAtlas::Glyph& g, int size)
{
    auto px = [size](float uv) { return static_cast<int>(uv * static_cast<float>(size) + 0.5f); };
    return {px(g.uvMin.x), px(g.uvMin.y), px(g.uvMax.x), px(g.uvMax.y)};
}

bool overlap(const Place& a, const Place& b)
{
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

TEST(UIAtlas, GlyphsOfMixedSizesNeverShareAPixel)
{
    UIAtlas& atlas = UIAtlas::shared();
    atlas.clear();
    uint32_t generation = atlas.generation();
    std::vector<Place> places{{0, 0, 4, 4}}; // the white block
    for (uint64_t key = 1; key <= 400; ++key) {
        int w = 3 + static_cast<int>(key * 7 % 41);
        int h = 5 + static_cast<int>(key * 13 % 37);
        const UIAtlas::Glyph* g = atlas.glyph(key, [&](UIAtlas::Bitmap& b) {
            b.width = w;
            b.height = h;
            b.coverage.assign(static_cast<std::size_t>(w * h), 200);
            return true;
        });
        ASSERT_NE(g, nullptr);
        Place p = pixelsOf(*g, atlas.size());
        EXPECT_EQ(p.x1 - p.x0, w);
        EXPECT_EQ(p.y1 - p.y0, h);
        EXPECT_GE(p.x0, 0);
        EXPECT_GE(p.y0, 0);
        EXPECT_LE(p.x1, atlas.size());
        EXPECT_LE(p.y1, atlas.size());
        for (const Place& q : places) {
            ASSERT_FALSE(overlap(p, q)) << "glyph " << key;
        }
        places.push_back(p);
        // Its pixels hold its coverage.
        EXPECT_EQ(atlas.pixels()[static_cast<std::size_t>(p.y0) * atlas.size() + p.x0].a, 200);
    }
    EXPECT_EQ(atlas.generation(), generation); // 400 glyphs of this size fit the first atlas
    Vector2 white = atlas.whiteUV() * static_cast<float>(atlas.size());
    EXPECT_EQ(atlas.pixels()[static_cast<std::size_t>(white.y) * atlas.size() + static_cast<int>(white.x)].a,
              255);
}

TEST(UIAtlas, AFullAtlasStartsAgainUnderANewGeneration)
{
    UIAtlas& atlas = UIAtlas::shared();
    atlas.clear();
    uint32_t generation = atlas.generation();
    auto big = [](UIAtlas::Bitmap& b) {
        b.width = b.height = 500;
        b.coverage.assign(500 * 500, 9);
        return true;
    };
    uint64_t key = 1;
    while (atlas.generation() == generation && key < 100) {
        ASSERT_NE(atlas.glyph(key++, big), nullptr);
    }
    EXPECT_GT(atlas.generation(), generation);
    EXPECT_LT(key, 100u);
    // The glyph that did not fit is in the new one; those before it are gone.
    auto counted = [](UIAtlas::Bitmap&) { return false; };
    EXPECT_EQ(atlas.glyph(1, counted), nullptr);
    EXPECT_NE(atlas.glyph(key - 1, counted), nullptr);
    atlas.clear();
}

} // namespace
