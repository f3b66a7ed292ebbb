/*
 * Tests how the look of a scene is read from JSON and how fog and sky then appear on screen.
 * Section readers fill the settings of the scene they are handed, while resource files are loaded
 * by name from a folder the test sets. The file tests share one rule: a value that does not fit is
 * logged and left at its default while the rest still applies, and only a broken whole yields no
 * object. The log capture counts those errors.
 */
#include "RenderFixture.h"

#include "../platform/TempFolder.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneSection.h"
#include "engine/render/Light.h"
#include "engine/render/PostProcessProfile.h"
#include "engine/render/RenderSettings.h"
#include "engine/platform/Files.h"
#include "engine/render/Material.h"
#include "engine/scene/Resources.h"

#include <nlohmann/json.hpp>

using namespace engine;

TEST_F(RenderTest, SceneFileSectionSetsThatScenesLook)
{
    Scene& level = world.createScene("level");
    world.setActiveScene(&level);
    // The section names its sun by object name, so the light is made before the section is read.
    Object* sunObject = Object::create("Directional Light");
    auto* sun = sunObject->addComponent<Light>();
    // Readers are looked up by section name and the result is a pointer, so it is checked before
    // the call through it.
    const SceneSectionReader* read = sceneSectionReader("renderSettings");
    ASSERT_NE(read, nullptr);
    (*read)(level, nlohmann::json::parse(R"({
        "fog": true, "fogColor": [0.5, 0.6, 0.7], "fogMode": "Linear", "fogStart": 10, "fogEnd": 90,
        "ambientSkyColor": [0.1, 0.2, 0.3, 1],
        "skybox": {"shader": "sky", "_TopColor": [0, 0, 1], "_Exponent": 2},
        "sun": "Directional Light"
    })"));
    RenderSettings& s = RenderSettings::active();
    EXPECT_TRUE(s.fog);
    EXPECT_EQ(s.fogMode, FogMode::Linear);
    EXPECT_FLOAT_EQ(s.fogEnd, 90.0f);
    EXPECT_FLOAT_EQ(s.fogColor.g, 0.6f);
    EXPECT_FLOAT_EQ(s.ambientSkyColor.b, 0.3f);
    ASSERT_TRUE(s.skybox);
    EXPECT_EQ(s.skybox->getColor("_TopColor"), Color(0.0f, 0.0f, 1.0f));
    EXPECT_FLOAT_EQ(s.skybox->getFloat("_Exponent"), 2.0f);
    EXPECT_EQ(s.sun.get(), sun);

    Scene& other = world.createScene("other");
    world.setActiveScene(&other);
    EXPECT_FALSE(RenderSettings::active().fog) << "each scene keeps its own";
    RenderSettings::active().fogDensity = 0.5f;
    world.setActiveScene(&level);
    // The section did not mention fogDensity, so this is the default. The 0.5 written while the
    // other scene was active must not show up here.
    EXPECT_FLOAT_EQ(RenderSettings::active().fogDensity, 0.01f);
}

TEST_F(RenderTest, BrokenSettingsAreLoggedAndSkipped)
{
    LogCapture log;
    Scene& level = world.createScene("level");
    (*sceneSectionReader("renderSettings"))(level,
                                            nlohmann::json::parse(R"({"fog": "yes", "fogEnd": 50, "x": 1})"));
    // The three keys give one error in all. The text given for fog leaves it false, and the good
    // fogEnd beside it is still taken.
    EXPECT_EQ(log.errors(), 1);
    // This scene was never made active, so its settings are fetched by scene instead of through
    // the active ones.
    EXPECT_FALSE(RenderSettings::of(level).fog);
    EXPECT_FLOAT_EQ(RenderSettings::of(level).fogEnd, 50.0f);
}

TEST_F(RenderTest, SkiesAndMaterialFilesWithValuesOfTheWrongTypeAreLoggedNotFatal)
{
    // One row: the sky's JSON, whether a material should come of it, and text its single error
    // must contain.
    struct Case {
        const char* sky;
        bool made;
        const char* error;
    };
    // A shader or name of the wrong type spoils the whole material, while a bad property costs
    // only itself. 1e300 is valid JSON but far above the largest float, about 3.4e38, so it counts
    // as not fitting.
    const Case skies[] = {
        {R"({"shader": 5})", false, "renderSettings.skybox of scene \"level\" is not a material"},
        {R"({"shader": "sky", "name": []})", false, "is not a material"},
        {R"({"shader": "sky", "_TopColor": ["x", 1, 1]})", true, "renderSettings.skybox._TopColor"},
        {R"({"shader": "sky", "_Exponent": 1e300})", true, "renderSettings.skybox._Exponent"},
    };
    for (const Case& c : skies) {
        // A fresh capture for each row keeps errors of earlier rows out of the count.
        LogCapture log;
        Scene& level = world.createScene("level");
        (*sceneSectionReader("renderSettings"))(level, nlohmann::json::parse(std::string(R"({"skybox": )") + c.sky + "}"));
        EXPECT_EQ(static_cast<bool>(RenderSettings::of(level).skybox), c.made) << c.sky;
        EXPECT_EQ(log.count(LogLevel::Error, c.error), 1) << c.sky;
        // The next row creates a scene of the same name, so this one is removed first.
        world.unloadScene(level);
    }

    engine::test::TempFolder dir;
    // The folder is static state shared by later tests, so it is cleared again at the end, before
    // the temporary one goes out of scope.
    Resources::setFolder(dir.path());
    ASSERT_TRUE(files::writeTextAtomic(dir / "odd.material.json",
                                       R"({"shader": "lit", "properties": {"_C": ["x", 1, 1], "_G": 0.5}})"));
    ASSERT_TRUE(files::writeTextAtomic(dir / "nameless.material.json", R"({"shader": 7})"));
    LogCapture log;
    // Resources are asked for by bare name; the type loaded decides the suffix, here
    // .material.json.
    Material* odd = Resources::load<Material>("odd");
    ASSERT_NE(odd, nullptr);
    EXPECT_FLOAT_EQ(odd->getFloat("_G"), 0.5f);
    // The search is for an exact piece of text, so the two spaces between message and field
    // matter.
    EXPECT_EQ(log.count(LogLevel::Error, "material property does not fit  property=_C"), 1);
    EXPECT_EQ(Resources::load<Material>("nameless"), nullptr);
    EXPECT_EQ(log.count(LogLevel::Error, "material needs a shader"), 1);
    Resources::setFolder({});
}

