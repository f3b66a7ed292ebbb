/*
 * Tests the renderer from start to finish: when it creates its GL context, what reaches the screen
 * or a texture, in what order cameras and surfaces win, and what its statistics count. Scenes are
 * laid out so that expected pixels can be worked out from the 64 pixel screen and the 2 m view,
 * and flat unlit colours are compared exactly. Some tests step without drawing, to show which work
 * happens without an image. The context belongs to the process, so it carries over from one test
 * to the next.
 */
#include "RenderFixture.h"

#include "engine/core/Script.h"
#include "engine/core/Type.h"
#include "engine/platform/GraphicsApi.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shapes.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/Gpu.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace engine;

namespace {
const Color32 kBlack(0, 0, 0, 255);
const Color32 kWhite(255, 255, 255, 255);
const Color32 kRed(255, 0, 0, 255);
const Color32 kGreen(0, 255, 0, 255);
} // namespace

TEST_F(RenderTest, NoGlContextUntilSomethingIsDrawn)
{
    // The context outlives the test that made it, so the claim can only be checked when no earlier
    // test in this process has drawn.
    if (gpu::headlessContextExists()) {
        GTEST_SKIP() << "an earlier test in this process made the context";
    }
    orthoCamera();
    quad("q", 5.0f, Color::white);
    // Whole frames run here with no image requested, and that must not be enough to create a
    // context.
    step(5);
    EXPECT_FALSE(gpu::headlessContextExists());
    draw();
    EXPECT_TRUE(gpu::headlessContextExists());
}

TEST_F(RenderTest, TheContextSpeaksTheChosenDialect)
{
    orthoCamera();
    quad("q", 5.0f, Color::white);
    draw();
    ASSERT_TRUE(gpu::headlessContextExists());
    EXPECT_EQ(gpu::currentContextIsEs(), glDialect() == GlDialect::Es);
    // A search backwards from position 0 can match only at the start, so a result of 0 means the
    // text begins with the version line.
    EXPECT_EQ(gpu::shaderPrologue().rfind(glslVersionLine(), 0), 0u) << "every shader opens with the dialect's line";
    EXPECT_EQ(pixel(32, 32), kWhite);
}

TEST_F(RenderTest, TriangleCoversItsHalfOfTheScreen)
{
    orthoCamera();
    Object* o = Object::create("triangle");
    o->transform().setPosition(Vector3(0.0f, 0.0f, 5.0f));
    auto* r = o->addComponent<MeshRenderer>();
    auto* mesh = new Mesh();
    // Bottom left, top left, bottom right: clockwise as the camera sees it.
    mesh->setVertices({{-1.0f, -1.0f, 0.0f}, {-1.0f, 1.0f, 0.0f}, {1.0f, -1.0f, 0.0f}});
    mesh->setTriangles({0, 1, 2});
    r->mesh = mesh;
    auto* m = new Material("unlit");
    r->setSharedMaterial(m);
    draw();
    int covered = 0;
    // Pixel centres lie at x + 0.5 and y + 0.5, so those with x + y = 63 fall exactly on the
    // slanted edge. The strict checks leave out sums 62 to 64, and only the total below limits
    // them.
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            bool white = pixel(x, y) == kWhite;
            covered += white ? 1 : 0;
            // Away from the diagonal every pixel is exactly on one side.
            if (x + y < kSize - 2) {
                ASSERT_EQ(pixel(x, y), kWhite) << x << "," << y;
            } else if (x + y > kSize) {
                ASSERT_EQ(pixel(x, y), kBlack) << x << "," << y;
            }
        }
    }
    // 64 * 63 / 2 = 2016 pixels have their centre inside the triangle. The 64 on the edge may go
    // either way, which allows up to 2080.
    int half = kSize * (kSize - 1) / 2;
    EXPECT_GE(covered, half);
    EXPECT_LE(covered, half + kSize);
    EXPECT_EQ(renderer().stats().triangles, 1);
    EXPECT_EQ(renderer().stats().drawCalls, 2) << "the triangle and the copy to the screen";
}

