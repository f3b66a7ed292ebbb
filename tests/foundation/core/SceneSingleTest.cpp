/*
 * Builds a small level under an inactive root and checks what activation does: the component
 * becomes the singleton, renames its root, prepares the lights and finds the actor containers.
 * Destroying the root must clear the singleton and turn the fog off.
 */
#include "QuelFixture.h"

#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "foundation/core/SceneSingle.h"

using namespace engine;
using Quel::SceneSingle;

using SceneSingleTest = QuelFixture;

TEST_F(SceneSingleTest, PreparesTheLightsOfItsScene)
{
    // Bit 5 is 0x20, so a full mask without it is 0xFFFFFFDF.
    constexpr uint32_t kUiBit = 1u << 5;
    Object* root = Object::create("level");
    root->setActive(false);
    auto* single = root->addComponent<SceneSingle>();
    // Matches "lamp1" by part of the name but not "spot", so only the first is switched on.
    single->lightsName = "lamp";
    Light* sun = Object::create("sun", root)->addComponent<Light>();
    Object* lampObject = Object::create("lamp1", root);
    lampObject->setActive(false);
    Light* lamp = lampObject->addComponent<Light>();
    Object* otherObject = Object::create("spot", root);
    otherObject->setActive(false);
    otherObject->addComponent<Light>();
    Object::create("myActors", Object::create("actors", root));
    // Turned on here so that the final check can see it go off.
    RenderSettings::active().fog = true;

    root->setActive(true);
    EXPECT_EQ(SceneSingle::singleton(), single);
    EXPECT_EQ(root->name(), "sceneRoot");
    EXPECT_EQ(sun->cullingMask, 0xFFFFFFFFu ^ kUiBit) << "an active light loses the UI layer";
    EXPECT_EQ(lamp->cullingMask, 0xFFFFFFFFu) << "an inactive light keeps its mask";
    EXPECT_TRUE(lampObject->activeSelf()) << "named like lightsName";
    EXPECT_FALSE(otherObject->activeSelf());
    single->closeLights();
    EXPECT_FALSE(lampObject->activeSelf());
    EXPECT_EQ(single->actorsT(), &root->find("actors")->transform());
    EXPECT_EQ(single->myActorsT(), &root->find("actors/myActors")->transform());

    destroyImmediate(root);
    EXPECT_EQ(SceneSingle::singleton(), nullptr);
    EXPECT_FALSE(RenderSettings::active().fog);
}
