/*
 * Tests what post-processing, quality levels and light masks do to the finished image, along with
 * the bookkeeping behind them. The image tests mostly draw a scene, read a few pixels, change one
 * setting and draw again, so that the difference comes from that setting. Quality levels are
 * global state, which the fixture puts back for level 0 after each test.
 */
#include "RenderFixture.h"

#include "engine/render/Light.h"
#include "engine/render/PostProcessProfile.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shapes.h"

using namespace engine;

TEST_F(RenderTest, ProfileStartsWithBloomAndDepthOfFieldOff)
{
    PostProcessProfile p;
    ASSERT_EQ(p.effects().size(), 3u);
    EXPECT_EQ(p.effects()[0]->typeName(), "AmbientOcclusion");
    EXPECT_TRUE(p.isActive("AmbientOcclusion"));
    EXPECT_FALSE(p.isActive("Bloom"));
    EXPECT_FALSE(p.isActive("DepthOfField"));
    EXPECT_TRUE(p.setActive("Bloom", true));
    EXPECT_TRUE(p.get<Bloom>()->active);
    // An effect the profile does not hold is reported by a false return; nothing is added for it.
    EXPECT_FALSE(p.setActive("Vignette", true));
}

TEST_F(RenderTest, BloomSpreadsBrightLightIntoItsSurroundings)
{
    Camera* c = orthoCamera();
    auto* profile = new PostProcessProfile();
    // Ambient occlusion is on in a new profile, so it is switched off to leave bloom as the one
    // effect under test.
    profile->setActive("AmbientOcclusion", false);
    c->postProcessing = profile;
    quad("bright", 5.0f, Color::white, 0.2f);
    draw();
    // The view is 2 m over 64 pixels, or 32 pixels a metre. A half side of 0.2 m reaches 6.4
    // pixels from the middle, so 9 pixels out is black until bloom spreads there.
    Color32 beside = pixel(32 + 9, 32);
    EXPECT_EQ(beside, Color32(0, 0, 0, 255));
    profile->setActive("Bloom", true);
    draw();
    EXPECT_GT(pixel(32 + 9, 32).r, 4) << "a glow around the white square";
    EXPECT_EQ(pixel(32, 32), Color32(255, 255, 255, 255));
}

TEST_F(RenderTest, DepthOfFieldBlursWhatIsOutOfFocus)
{
    Camera* c = orthoCamera();
    c->orthographic = false;
    c->fieldOfView = 60.0f;
    auto* profile = new PostProcessProfile();
    profile->setActive("AmbientOcclusion", false);
    auto* dof = profile->get<DepthOfField>();
    dof->focusDistance = 2.0f;
    dof->focusRange = 1.0f;
    dof->maxBlur = 6.0f;
    c->postProcessing = profile;
    quad("far", 40.0f, Color::white, 4.0f); // an edge at the middle of the screen, far out of focus
    quad("black", 39.0f, Color::black, 0.0f);
    draw();
    // Counts the pixels of row 40 that are neither nearly black nor nearly white. It reads the
    // latest draw, so it must be called again after each one. At depth 40 and 60 degrees the
    // view's half height is 23.1 m, so the square's 4 m half side is about 5.5 pixels; row 40 lies
    // beyond that and turns grey only through blur.
    auto edgeWidth = [&] {
        int grey = 0;
        for (int x = 0; x < kSize; ++x) {
            int r = pixel(x, 40).r;
            grey += (r > 20 && r < 235) ? 1 : 0;
        }
        return grey;
    };
    int sharp = edgeWidth();
    profile->setActive("DepthOfField", true);
    draw();
    EXPECT_GT(edgeWidth(), sharp + 2);
}

