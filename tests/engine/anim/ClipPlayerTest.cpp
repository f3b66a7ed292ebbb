/*
 * Runs a prop with two clips through a ClipPlayer and checks the bones after a known number of
 * steps. addTurn registers each clip with Resources, and the test then picks clips and speeds by
 * name. AnimWorld advances the time and captures the warning for an unknown name.
 */
#include "AnimFixture.h"

#include "engine/anim/ClipPlayer.h"

#include <gtest/gtest.h>

using namespace engine;
using anim_test::yawOf;

namespace {

// A clip that turns "Blade" from yaw 0 to 90 over one second.
AnimationClip* addTurn(const std::string& name, bool loop)
{
    auto clip = std::make_unique<AnimationClip>();
    clip->setLength(1.0f);
    clip->setLooping(loop);
    clip->setCurve("Blade", {0.0f, 1.0f}, {math::euler(0.0f, 0.0f, 0.0f), math::euler(0.0f, 90.0f, 0.0f)});
    return static_cast<AnimationClip*>(Resources::add(std::move(clip), name));
}

TEST(ClipPlayer, PlaysWithASpeedPerClipName)
{
    anim_test::AnimWorld w;
    Object* prop = Object::create("windmill");
    // Inactive while the clips and the speed are set: activation alone then starts the main clip,
    // with no call to play.
    prop->setActive(false);
    Object* blade = Object::create("Blade", prop);
    Object* other = Object::create("Post", prop);
    other->transform().setLocalRotation(math::euler(0.0f, 5.0f, 0.0f));
    auto* player = prop->addComponent<ClipPlayer>();
    player->clip = addTurn("props/Take 001", false);
    player->clips = {addTurn("props/spin", true)};
    player->setSpeed("Take 001", 2.0f);
    prop->setActive(true);
    EXPECT_TRUE(player->isPlaying("Take 001"));

    w.step(15); // a quarter second at speed 2: half the clip
    EXPECT_NEAR(yawOf(blade->transform().localRotation()), 45.0f, 0.5f);
    // 31 steps at speed 2 make 31 / 60 * 2 = 1.03 s of clip time, just past its end at 1 s.
    w.step(16);
    EXPECT_FALSE(player->isPlaying()) << "a clip that does not loop stops at its end";
    EXPECT_NEAR(yawOf(blade->transform().localRotation()), 90.0f, 1e-3f);
    EXPECT_NEAR(yawOf(other->transform().localRotation()), 5.0f, 1e-3f) << "bones the clip does not key stay";

    // The full resource path works here as well as the last part of it, and the speed set for the
    // other clip does not carry over.
    EXPECT_TRUE(player->play("props/spin"));
    EXPECT_FLOAT_EQ(player->speed("spin"), 1.0f);
    w.step(90);
    EXPECT_TRUE(player->isPlaying("spin"));

    EXPECT_FALSE(player->play("nothing"));
    EXPECT_EQ(w.logs.count(LogLevel::Warning, "ClipPlayer has no such clip"), 1);
}

} // namespace
