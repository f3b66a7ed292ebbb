/*
 * Checks what graphics turn into: the meshes of filled images, the batches, clipping and fading in
 * the draw lists, the order of canvases, and sprites loaded from files. Most tests build a canvas,
 * bring the lists up to date through draws() and read batches and vertices from the result. Batch
 * counts are the main measure, since graphics may merge only where that leaves the visible order
 * unchanged.
 */
#include "UITest.h"

#include "engine/core/Type.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Resources.h"

#include "../platform/TempFolder.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDrawList.h"
#include <fstream>

#include <cmath>

using namespace engine;

namespace {

// A graphic that samples a texture of its own, to see batches split.
class Textured : public Graphic {
public:
    Texture* texture = nullptr;
    Texture* mainTexture() const override { return texture; }
};

// Adds half the absolute cross product of each triangle's edges, so the winding doesn't matter.
// (0, 0), (100, 0), (0, 50) gives 100 * 50 / 2 = 2500. Overlapping triangles count twice, so a
// fill that covers a spot repeatedly shows up as too large.
float area(const UIMesh& mesh)
{
    float a = 0.0f;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        Vector3 p = mesh.vertices[mesh.indices[i]].position;
        Vector3 q = mesh.vertices[mesh.indices[i + 1]].position;
        Vector3 r = mesh.vertices[mesh.indices[i + 2]].position;
        a += std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
    }
    return a;
}

} // namespace

REGISTER_TYPE(Textured);

class Graphics : public UITest {
protected:
    // Each call runs an update first, so call it after the changes under test. The result refers
    // to the draw list's own data and is not a copy.
    const std::vector<UICanvasDraw*>& draws() { return UISystem::of().drawList().update(UISystem::of()); }
};

// The rectangle measures 100 x 100, so the expected area is the fill amount times 10000. Area
// alone can't tell which side was filled; the inside point settles that.
TEST_F(Graphics, FilledImagesCoverTheirShareOfTheRectangle)
{
    Object* canvas = makeCanvas();
    auto* image = makeRect(canvas, "image", Vector2(100.0f, 100.0f))->addComponent<Image>();
    image->setType(Image::Type::Filled);
    struct Case {
        Image::FillMethod method;
        int origin;
        float amount;
        float area;
        Vector2 inside; // a point the fill must cover (in the rectangle, centre at 0)
    };
    // Examples: Horizontal from origin 0 at 0.25 is the strip x = -50 to -25, which contains (-40,
    // 0). Radial360 from origin 2 at 0.125 runs clockwise from the top centre for 45 degrees, a
    // triangle (0, 0), (0, 50), (50, 50) of area 1250.
    const Case cases[] = {
        {Image::FillMethod::Horizontal, 0, 0.25f, 2500, {-40, 0}},
        {Image::FillMethod::Horizontal, 1, 0.25f, 2500, {40, 0}},
        {Image::FillMethod::Vertical, 1, 0.5f, 5000, {0, 40}},
        {Image::FillMethod::Radial360, 2, 0.125f, 1250, {10, 45}},
        {Image::FillMethod::Radial360, 2, 0.25f, 2500, {40, 40}},
        {Image::FillMethod::Radial360, 0, 0.75f, 7500, {-40, 40}},
        {Image::FillMethod::Radial90, 0, 0.5f, 5000, {-40, 40}}, // up the left edge, then clockwise
        {Image::FillMethod::Radial180, 0, 0.5f, 5000, {-40, 40}},
        {Image::FillMethod::Radial360, 0, 1.0f, 10000, {0, 0}},
        {Image::FillMethod::Radial360, 0, 0.0f, 0, {}},
    };
    for (const Case& c : cases) {
        image->setFillMethod(c.method);
        image->setFillOrigin(c.origin);
        image->setFillAmount(c.amount);
        const UIMesh& mesh = image->mesh(1.0f);
        EXPECT_NEAR(area(mesh), c.area, 0.5f) << static_cast<int>(c.method) << " " << c.amount;
        // An empty fill has no point to look for, so the last case checks the area alone.
        if (c.area > 0.0f) {
            bool covered = false;
            for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
                Vector2 a(mesh.vertices[mesh.indices[i]].position),
                    b(mesh.vertices[mesh.indices[i + 1]].position),
                    d(mesh.vertices[mesh.indices[i + 2]].position);
                auto side = [](Vector2 p, Vector2 q, Vector2 x) {
                    return (q.x - p.x) * (x.y - p.y) - (q.y - p.y) * (x.x - p.x);
                };
                // The point is inside when it lies on the same side of all three edges; both signs
                // are accepted because the winding is not fixed, and zero means on an edge. For
                // (0, 0), (0, 50), (50, 50) and the point (10, 45) the sides are -500, -250 and
                // -1750, so it is covered.
                float s1 = side(a, b, c.inside), s2 = side(b, d, c.inside), s3 = side(d, a, c.inside);
                covered = covered || (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
            }
            EXPECT_TRUE(covered) << static_cast<int>(c.method) << " " << c.amount;
        }
    }
}