TEST_F(RenderTest, AmbientOcclusionDarkensCorners)
{
    Camera* c = orthoCamera();
    c->orthographic = false;
    c->transform().setPosition(Vector3(0.0f, 1.5f, -3.0f));
    c->transform().lookAt(Vector3(0.0f, 0.0f, 0.5f));
    // The test adds no light, so the ambient colours are what brightens the boxes and what
    // occlusion can take away.
    RenderSettings::active().ambientEquatorColor = Color::white;
    RenderSettings::active().ambientSkyColor = Color::white;
    auto* floor = Object::create("floor")->addComponent<BevelBox>();
    floor->size = Vector3(6.0f, 0.2f, 6.0f);
    floor->bevel = 0.0f;
    floor->color = Color::white;
    auto* wall = Object::create("wall")->addComponent<BevelBox>();
    wall->transform().setPosition(Vector3(0.0f, 1.0f, 1.0f));
    wall->size = Vector3(6.0f, 2.0f, 0.2f);
    wall->bevel = 0.0f;
    wall->color = Color::white;
    auto* profile = new PostProcessProfile();
    c->postProcessing = profile;
    profile->setActive("AmbientOcclusion", false);
    // Where the floor meets the wall, seen from the camera.
    Vector3 corner = c->worldToScreenPoint(Vector3(0.0f, 0.12f, 0.88f));
    // The floor's top is at y 0.1 and the wall's front at z 0.9, so the projected point lies 0.02
    // m from both, deep in the crease.
    int x = static_cast<int>(corner.x);
    int y = static_cast<int>(corner.y);
    draw();
    int plain = pixel(x, y).r;
    profile->setActive("AmbientOcclusion", true);
    draw();
    EXPECT_LT(pixel(x, y).r, plain - 10);
}

TEST_F(RenderTest, QualityLevelsAreNamedAndClamped)
{
    std::vector<std::string> names = QualitySettings::names();
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names[0], "Low");
    EXPECT_EQ(names[2], "High");
    QualitySettings::setLevel(2);
    EXPECT_EQ(QualitySettings::level(), 2);
    // The fixture alters only the scale and the antialiasing of level 0, so its shadow map size is
    // still the configured one.
    EXPECT_GT(QualitySettings::current().shadowMapSize, QualitySettings::settings(0).shadowMapSize);
    // Out-of-range levels go to the nearest valid end instead of being refused.
    QualitySettings::setLevel(99);
    EXPECT_EQ(QualitySettings::level(), QualitySettings::count() - 1);
    QualitySettings::setLevel(-1);
    EXPECT_EQ(QualitySettings::level(), 0);
}

TEST_F(RenderTest, ResolutionScaleDrawsSmallerAndFillsTheScreen)
{
    // Level 0 is the active level, so editing it in place affects the next draw. The fixture's
    // destructor undoes the edit.
    QualitySettings::settings(0).resolutionScale = 0.5f;
    orthoCamera();
    quad("q", 5.0f, Color::red, 0.5f);
    draw();
    EXPECT_EQ(pixel(32, 32), Color32(255, 0, 0, 255));
    EXPECT_EQ(pixel(2, 2), Color32(0, 0, 0, 255));
    // The image read back keeps the full 64 * 64 * 4 = 16384 bytes although the scene is drawn at
    // half scale.
    EXPECT_EQ(pixels_.size(), static_cast<std::size_t>(kSize * kSize * 4));
}

TEST_F(RenderTest, LightCullingMaskLeavesLayersUnlit)
{
    orthoCamera();
    // With the ambient colours black, the sun is the only light left, so a quad it skips stays
    // dark.
    RenderSettings::active().ambientSkyColor = Color::black;
    RenderSettings::active().ambientEquatorColor = Color::black;
    RenderSettings::active().ambientGroundColor = Color::black;
    auto* sun = Object::create("sun")->addComponent<Light>();
    sun->transform().setForward(Vector3(0.0f, 0.0f, 1.0f)); // shining away from the camera, onto the quads
    MeshRenderer* lit = quad("lit", 5.0f, Color::white, 0.5f, "lit");
    lit->transform().setPosition(Vector3(-0.5f, 0.0f, 5.0f));
    MeshRenderer* dark = quad("dark", 5.0f, Color::white, 0.5f, "lit");
    dark->transform().setPosition(Vector3(0.5f, 0.0f, 5.0f));
    dark->object().setLayer(3);
    // Clears bit 3 alone: the sun lights every layer but the right quad's. The quads fill columns
    // 0 to 32 and 32 to 64, hence the samples at 16 and 48.
    sun->cullingMask = ~(1u << 3);
    draw();
    EXPECT_GT(pixel(16, 32).r, 200);
    EXPECT_LT(pixel(48, 32).r, 10);
}
