/*
 * Feeds hand-made quads to the UI pass and checks the pixels that come out. The pass asks the
 * installed source for canvases, once with no camera for those drawn in screen pixels and once
 * with a camera for those drawn in its world. The source answers only the call it is meant for,
 * and the picture shows clipping, blending and layer masks.
 */
#include "RenderFixture.h"

#include "engine/render/UIPass.h"

using namespace engine;

namespace {

// A quad from (x0, y0) to (x1, y1) in pixels (or world units), one colour.
struct Quads {
    std::vector<UIDrawVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UIDrawBatch> batches;

    void add(float x0, float y0, float x1, float y1, Color32 c, float z = 0.0f)
    {
        // Indices count from the quad's first vertex in the shared list, so the second quad uses 4
        // to 7 and its batch starts at index 6.
        auto base = static_cast<uint32_t>(vertices.size());
        for (Vector2 p : {Vector2(x0, y0), Vector2(x0, y1), Vector2(x1, y1), Vector2(x1, y0)}) {
            vertices.push_back(UIDrawVertex{Vector3(p, z), Vector2(0.5f), c});
        }
        indices.insert(indices.end(), {base, base + 1, base + 2, base + 2, base + 3, base});
    }
    // The reference holds only until the next call, which may move the list.
    UIDrawBatch& batch(uint32_t first, uint32_t count)
    {
        batches.push_back(UIDrawBatch{});
        batches.back().firstIndex = first;
        batches.back().indexCount = count;
        return batches.back();
    }
    UIDrawCanvas canvas() const { return UIDrawCanvas{vertices, indices, batches}; }
};

} // namespace

class UIPassTest : public RenderTest {
protected:
    // The sources capture locals of a test by reference, so none may stay installed once the test
    // is over.
    ~UIPassTest() override { UIPass::setSource({}); }
};

TEST_F(UIPassTest, ScreenCanvasesDrawInPixelsOverTheImageClippedToTheirScissor)
{
    orthoCamera();
    Quads q;
    q.add(8, 8, 24, 24, Color32(255, 0, 0, 255));
    q.add(32, 8, 56, 56, Color32(0, 255, 0, 128));
    q.batch(0, 6);
    UIDrawBatch& clipped = q.batch(6, 6);
    clipped.clipped = true;
    // The clip stops at y = 32 while the quad reaches 56: pixel (40, 16) is drawn and (40, 48)
    // stays black.
    clipped.clip = {Vector3(32, 8, 0), Vector3(32, 32, 0), Vector3(56, 32, 0), Vector3(56, 8, 0)};
    UIPass::setSource([&](const Camera* camera, std::vector<UIDrawCanvas>& out) {
        if (!camera) {
            out.push_back(q.canvas());
        }
    });
    draw();
    EXPECT_EQ(pixel(16, 16), Color32(255, 0, 0, 255));
    EXPECT_TRUE(near(pixel(40, 16), Color32(0, 128, 0, 255))) << int(pixel(40, 16).g); // half green over black
    EXPECT_EQ(pixel(40, 48), Color32(0, 0, 0, 255));  // outside the clip
    EXPECT_EQ(pixel(4, 4), Color32(0, 0, 0, 255));
}

TEST_F(UIPassTest, CameraCanvasesDrawThroughTheCameraOnlyOnItsLayers)
{
    Camera* camera = orthoCamera();
    camera->cullingMask = 1u << 5;
    Quads q;
    q.add(-0.5f, -0.5f, 0.5f, 0.5f, Color32(255, 255, 255, 255), 1.0f); // the middle half of the view
    q.add(-1.0f, -1.0f, -0.75f, -0.75f, Color32(255, 0, 0, 255), 1.0f);
    q.batch(0, 6).layer = 5;
    q.batch(6, 6).layer = 9;
    UIPass::setSource([&](const Camera* c, std::vector<UIDrawCanvas>& out) {
        if (c == camera) {
            out.push_back(q.canvas());
        }
    });
    draw();
    // The view spans -1 to 1 around pixel (32, 32), so the white quad covers pixels 16 to 48 and
    // the red one would cover 0 to 8.
    EXPECT_EQ(pixel(32, 32), Color32(255, 255, 255, 255));
    EXPECT_EQ(pixel(8, 8), Color32(0, 0, 0, 255));
    EXPECT_EQ(pixel(2, 2), Color32(0, 0, 0, 255)); // layer 9 is not the camera's
}