// The buttons are 40 high but only 10 apart, so they overlap and their order has to be kept. Even
// so, 20 images and 20 texts must end up as 40 drawables in a single batch and one draw call.
TEST_F(Graphics, ImagesAndTextsOfACanvasShareOneBatch)
{
    Object* canvas = makeCanvas();
    for (int i = 0; i < 20; ++i) {
        Object* button =
            makeRect(canvas, "button" + std::to_string(i), Vector2(100.0f, 40.0f), Vector2(0.0f, i * 10.0f));
        button->addComponent<Image>();
        Object* label = makeRect(button, "label", Vector2(100.0f, 40.0f));
        label->addComponent<Text>()->setText("Go");
    }
    layout();
    const auto& list = draws();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->batches.size(), 1u);
    EXPECT_EQ(list[0]->drawables.size(), 40u);
    EXPECT_EQ(UISystem::of().drawList().drawCalls(), 1);
}

TEST_F(Graphics, BatchesSplitByTextureOnlyWhereOverlapsOrderThem)
{
    Object* canvas = makeCanvas();
    auto* texA = new Texture2D(4, 4);
    auto* texB = new Texture2D(4, 4);
    // Captures canvas by reference, so the calls after the canvas is replaced add to the new one.
    auto add = [&](const char* name, Texture* tex, Vector2 position) {
        auto* g = makeRect(canvas, name, Vector2(100.0f), position)->addComponent<Textured>();
        g->texture = tex;
        return g;
    };
    // Apart: the two of texture A draw together.
    add("a1", texA, {-300, 0});
    add("b1", texB, {0, 0});
    add("a2", texA, {300, 0});
    EXPECT_EQ(draws()[0]->batches.size(), 2u);

    // A chain of overlaps keeps the order: a, then b over it, then a over b.
    destroyImmediate(canvas);
    canvas = makeCanvas();
    // Each square is 100 wide: a1 spans -50 to 50, b1 0 to 100, a2 50 to 150. a2 lies over b1, so
    // it can't join a1's batch without slipping beneath b1.
    add("a1", texA, {0, 0});
    add("b1", texB, {50, 0});
    add("a2", texA, {100, 0});
    const auto& batches = draws()[0]->batches;
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[0].texture, texA);
    EXPECT_EQ(batches[1].texture, texB);
    EXPECT_EQ(batches[2].texture, texA);
    destroyImmediate(texA);
    destroyImmediate(texB);
}

