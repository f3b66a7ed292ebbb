/*
 * Renders small scenes and checks screenshots and material changes by reading pixels and
 * properties back. A Screenshot is created first and filled by the next draw: until then done is
 * false and no texture exists. It either hooks onto the main camera or gives a chosen camera a
 * render texture of its own, and destroy releases the textures. The last test covers a proxy that
 * changes the materials of an object and its active children without touching the shared ones.
 */
#include "foundation/helpers/MaterialsProxy.h"
#include "foundation/helpers/Screenshot.h"

#include "../engine/render/RenderFixture.h"

#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

using namespace engine;
using Quel::MaterialsProxy;
using Quel::Screenshot;

namespace {

int countText(const LogCapture& log, LogLevel level, const std::string& text)
{
    int n = 0;
    for (const auto& e : log.entries) {
        // The comparison adds 1 for each entry whose level and whole text match.
        n += e.level == level && e.text == text;
    }
    return n;
}

} // namespace

using ScreenshotTest = RenderTest;

TEST(Screenshot, SizesKeepTheTexturesAspect)
{
    // The smaller of the two ratios sets the scale: for 200 x 100 into 100 x 100 it is 100 / 200 =
    // 0.5, which gives 100 x 50.
    EXPECT_EQ(Screenshot::calculateSize(Vector2(100, 100), Vector2(200, 100)), Vector2(100, 50));
    EXPECT_EQ(Screenshot::calculateSize(Vector2(100, 100), Vector2(100, 200)), Vector2(50, 100));
    EXPECT_EQ(Screenshot::calculateSize(Vector2(100, 50), Vector2(200, 100)), Vector2(100, 50));
    // A single number stands for a square limit, and small textures are scaled up too: 32 x 16 is
    // doubled to 64 x 32.
    EXPECT_EQ(Screenshot::calculateSize(64.0f, Vector2(32, 16)), Vector2(64, 32));
    // The square's side is the shorter edge, 60, and what is left of the longer one is split
    // evenly: (100 - 60) / 2 = 20.
    EXPECT_EQ(Screenshot::getCenterRect(100, 60), (Rect{20, 0, 60, 60}));
    EXPECT_EQ(Screenshot::getCenterRect(30, 50), (Rect{0, 10, 30, 30}));
}

TEST_F(ScreenshotTest, CapturesTheMainCamerasNextFrame)
{
    Camera* camera = orthoCamera();
    // The tag makes this the main camera, which a Screenshot built without arguments picks.
    camera->object().setTag("MainCamera");
    quad("red", 5.0f, Color::red, 0.5f); // the middle half of the view
    Screenshot shot;
    EXPECT_FALSE(shot.done);
    EXPECT_EQ(shot.texture(), nullptr);
    draw();
    ASSERT_TRUE(shot.done);
    Texture2D* t = shot.texture();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width(), kSize);
    EXPECT_EQ(t->wrapMode(), TextureWrapMode::Clamp);
    EXPECT_TRUE(near(t->getPixel32(kSize / 2, kSize / 2), Color32(255, 0, 0, 255)));
    // This pixel near the corner lies outside the quad and shows the black background.
    EXPECT_TRUE(near(t->getPixel32(2, 2), Color32(0, 0, 0, 255)));
    step(); // the capture hook leaves the camera's object at the end of its frame
    EXPECT_EQ(camera->getComponent<Screenshot::ScreenshotInCamera>(), nullptr);

    shot.clampSize(16.0f);
    ASSERT_TRUE(shot.scaleTexture);
    EXPECT_EQ(shot.scaleTexture->width(), 16);
    EXPECT_TRUE(near(shot.scaleTexture->getPixel32(8, 8), Color32(255, 0, 0, 255)));
    // The captured texture is square, so the lower limit of 8 decides both sides.
    shot.clampSize(Vector2(32, 8));
    EXPECT_EQ(shot.scaleTexture->width(), 8);
    EXPECT_EQ(shot.scaleTexture->height(), 8);
    // Holds the texture without keeping it alive, so it turns false when destroy has really
    // deleted it.
    Ref<Texture2D> captured = shot.texture();
    shot.destroy();
    EXPECT_FALSE(captured);
    EXPECT_FALSE(shot.scaleTexture);
}

TEST_F(ScreenshotTest, RenderTextureModeDrawsIntoItsOwnTarget)
{
    Camera* camera = orthoCamera();
    quad("red", 5.0f, Color::red, 2.0f);
    Screenshot shot(16, 8, camera);
    ASSERT_TRUE(shot.renderTexture);
    EXPECT_EQ(shot.renderTexture->name, "Screenshot");
    // The camera is redirected as soon as the screenshot is built, so until destroy its picture
    // goes to the texture instead of the screen.
    EXPECT_EQ(camera->targetTexture.get(), shot.renderTexture.get());
    draw();
    ASSERT_TRUE(shot.done);
    Texture2D* t = shot.texture();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width(), 16);
    EXPECT_EQ(t->height(), 8);
    // Asking again returns the same texture and does not make a second one.
    EXPECT_EQ(shot.texture(), t);
    EXPECT_TRUE(near(t->getPixel32(8, 4), Color32(255, 0, 0, 255)));
    shot.clampSizeCenter(Vector2(8, 8)); // fitted to 8 x 4, the centred 4 x 4 square in its corner
    EXPECT_EQ(shot.scaleTexture->width(), 8);
    EXPECT_EQ(shot.scaleTexture->height(), 4);
    shot.destroy();
    EXPECT_FALSE(camera->targetTexture);
    EXPECT_FALSE(shot.renderTexture);
}

