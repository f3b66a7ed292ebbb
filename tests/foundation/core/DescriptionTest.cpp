/*
 * Exercises scene scripts on a real world: labels that describe a target, signs that turn with the
 * camera, shader and camera reports, and random points in a box collider. The scripts report
 * problems through the log, and the fixture keeps those entries, so many checks look for an exact
 * log text. Objects are built by hand with their components in the order the scripts need, and a
 * frame is stepped only where a script works per frame.
 */
#include "foundation/core/Bounding.h"
#include "foundation/core/BoundsEx.h"
#include "foundation/core/Description.h"
#include "foundation/core/Face2Camera.h"
#include "foundation/data/PrintAllShaderNames.h"
#include "foundation/data/PrintInfo.h"

#include "QuelFixture.h"

#include "engine/core/MathQuaternion.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"

using namespace engine;

using SceneScriptsTest = QuelFixture;

TEST_F(SceneScriptsTest, DescriptionsLabelTheirObjectAboveTheirTarget)
{
    // The layer table belongs to the process, so the name is kept here and put back at the end.
    const std::string shipped = Layers::layerToName(9);
    Layers::setName(9, "labels");
    Object* root = Object::create("labels");
    auto* config = root->addComponent<Quel::DescriptionConfig>();
    config->angleY = 90.0f;
    config->anchor = TextAnchor::LowerLeft;
    config->color = Color::yellow;
    config->layer = "labels";
    Object* target = Object::create("rock");
    target->transform().setPosition(Vector3(1, 2, 3));
    Object* label = Object::create("Big Rock", root);
    // The child has no scripts. It is there to show that the layer is passed down the label's
    // tree.
    Object::create("child", label);
    auto* text = label->addComponent<TextMesh>();
    auto* description = label->addComponent<Quel::Description>();
    description->target = target;
    description->descriptionA = "heavy";
    description->descriptionC = "grabbable";

    config->refresh();
    // The blank in the object's name becomes a line break, and the two descriptions set above
    // follow on lines of their own.
    EXPECT_EQ(text->text(), "Big\nRock\nheavy\ngrabbable");
    // The label keeps the target's x and z and stands 1.75 above it. The config's angle of 90
    // about y turns forward from +z to +x.
    EXPECT_TRUE(math::nearlyEqual(label->transform().position(), Vector3(1, 3.75f, 3)));
    EXPECT_TRUE(math::nearlyEqual(label->transform().forward(), Vector3(1, 0, 0)));
    EXPECT_EQ(text->anchor(), TextAnchor::LowerLeft);
    EXPECT_EQ(text->color(), Color::yellow);
    EXPECT_EQ(label->layer(), 9);
    EXPECT_EQ(label->child(0)->layer(), 9);

    config->layer = "no such layer"; // refused, not set to -1
    // Moved off layer 9 first, so the check below shows that a refused name leaves the current
    // layer alone.
    label->setLayer(0);
    description->refresh();
    EXPECT_EQ(label->layer(), 0);
    EXPECT_TRUE(logged("layer == -1  layer=no such layer"));
    Layers::setName(9, shipped);
}

TEST_F(SceneScriptsTest, ADescriptionNeedsAConfigAboveIt)
{
    Object* label = Object::create("alone");
    label->addComponent<TextMesh>();
    auto* description = label->addComponent<Quel::Description>();
    // The missing config is logged, and the text still ends up as the object's name.
    description->refresh();
    EXPECT_TRUE(logged("descriptionConfig == null"));
    EXPECT_EQ(label->getComponent<TextMesh>()->text(), "alone");
}

