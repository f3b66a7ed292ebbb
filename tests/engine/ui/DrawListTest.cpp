/*
 * Checks that UIDrawList's incremental update gives the same geometry as building everything anew.
 * The test lays out one canvas with images, texts, a textured raw image and a mask, then moves one
 * element at a time. After each move it takes a snapshot of the updated lists, forces a rebuild
 * and compares the two results.
 */
#include "UITest.h"

#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDrawList.h"

using namespace engine;

namespace {

struct Drawn {
    std::vector<Vector3> positions;
    std::vector<uint32_t> indices;
    std::vector<std::pair<uint32_t, uint32_t>> batches;
};

// Copies by value, because the lists belong to the UISystem and the next update may change them.
// Vertices and indices of all canvases are strung together, and a batch is reduced to its first
// index and count.
Drawn snapshot(UISystem& ui)
{
    Drawn out;
    for (const UICanvasDraw* d : ui.drawList().update(ui)) {
        for (const UIDrawVertex& v : d->vertices) {
            out.positions.push_back(v.position);
        }
        out.indices.insert(out.indices.end(), d->indices.begin(), d->indices.end());
        for (const UIDrawBatch& b : d->batches) {
            out.batches.emplace_back(b.firstIndex, b.indexCount);
        }
    }
    return out;
}

} // namespace

TEST_F(UITest, AMovedElementIsBatchedAsAFullRebuildWouldBatchIt)
{
    // Images and texts (two batch keys) that overlap, one of them under a mask.
    Object* canvas = makeCanvas();
    Object* left = makeRect(canvas, "left", Vector2(200.0f, 60.0f), Vector2(-150.0f, 0.0f));
    left->addComponent<Image>();
    Object* label = makeRect(left, "label", Vector2(180.0f, 40.0f));
    label->addComponent<Text>()->setText("left");
    Object* right = makeRect(canvas, "right", Vector2(200.0f, 60.0f), Vector2(150.0f, 0.0f));
    right->addComponent<RawImage>()->setTexture(new Texture2D(4, 4)); // a batch key of its own
    makeRect(right, "label", Vector2(180.0f, 40.0f))->addComponent<Text>()->setText("right");
    Object* masked = makeRect(canvas, "masked", Vector2(200.0f, 60.0f), Vector2(0.0f, 200.0f));
    masked->addComponent<Image>();
    masked->addComponent<RectMask>();
    Object* inside = makeRect(masked, "inside", Vector2(100.0f, 30.0f));
    inside->addComponent<Image>();
    UISystem& ui = UISystem::of();
    layout();
    // With a single batch the comparison could not notice a wrong split. This first snapshot also
    // builds the lists, so the moves below act on existing ones.
    ASSERT_GT(snapshot(ui).batches.size(), 1u);
    struct Case {
        const char* what;
        Object* object;
        Vector2 to;
    };
    // The moves add up, so their order matters. "left" is 200 wide: centred at x = 100 it spans 0
    // to 200 and overlaps "right" at 50 to 250; back at -150 it ends at -50.
    const Case cases[] = {
        {"a nudge that overlaps nothing new", left, Vector2(-151.0f, 2.0f)},
        {"a text inside its panel", label, Vector2(5.0f, -3.0f)},
        {"onto its neighbour: the depths change", left, Vector2(100.0f, 10.0f)},
        {"back off it", left, Vector2(-150.0f, 0.0f)},
        {"inside a mask", inside, Vector2(20.0f, 5.0f)},
        {"the mask with its content", masked, Vector2(30.0f, 180.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rt(c.object).setAnchoredPosition(c.to);
        Drawn moved = snapshot(ui);
        UISystem::structureChanged(); // the same lists built from nothing
        Drawn rebuilt = snapshot(ui);
        EXPECT_EQ(moved.positions, rebuilt.positions);
        EXPECT_EQ(moved.indices, rebuilt.indices);
        EXPECT_EQ(moved.batches, rebuilt.batches);
    }
}