TEST_F(RenderTest, NearerSurfaceWinsWhateverTheOrder)
{
    orthoCamera();
    quad("near", 3.0f, Color::red, 0.5f);
    // The far quad is made after the near one and is still hidden behind it, so depth decides and
    // not the order of creation. The near one spans pixels 16 to 48, which leaves the far one
    // visible at (4, 4).
    quad("far", 6.0f, Color::green, 1.0f);
    draw();
    EXPECT_EQ(pixel(32, 32), kRed);
    EXPECT_EQ(pixel(4, 4), kGreen);
}

TEST_F(RenderTest, CullingMaskLeavesOutOtherLayers)
{
    Camera* c = orthoCamera();
    MeshRenderer* hidden = quad("hidden", 3.0f, Color::red, 0.5f);
    hidden->object().setLayer(5);
    quad("seen", 6.0f, Color::green, 1.0f);
    // Every layer but 5. The second mask is the reverse, so the green quad disappears and the
    // clear colour shows at (4, 4).
    c->cullingMask = ~(1u << 5);
    draw();
    EXPECT_EQ(pixel(32, 32), kGreen);
    c->cullingMask = 1u << 5;
    draw();
    EXPECT_EQ(pixel(32, 32), kRed);
    EXPECT_EQ(pixel(4, 4), kBlack);
}

TEST_F(RenderTest, CamerasCompositeByDepthWithDepthOnlyClears)
{
    Camera* back = orthoCamera("back");
    back->cullingMask = 1u << 0;
    Camera* front = orthoCamera("front");
    front->cullingMask = 1u << 1;
    // Keeps the colours of the first camera but forgets its depths. The red quad at 9 would
    // otherwise lose to the green one at 6.
    front->clearFlags = CameraClearFlags::Depth;
    front->depth = 1.0f;
    quad("background", 6.0f, Color::green, 1.0f);
    // Farther than the green quad, but drawn by the later camera after its depth-only clear.
    MeshRenderer* overlay = quad("overlay", 9.0f, Color::red, 0.5f);
    overlay->object().setLayer(1);
    draw();
    EXPECT_EQ(pixel(32, 32), kRed);
    EXPECT_EQ(pixel(4, 4), kGreen);
    // Cameras draw in rising depth: 2 now comes after the other's 1. This camera clears colour as
    // well, so the red square is wiped before green is drawn.
    back->depth = 2.0f; // now the green camera clears everything after the red one
    draw();
    EXPECT_EQ(pixel(32, 32), kGreen);
}

TEST_F(RenderTest, TwoShotsOfOneFrameAreTheSameBytes)
{
    Object* root = Object::create("scene");
    auto* cam = Object::create("cam", root)->addComponent<Camera>();
    cam->transform().setPosition(Vector3(0.0f, 2.0f, -6.0f));
    cam->transform().lookAt(Vector3(0.0f));
    auto* sun = Object::create("sun", root)->addComponent<Light>();
    sun->transform().setEulerAngles(Vector3(50.0f, 30.0f, 0.0f));
    sun->shadows = LightShadows::Soft;
    Object::create("box", root)->addComponent<BevelBox>();
    // One frame is drawn and both files are saved from it with no step between, so a difference
    // could only come from reading or encoding.
    renderer().requestFrame();
    step();
    // The process id in the name keeps test processes running side by side out of each other's
    // folder.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("render-shots-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(renderer().savePng((dir / "a.png").string()));
    ASSERT_TRUE(renderer().savePng((dir / "b.png").string()));
    auto bytes = [](const std::filesystem::path& p) {
        std::ifstream f(p, std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(f), {});
    };
    std::vector<char> a = bytes(dir / "a.png");
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, bytes(dir / "b.png"));
    std::filesystem::remove_all(dir);
}