// Only the image below the viewport is clipped and faded; the one beside it stays whole. Clipping
// alone forces two batches here.
TEST_F(Graphics, MasksClipAndGroupsFadeWhatIsBelowThem)
{
    Object* canvas = makeCanvas();
    Object* viewport = makeRect(canvas, "viewport", Vector2(200.0f, 100.0f));
    viewport->addComponent<RectMask>();
    auto* group = viewport->addComponent<CanvasGroup>();
    group->setAlpha(0.5f);
    makeRect(viewport, "inside", Vector2(50.0f))->addComponent<Image>();
    makeRect(canvas, "outside", Vector2(50.0f), Vector2(400.0f, 0.0f))->addComponent<Image>();
    layout();
    const auto& batches = draws()[0]->batches;
    ASSERT_EQ(batches.size(), 2u);
    // Picks the clipped batch by its flag, so the order of the two doesn't matter for the corner
    // checks. The corners are 640 ± 100 and 360 ± 50.
    const UIDrawBatch& clipped = batches[0].clipped ? batches[0] : batches[1];
    // Centred on the 1280 x 720 screen, whose pixels are the overlay canvas's world.
    EXPECT_EQ(clipped.clip[0], Vector3(540, 310, 0));
    EXPECT_EQ(clipped.clip[2], Vector3(740, 410, 0));
    const auto& vertices = draws()[0]->vertices;
    // An image here has four vertices, so index 0 belongs to "inside" and index 4 to "outside".
    // Alpha 0.5 gives 127.5, rounded to 128.
    EXPECT_EQ(vertices[0].color.a, 128);
    EXPECT_EQ(vertices[4].color.a, 255);
}

TEST_F(Graphics, CanvasesDrawBySortingOrderAndNestedOnesMayOverride)
{
    Object* top = makeCanvas("top");
    top->getComponent<Canvas>()->setSortingOrder(5);
    Object* bottom = makeCanvas("bottom");
    Object* nested = makeRect(bottom, "popup", Vector2(10.0f));
    auto* popup = nested->addComponent<Canvas>();
    // With the override the nested canvas is sorted by its own order, 9, and draws after "top"
    // with 5, although its parent "bottom" draws first.
    popup->setOverrideSorting(true);
    popup->setSortingOrder(9);
    for (Object* o : {top, bottom, nested}) {
        makeRect(o, "image", Vector2(10.0f))->addComponent<Image>();
    }
    layout();
    const auto& list = draws();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->canvas.get(), bottom->getComponent<Canvas>());
    EXPECT_EQ(list[1]->canvas.get(), top->getComponent<Canvas>());
    EXPECT_EQ(list[2]->canvas.get(), popup);
    EXPECT_EQ(list[0]->drawables.size(), 1u); // the popup's image is not the bottom canvas's
}

TEST_F(Graphics, SpritesLoadByNameWithTheirSlicing)
{
    engine::test::TempFolder folder;
    std::filesystem::create_directories(folder.path() + "/ui");
    Texture2D picture(8, 4);
    std::vector<uint8_t> png = picture.encodeToPng();
    // The stream is a temporary that closes at the end of the statement, so the picture is
    // completely written before it is loaded.
    std::ofstream(folder.path() + "/ui/pill.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    std::ofstream(folder.path() + "/ui/pill.sprite.json")
        << R"({"texture": "ui/pill", "border": [3, 1, 3, 1]})";
    Resources::setFolder(folder.path());
    Sprite* sliced = Resources::load<Sprite>("ui/pill");
    ASSERT_NE(sliced, nullptr);
    EXPECT_EQ(sliced->border(), Vector4(3, 1, 3, 1));
    EXPECT_EQ(sliced->rect(), (Rect{0, 0, 8, 4}));
    // The sprite must share the texture that a direct load gives, not hold a second copy of it.
    EXPECT_EQ(sliced->texture(), Resources::load<Texture2D>("ui/pill"));

    // Without the description file the picture itself loads as a sprite, with no border.
    std::filesystem::remove(folder.path() + "/ui/pill.sprite.json");
    Resources::setFolder(folder.path() + "/ui");
    Sprite* whole = Resources::load<Sprite>("pill");
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(whole->border(), Vector4(0.0f));
    // The folder is a static setting that outlives this test, so it must not go on pointing at the
    // temporary path.
    Resources::setFolder({});
}