TEST_F(ScreenshotTest, WithoutACameraNothingIsCaptured)
{
    // Has to exist before the screenshot, so that an error logged while it is being built is
    // caught as well.
    LogCapture log;
    Screenshot shot;
    draw();
    EXPECT_FALSE(shot.done);
    EXPECT_EQ(countText(log, LogLevel::Error, "camera == null"), 1);
    shot.clampSize(8.0f);
    EXPECT_EQ(countText(log, LogLevel::Error, "texture == null"), 1);
}

TEST_F(ScreenshotTest, AScreenshotGoneBeforeTheFrameTakesItsHookAlong)
{
    Camera* camera = orthoCamera();
    camera->object().setTag("MainCamera");
    {
        Screenshot shot;
    }
    draw(); // the hook must not reach the deleted screenshot
    step();
    EXPECT_EQ(camera->getComponent<Screenshot::ScreenshotInCamera>(), nullptr);
}

TEST_F(ScreenshotTest, MaterialsProxySetsEachRenderersOwnCopyAndReadsTheFirst)
{
    Object* root = Object::create("rock");
    MeshRenderer* a = root->addComponent<MeshRenderer>();
    a->setSharedMaterial(new Material("unlit"));
    a->sharedMaterial()->setColor(Color(1, 0, 0, 1));
    Object* part = Object::create("part", root);
    MeshRenderer* b = part->addComponent<MeshRenderer>();
    b->setSharedMaterial(new Material("unlit"));
    b->sharedMaterial()->setColor(Color(0, 0, 1, 1));
    Object* hidden = Object::create("hidden", root);
    MeshRenderer* off = hidden->addComponent<MeshRenderer>();
    off->setSharedMaterial(new Material("unlit"));
    hidden->setActive(false);

    // Taken before the proxy writes, so the original can be compared with the renderers' own
    // copies afterwards.
    Material* shared = a->sharedMaterial();
    // Sets the alpha alone. Each renderer keeps its own red, green and blue, so one material stays
    // red and the other blue.
    MaterialsProxy::materialsProxy(root).MainColor().a(0.5f);
    EXPECT_EQ(a->material()->color(), Color(1, 0, 0, 0.5f));
    EXPECT_EQ(b->material()->color(), Color(0, 0, 1, 0.5f));
    EXPECT_EQ(shared->color(), Color(1, 0, 0, 1)); // the shared material is left alone
    EXPECT_EQ(off->material()->color(), Color::white);          // inactive parts are not reached

    auto proxy = MaterialsProxy::materialsProxy(root);
    EXPECT_EQ(proxy.colorProperty, MaterialsProxy::Property::None);
    // Choosing a property is remembered by the proxy, and the colour calls after it work on that
    // property until another is chosen.
    EXPECT_EQ(proxy.EmissiveColor().colorProperty, MaterialsProxy::Property::_EmisColor);
    proxy.rgba(Color(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(b->material()->getColor("_EmisColor"), Color(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_FLOAT_EQ(proxy.g(), 0.2f);
    proxy.AlphaCutoff(0.25f).Shininess(3.0f);
    EXPECT_EQ(b->material()->getFloat("_Cutoff"), 0.25f);
    EXPECT_EQ(proxy._Shininess(), 3.0f);
    // The helpers also take a component. Starting from the root's renderer, the change reaches the
    // child, which is then read by itself.
    MaterialsProxy::setMaterialsColor(a, MaterialsProxy::Property::_TintColor, Color::green);
    EXPECT_EQ(MaterialsProxy::getMaterialColor(b, MaterialsProxy::Property::_TintColor), Color::green);

    LogCapture log;
    Object* bare = Object::create("bare");
    // Without a renderer there is nothing to read, so each getter logs an error and returns a
    // default colour or zero.
    EXPECT_EQ(MaterialsProxy::getMaterialColor(bare, MaterialsProxy::Property::_Color), Color());
    EXPECT_EQ(MaterialsProxy::getMaterialFloat(bare, MaterialsProxy::Property::_Cutoff), 0.0f);
    EXPECT_EQ(countText(log, LogLevel::Error, "renderer == null"), 2);
    EXPECT_EQ(MaterialsProxy::propertyName(MaterialsProxy::Property::mainTextureScale), "mainTextureScale");
}