TEST_F(SceneScriptsTest, Face2CameraTurnsWithTheMainCameraWhileSeen)
{
    Object* cam = Object::create("camera");
    cam->setTag("MainCamera");
    cam->addComponent<Camera>();
    cam->transform().setRotation(math::euler(Vector3(0, 30, 0)));
    Object* sign = Object::create("sign");
    sign->addComponent<MeshRenderer>();
    auto* face = sign->addComponent<Quel::Face2Camera>();
    // Set as soon as the component is added, before a frame has run, so the renderer has to be on
    // the object first.
    EXPECT_NE(face->_renderer.get(), nullptr);
    step();
    // The sign takes the camera's direction. It does not aim at the camera's position.
    EXPECT_TRUE(math::nearlyEqual(sign->transform().forward(), cam->transform().forward()));

    ScriptNotices::becameInvisible(*face);
    // Being unseen disables the script, so the camera's turn to 80 degrees leaves the sign at 30
    // until it is seen again and a frame has run.
    EXPECT_FALSE(face->enabled());
    cam->transform().setRotation(math::euler(Vector3(0, 80, 0)));
    step();
    EXPECT_FALSE(math::nearlyEqual(sign->transform().forward(), cam->transform().forward()));
    ScriptNotices::becameVisible(*face);
    step();
    EXPECT_TRUE(math::nearlyEqual(sign->transform().forward(), cam->transform().forward()));

    Object::create("bare")->addComponent<Quel::Face2Camera>();
    // Logged on adding the component, with no step in between.
    EXPECT_TRUE(logged("renderer == null"));
}

TEST_F(SceneScriptsTest, ShaderNamesAreListedOnceOrEveryTime)
{
    Object* root = Object::create("root");
    const char* shaders[] = {"lit", "unlit", "lit"};
    for (int i = 0; i < 3; ++i) {
        Object* part = Object::create("part" + std::to_string(i), root);
        part->addComponent<MeshRenderer>()->setSharedMaterial(new Material(shaders[i]));
    }
    // Only the root is passed. The renderers sit on its children, so the search has to go down the
    // tree.
    std::vector<Transform*> roots = {&root->transform()};
    Quel::PrintAllShaderNames::printShaderNames(roots);
    Quel::PrintAllShaderNames::printAllShaderNames(roots);
    // The first report lists a shader name once, so "lit" on part0 and part2 counts as one and the
    // total is 2. The second has a line per renderer and a total of 3. Both are compared whole,
    // blanks included.
    EXPECT_TRUE(logged("Searched 2 shaders : \n    lit\n    unlit\n"));
    EXPECT_TRUE(logged("Searched 3 shaders : \nshader.name: lit    transform.name: part0\n"
                       "shader.name: unlit    transform.name: part1\nshader.name: lit    transform.name: part2\n"));
}

TEST_F(SceneScriptsTest, TheCameraReportNeedsAMainCamera)
{
    // Asked before a camera exists, the report is an empty string.
    EXPECT_EQ(Quel::PrintInfo::cameraInfo(), "");
    Object* cam = Object::create("camera");
    cam->setTag("MainCamera");
    cam->addComponent<Camera>();
    std::string info = Quel::PrintInfo::cameraInfo();
    // Only the label of pixelRect is checked, as its numbers depend on the screen size.
    EXPECT_NE(info.find("rect=(x:0.000000, y:0.000000, width:1.000000, height:1.000000)\npixelRect="),
              std::string::npos);
    EXPECT_NE(info.find("\npixelWidth="), std::string::npos);
}

TEST_F(SceneScriptsTest, BoxColliderPointsIgnoreRotationAndScale)
{
    Object* o = Object::create("box");
    o->transform().setPosition(Vector3(5, 0, 0));
    o->transform().setRotation(math::euler(Vector3(0, 45, 0)));
    o->transform().setLocalScale(Vector3(3.0f));
    auto* box = o->addComponent<BoxCollider>();
    box->center = Vector3(0, 1, 0);
    // A thin rod along x makes a wrong transform visible: turned by 45 degrees, its points would
    // stray up to about 0.7 along z.
    box->size = Vector3(2, 0.001f, 0.001f);
    Random::seed(4);
    for (int i = 0; i < 200; ++i) {
        Vector3 p = Quel::BoundsEx::getRandomPoint(*box);
        // Only the object's position and the collider's centre count: 5 + 0 plus or minus 1 gives
        // 4..6. Scaled by 3, x would reach from 2 to 8 and y would be 3.
        EXPECT_GE(p.x, 4.0f);
        EXPECT_LE(p.x, 6.0f);
        EXPECT_NEAR(p.y, 1.0f, 0.001f);
        EXPECT_NEAR(p.z, 0.0f, 0.001f);
    }
}