TEST_F(RenderTest, BoxCastsAShadowOnTheGround)
{
    // Looking straight down (screen up is +z) at a white floor, a small box floating 2 m above it,
    // the sun 60 degrees high from the -z side: the shadow falls 1.15 m towards +z of the box.
    Camera* c = orthoCamera();
    // The view is now 6 m tall, or about 10.7 pixels a metre. The box covers roughly rows 27 to
    // 37, and a shadow shifted by 1.15 m, about 12 pixels, is centred near row 44.
    c->orthographicSize = 3.0f;
    c->transform().setPosition(Vector3(0.0f, 10.0f, 0.0f));
    c->transform().setEulerAngles(Vector3(90.0f, 0.0f, 0.0f));
    auto* sun = Object::create("sun")->addComponent<Light>();
    sun->transform().setEulerAngles(Vector3(60.0f, 0.0f, 0.0f));
    sun->shadows = LightShadows::Soft;
    auto* ground = Object::create("ground")->addComponent<BevelBox>();
    ground->size = Vector3(10.0f, 0.2f, 10.0f);
    ground->bevel = 0.0f;
    ground->color = Color::white;
    Object* boxObject = Object::create("box");
    boxObject->transform().setPosition(Vector3(0.0f, 2.1f, 0.0f));
    auto* box = boxObject->addComponent<BevelBox>();
    box->size = Vector3(1.0f, 0.2f, 1.0f);
    box->color = Color::red;
    draw();
    auto brightness = [](Color32 c) { return c.r + c.g + c.b; };
    int inShadow = brightness(pixel(32, 44));
    // Row 12 is almost 2 m from the middle on the side facing the sun, clear of both the box and
    // its shadow.
    int lit = brightness(pixel(32, 12));
    EXPECT_LT(inShadow, lit * 3 / 4) << "the floor beyond the box is in its shadow";
    EXPECT_EQ(pixel(32, 32).g, pixel(32, 32).b) << "the box itself is seen in the middle";
    boxObject->setActive(false);
    draw();
    // With the box inactive, the former shadow must match the open floor to within 3 in the sum of
    // three channels.
    EXPECT_NEAR(brightness(pixel(32, 44)), lit, 3) << "without the box the floor is evenly lit";
}

TEST_F(RenderTest, TransitionRevealsItsTextureWithThePhase)
{
    orthoCamera();
    MeshRenderer* r = quad("fade", 5.0f, Color::blue, 1.0f, "transition");
    // The quad's renderer uses this same material, so a value set on it shows in the next draw.
    Material* m = r->sharedMaterial();
    struct Case {
        float phase;
        float invert;
        bool left;
        bool right;
    };
    // Phase 0 hides the texture and phase 1 shows it whole, whichever way it runs. At 0.5 the left
    // half is revealed, or the right half when inverted.
    const Case cases[] = {{0.0f, 0.0f, false, false}, {0.5f, 0.0f, true, false}, {1.0f, 0.0f, true, true},
                          {0.0f, 1.0f, false, false}, {0.5f, 1.0f, false, true}, {1.0f, 1.0f, true, true}};
    const Color32 blue(0, 0, 255, 255);
    for (const Case& c : cases) {
        m->setFloat("_Phase", c.phase);
        m->setFloat("_InvertPhase", c.invert);
        draw();
        SCOPED_TRACE("phase " + std::to_string(c.phase) + " invert " + std::to_string(c.invert));
        // Columns 4 and 59 mirror each other on a 64 pixel screen, and both stay well away from
        // the boundary in the middle.
        EXPECT_EQ(pixel(4, 32) == blue, c.left);
        EXPECT_EQ(pixel(59, 32) == blue, c.right);
        if (!c.left) {
            EXPECT_EQ(pixel(4, 32), kBlack);
        }
    }
}

TEST_F(RenderTest, CameraDrawsIntoItsRenderTextureForReadBack)
{
    Camera* c = orthoCamera();
    // 8 rows for a 2 m view are 4 pixels a metre, so the quad covers rows 2 to 6: (8, 4) is inside
    // it and (0, 0) outside.
    auto* target = new RenderTexture(16, 8, 24);
    c->targetTexture = target;
    quad("q", 5.0f, Color::red, 0.5f);
    draw();
    auto* read = new Texture2D(16, 8);
    // readPixels takes its data from the active render texture. That choice is static, so it is
    // reset once the copy is made.
    RenderTexture::setActive(target);
    read->readPixels(Rect{0.0f, 0.0f, 16.0f, 8.0f}, 0, 0);
    RenderTexture::setActive(nullptr);
    EXPECT_EQ(read->getPixel32(8, 4), kRed);
    EXPECT_EQ(read->getPixel32(0, 0), kBlack);
    EXPECT_EQ(pixel(32, 32), kBlack) << "nothing reached the screen";
}

