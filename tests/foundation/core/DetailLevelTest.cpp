/*
 * Checks three small components in a TestWorld: one switches its object by detail level, one
 * destroys what it guards, one sets a clip's speed. Ref handles serve as probes, since a Ref tests
 * false once its target has been destroyed.
 */
#include "engine/anim/ClipPlayer.h"
#include "foundation/core/AnimationSpeed.h"
#include "foundation/core/AutoDelectObject.h"
#include "foundation/core/DetailLevel.h"

#include "../Support.h"

#include "engine/scene/Resource.h"
#include "engine/scene/Resources.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(DetailLevel, ShowsItsObjectOnlyFromItsLevelUp)
{
    TestWorld world;
    Object* tree = Object::create("tree");
    auto* detail = tree->addComponent<Quel::DetailLevel>();
    detail->level = 2;
    tree->sendMessage("onDetailLevel", 2);
    EXPECT_TRUE(tree->activeSelf());
    tree->sendMessage("onDetailLevel", 1);
    EXPECT_FALSE(tree->activeSelf());
    // The object is inactive by now, so this shows that the component can also bring it back: 3 is
    // above its level 2.
    detail->onDetailLevel(3);
    EXPECT_TRUE(tree->activeSelf());
}

TEST(AutoDelectObject, DestroysItsObjectWhenDisposed)
{
    TestWorld world;
    Ref<Object> temp = Object::create("temp");
    Ref<Instance> loose;
    Ref<Instance> kept;
    {
        Quel::AutoDelectObject guard(temp.get());
        auto* made = new TextAsset(); // made at run time, owned by nobody
        loose = made;
        Quel::AutoDelectObject looseGuard(made);
        kept = Resources::add(std::make_unique<TextAsset>(), "kept");
        Quel::AutoDelectObject keptGuard(kept.get());
        keptGuard.Dispose();
        EXPECT_FALSE(kept);
        // A second Dispose must do nothing, because the guard's destructor still runs after an
        // explicit one.
        keptGuard.Dispose();
        EXPECT_TRUE(temp);
    }
    // No world step lies between the block's end and these checks, so the guards destroy at once.
    EXPECT_FALSE(temp);
    EXPECT_FALSE(loose);
}

TEST(AnimationSpeed, SetsItsClipsSpeedAtStart)
{
    TestWorld world;
    Object* prop = Object::create("windmill");
    auto* player = prop->addComponent<ClipPlayer>();
    auto* speed = prop->addComponent<Quel::AnimationSpeed>();
    EXPECT_EQ(speed->animationName, "Take 001");
    speed->speed = 2.5f;
    // Setting the field alone changes nothing; the first step applies it, and only to the named
    // clip.
    EXPECT_FLOAT_EQ(player->speed("Take 001"), 1.0f);
    world.step();
    EXPECT_FLOAT_EQ(player->speed("Take 001"), 2.5f);
    EXPECT_FLOAT_EQ(player->speed("other"), 1.0f);
}