TEST_F(RenderTest, APostProcessFileSetsItsEffectsAndLogsWhatDoesNotFit)
{
    engine::test::TempFolder dir;
    Resources::setFolder(dir.path());
    ASSERT_TRUE(files::writeTextAtomic(dir / "look.postprocess.json", R"({
        "ambientOcclusion": {"active": false},
        "depthOfField": {"focusDistance": 4, "maxBlur": "lots"},
        "bloom": {"active": true, "threshold": 0.7},
        "grain": {}})"));
    // An array parses without trouble, so this file gets past the parser and is turned down for
    // not being an object.
    ASSERT_TRUE(files::writeTextAtomic(dir / "list.postprocess.json", "[]"));
    LogCapture log;
    auto* look = Resources::load<PostProcessProfile>("look");
    ASSERT_NE(look, nullptr);
    EXPECT_FALSE(look->isActive("AmbientOcclusion"));
    EXPECT_FALSE(look->isActive("DepthOfField")) << "left out: the default";
    EXPECT_FLOAT_EQ(look->get<DepthOfField>()->focusDistance, 4.0f);
    // Compared with a freshly built effect instead of a number, so the test holds when the default
    // is changed.
    EXPECT_FLOAT_EQ(look->get<DepthOfField>()->maxBlur, DepthOfField().maxBlur);
    EXPECT_TRUE(look->isActive("Bloom"));
    EXPECT_FLOAT_EQ(look->get<Bloom>()->threshold, 0.7f);
    EXPECT_EQ(log.count(LogLevel::Error, "post-process setting does not fit  setting=maxBlur"), 1);
    EXPECT_EQ(log.count(LogLevel::Error, "unknown post-process effect  effect=grain"), 1);
    EXPECT_EQ(Resources::load<PostProcessProfile>("list"), nullptr);
    EXPECT_EQ(log.count(LogLevel::Error, "post-process profile is no JSON object"), 1);
    Resources::setFolder({});
}

TEST_F(RenderTest, FogFadesDistanceToItsColour)
{
    orthoCamera();
    RenderSettings& s = RenderSettings::active();
    s.fog = true;
    s.fogMode = FogMode::Linear;
    s.fogColor = Color(0.0f, 0.0f, 1.0f);
    s.fogStart = 10.0f;
    s.fogEnd = 20.0f;
    // The quad fills the view, and an orthographic camera shows it at the same size at any depth,
    // so moving it changes nothing but the fog.
    MeshRenderer* q = quad("q", 5.0f, Color::red);
    draw();
    EXPECT_EQ(pixel(32, 32), Color32(255, 0, 0, 255));
    q->transform().setPosition(Vector3(0.0f, 0.0f, 15.0f));
    draw();
    // Linear fog at 15 is (15 - 10) / (20 - 10) = 0.5, half red and half blue, or 127.5 a channel;
    // the tolerance absorbs the rounding. At 5 there is no fog yet, and at 30 it is complete.
    EXPECT_TRUE(near(pixel(32, 32), Color32(128, 0, 128, 255), 2));
    q->transform().setPosition(Vector3(0.0f, 0.0f, 30.0f));
    draw();
    EXPECT_EQ(pixel(32, 32), Color32(0, 0, 255, 255));
}

TEST_F(RenderTest, SkyShowsItsGradientBehindEverything)
{
    Camera* c = orthoCamera();
    // A perspective camera looks along a different direction in each row, which is what the
    // gradient needs; orthographic rays are all parallel.
    c->orthographic = false;
    c->clearFlags = CameraClearFlags::Skybox;
    auto* sky = new Material("sky");
    sky->setColor("_TopColor", Color::blue);
    sky->setColor("_HorizonColor", Color::white);
    sky->setColor("_GroundColor", Color::green);
    RenderSettings::active().skybox = sky;
    quad("q", 5.0f, Color::red, 0.2f);
    draw();
    EXPECT_EQ(pixel(32, 32), Color32(255, 0, 0, 255));
    Color32 up = pixel(32, 62);
    Color32 down = pixel(32, 1);
    // Between the white horizon and the blue top, blue stays full while green falls. Below the
    // horizon, green stays full while blue falls.
    EXPECT_GT(up.b, up.g) << "bluer above the horizon";
    EXPECT_GT(down.g, down.b) << "greener below";
}