TEST_F(RenderTest, PostRenderHookSeesTheCamerasImage)
{
    Camera* c = orthoCamera();
    quad("q", 5.0f, Color::green, 1.0f);
    Color32 seen;
    int calls = 0;
    c->addPostRenderHook([&](Camera&) {
        ++calls;
        Texture2D t(1, 1);
        // No render texture is made active here: while the hook runs, the camera's image is what
        // gets read. The quad fills the view, so any pixel would be green.
        t.readPixels(Rect{10.0f, 10.0f, 1.0f, 1.0f}, 0, 0);
        seen = t.getPixel32(0, 0);
    });
    draw();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, kGreen);
}

namespace {
// Records visibility notices in the order they arrive, so a test can check both their order and
// that none is repeated.
class VisibilityLog : public Script {
public:
    std::vector<std::string> notices;

protected:
    void onBecameVisible() override { notices.push_back("visible"); }
    void onBecameInvisible() override { notices.push_back("invisible"); }
};
} // namespace
REGISTER_TYPE(VisibilityLog);

TEST_F(RenderTest, VisibilityNoticesFollowTheFrustumWithoutDrawing)
{
    orthoCamera();
    MeshRenderer* r = quad("q", 5.0f, Color::white, 0.5f);
    auto* log = r->object().addComponent<VisibilityLog>();
    log->setEnabled(false); // notices reach disabled scripts too
    step();
    EXPECT_TRUE(r->isVisible());
    // The view reaches from -1 to 1 in x, so 10 is far outside it.
    r->transform().setPosition(Vector3(10.0f, 0.0f, 5.0f));
    step();
    EXPECT_FALSE(r->isVisible());
    // A further frame with nothing changed: the list below shows that notices come on a change,
    // not once a frame.
    step();
    EXPECT_EQ(log->notices, (std::vector<std::string>{"visible", "invisible"}));
    EXPECT_EQ(renderer().stats().drawCalls, 0) << "nothing was drawn";
}

TEST_F(RenderTest, DebugLinesLastTheirTime)
{
    orthoCamera()->object().setTag("MainCamera");
    // A height of 0.02 m is 0.64 pixels above the middle, which puts the line inside row 32 and
    // not on the border between two rows.
    DebugDraw::line(Vector3(-1.0f, 0.02f, 5.0f), Vector3(1.0f, 0.02f, 5.0f), Color::red, 0.5f);
    draw();
    EXPECT_EQ(pixel(32, 32), kRed);
    // The line lasts 0.5 s, or 30 frames, so 40 steps are enough to outlive it.
    step(40);
    draw();
    EXPECT_EQ(pixel(32, 32), kBlack);
}

TEST_F(RenderTest, StatsCountInstancedRepeatsAsOneDrawCall)
{
    orthoCamera();
    // Repeats are merged when mesh and material are the same objects. The fixture's quad helper
    // makes new ones on each call, so the objects are put together by hand.
    Mesh* shared = quadMesh(0.1f);
    auto* m = new Material("unlit");
    for (int i = 0; i < 20; ++i) {
        Object* o = Object::create("q");
        o->transform().setPosition(Vector3(-0.9f + 0.09f * static_cast<float>(i), 0.0f, 5.0f));
        auto* r = o->addComponent<MeshRenderer>();
        r->mesh = shared;
        r->setSharedMaterial(m);
    }
    draw();
    // One for the quads, one for the copy to the screen.
    EXPECT_EQ(renderer().stats().drawCalls, 2);
    // 20 quads of two triangles each. The copy to the screen adds a draw call but no triangles to
    // the statistics.
    EXPECT_EQ(renderer().stats().triangles, 40);
    EXPECT_EQ(pixel(32, 32), kWhite);
}
