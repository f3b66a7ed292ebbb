/*
 * Drives button animations, fold-out menus and cooldown shades through a real UI tree and checks
 * scale, colour, rotation and active state at exact frames. Each fixture builds its tree inside
 * makeRoot(), while the root is still inactive, so components wake with their children and
 * settings in place. Input then comes from injected fingers or from setIsOn(), and step() advances
 * time by 1/64 s a frame. The frame counts follow from the animation durations, so a changed
 * duration or frame length means working them out again.
 */
#include "UIFixture.h"

#include "engine/core/MathQuaternion.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "ui/controls/ButtonAnimation.h"
#include "ui/controls/ButtonGroup.h"
#include "ui/controls/CoolDown.h"

#include <cmath>

using namespace Quel::UI;
using engine::Vector2;
using engine::Vector3;

// Puts a 200 x 200 button in the middle of the 1280 x 720 screen, so a finger at (640, 360) hits
// it. The tests watch the scale of its child "icon", not of the button itself.
class ButtonFeel : public UIFixture {
protected:
    void SetUp() override
    {
        makeRoot([this](engine::Object& r) {
            UIPanel* p = panel(&r, "hud", 0, UIPanel::VisibleStateInAwake::Show);
            engine::Object* b = image(p->object().find("view"), "jump", Vector2(200.0f, 200.0f));
            b->addComponent<engine::Button>();
            icon = image(b, "icon", Vector2(100.0f, 100.0f));
            b->addComponent<ButtonAnimation>();
        });
        step();
    }
    float iconScale() const { return icon->transform().localScale().x; }

    engine::Object* icon = nullptr;
};

TEST_F(ButtonFeel, ThePressedIconJumpsAndSpringsBackPastOneToExactlyOneWhilePaused)
{
    // At time scale 0 the icon can only move if the animation runs on unscaled time. The scale is
    // set through a static call, so the test puts it back to 1 at the end.
    engine::Time::setTimeScale(0.0f);
    down(1, Vector2(640, 360));
    step();
    EXPECT_EQ(iconScale(), 1.5f);
    up(1, Vector2(640, 360));
    step();
    // Tracks the smallest scale over the spring, since the dip below 1 lasts only some frames and
    // the final value alone would not show it.
    float least = iconScale();
    for (int i = 0; i < 40; ++i) {
        step();
        least = std::min(least, iconScale());
    }
    EXPECT_LT(least, 1.0f) << "the spring overshoots";
    EXPECT_EQ(iconScale(), 1.0f);
    engine::Time::setTimeScale(1.0f);
}

TEST_F(ButtonFeel, APressDuringTheSpringCutsItOff)
{
    click(Vector2(640, 360));
    step(5);
    EXPECT_LT(iconScale(), 1.5f);
    down(1, Vector2(640, 360));
    // Several frames pass before the check: a spring still running would have pulled the scale
    // below 1.5 again.
    step(3);
    EXPECT_EQ(iconScale(), 1.5f);
}

TEST_F(ButtonFeel, AToggleSpringsTheGraphicItShows)
{
    engine::Object* t = image(root, "sound", Vector2(100.0f, 100.0f));
    auto* toggle = t->addComponent<engine::Toggle>();
    engine::Object* check = image(t, "check", Vector2(50.0f, 50.0f));
    toggle->graphic = check->getComponent<engine::Image>();
    toggle->targetGraphic = t->getComponent<engine::Image>();
    auto* animation = t->addComponent<ButtonAnimation>();
    toggle->setIsOn(true);
    // The target follows the state: the check mark while on, the toggle's own image while off. The
    // root, with neither a button nor a toggle, gives no target.
    EXPECT_EQ(animation->target(), check);
    toggle->setIsOn(false);
    EXPECT_EQ(animation->target(), t);
    EXPECT_EQ(root->addComponent<ButtonAnimation>()->target(), nullptr);
}

class FoldOut : public UIFixture {
protected:
    /// A menu: the toggle first, then three buttons, one tagged to stay out, one plain image.
    void build(bool animated, bool preOneFade = true)
    {
        // The menu stays inactive until the end, so the group and its animation start with all
        // children, the tag, childName and preOneFade already set. Of the five buttons and images
        // after the toggle, three count: "kept" is excluded by its tag and "label" has no Button.
        makeRoot([&](engine::Object& r) {
            engine::Object* bar = rect(&r, "bar", Vector2(600.0f, 100.0f));
            bar->addComponent<engine::ToggleGroup>()->allowSwitchOff = true;
            menu = rect(bar, "menu", Vector2(600.0f, 100.0f));
            menu->setActive(false);
            toggle = image(menu, "open", Vector2(80.0f, 80.0f))->addComponent<engine::Toggle>();
            for (int i = 0; i < 3; ++i) {
                engine::Object* b = image(menu, "b" + std::to_string(i), Vector2(80.0f, 80.0f));
                b->addComponent<engine::Button>();
                image(b, "icon", Vector2(60.0f, 60.0f));
            }
            image(menu, "kept", Vector2(80.0f, 80.0f))->addComponent<engine::Button>();
            menu->find("kept")->setTag(ButtonGroup::ignoreTag);
            image(menu, "label", Vector2(80.0f, 80.0f));
            group = menu->addComponent<ButtonGroup>();
            if (animated) {
                animation = menu->addComponent<ButtonGroupAnimation>();
                animation->childName = "icon";
                animation->preOneFade = preOneFade;
            }
            menu->setActive(true);
        });
    }
    bool on(int i) const { return menu->find("b" + std::to_string(i))->activeSelf(); }
    float iconScale(int i) const
    {
        return menu->find("b" + std::to_string(i) + "/icon")->transform().localScale().x;
    }

    engine::Object* menu = nullptr;
    engine::Toggle* toggle = nullptr;
    ButtonGroup* group = nullptr;
    ButtonGroupAnimation* animation = nullptr;
};

TEST_F(FoldOut, TheToggleOpensAndClosesTheButtonsThatCount)
{
    // Without ButtonGroupAnimation the buttons switch within setIsOn() itself, so no step() is
    // needed before the checks.
    build(false);
    ASSERT_EQ(group->buttons.size(), 3u);
    EXPECT_EQ(toggle->group(), root->find("bar")->getComponent<engine::ToggleGroup>());
    EXPECT_FALSE(on(0));
    toggle->setIsOn(true);
    EXPECT_TRUE(on(0) && on(1) && on(2));
    EXPECT_TRUE(menu->find("kept")->activeSelf()) << "left alone";
    toggle->setIsOn(false);
    EXPECT_FALSE(on(0) || on(1) || on(2));
    EXPECT_TRUE(errors().empty());
}

TEST_F(FoldOut, OneAfterAnotherTakesEachButtonsTimeAndClosesFromTheLast)
{
    build(true);
    step();
    // build() adds no LayoutElement, so this one comes from the components under test.
    EXPECT_NE(menu->find("b0")->getComponent<engine::LayoutElement>(), nullptr);
    toggle->setIsOn(true);
    EXPECT_TRUE(on(0) && on(1) && on(2));
    EXPECT_EQ(menu->find("b1/icon")->getComponent<engine::Image>()->color().a, 0.0f) << "waiting closed";
    // 0.15 s is 9.6 frames of 1/64 s: a button's 11 values end on exactly 1 in its 10th frame, and
    // the next button starts in the frame after.
    step(10);
    EXPECT_EQ(iconScale(0), 1.0f);
    EXPECT_EQ(iconScale(1), 1.0f) << "its scale is untouched until its turn";
    step(1);
    EXPECT_EQ(iconScale(1), 0.0f);
    // Each button takes 11 values: b0 in frames 0 to 10, b1 in 11 to 21, b2 in 22 to 32. Frame 32
    // is 10 + 1 + 21.
    step(21);
    EXPECT_EQ(iconScale(2), 1.0f);
    const engine::Quaternion turned = menu->find("b2/icon")->transform().localRotation();
    EXPECT_NEAR(engine::math::angle(turned, engine::Quaternion(1, 0, 0, 0)), 0.0f, 0.01f);

    toggle->setIsOn(false);
    EXPECT_TRUE(menu->find("b0")->getComponent<engine::LayoutElement>()->ignoreLayout());
    // 0.1 s gives 8 values a button, the last first.
    step(7);
    EXPECT_EQ(iconScale(2), 0.0f);
    EXPECT_EQ(iconScale(0), 1.0f);
    EXPECT_TRUE(on(2));
    // Closing runs b2 in frames 0 to 7, b1 in 8 to 15 and b0 in 16 to 23, and 7 + 16 = 23. The
    // buttons stay active at scale 0 until frame 24, when all three are switched off together.
    step(16);
    EXPECT_EQ(iconScale(0), 0.0f);
    EXPECT_TRUE(on(0));
    step(1);
    EXPECT_FALSE(on(0) || on(1) || on(2));
}

TEST_F(FoldOut, AllTogetherPosesEveryButtonInTheSameFrame)
{
    build(true, false);
    step();
    toggle->setIsOn(true);
    // Four frames are 0.0625 s of the 0.15 s, so the buttons are caught halfway. The 8 further
    // frames make 12, past the 10 that one button needs.
    step(4);
    EXPECT_GT(iconScale(0), 0.0f);
    EXPECT_EQ(iconScale(0), iconScale(2));
    EXPECT_NE(menu->find("b0/icon")->transform().localEulerAngles().z, 0.0f) << "spinning into place";
    step(8);
    EXPECT_EQ(iconScale(1), 1.0f);
}

TEST_F(FoldOut, WithoutAToggleTheGroupSaysSoAndStaysAsItIs)
{
    makeRoot([&](engine::Object& r) {
        menu = rect(&r, "menu", Vector2(600.0f, 100.0f));
        menu->setActive(false);
        // The first child is where the group looks for its toggle, and this one has none. Only the
        // missing toggle is logged, not the toggle group that depends on it, and b0 is not hidden.
        rect(menu, "first", Vector2(80.0f, 80.0f));
        image(menu, "b0", Vector2(80.0f, 80.0f))->addComponent<engine::Button>();
        group = menu->addComponent<ButtonGroup>();
        menu->setActive(true);
    });
    EXPECT_TRUE(logged("toggle == null"));
    EXPECT_FALSE(logged("toggle.group == null"));
    EXPECT_TRUE(on(0));
}

class Shade : public UIFixture {
protected:
    void SetUp() override
    {
        makeRoot([this](engine::Object& r) {
            engine::Object* b = image(&r, "skill", Vector2(100.0f, 100.0f));
            shade = image(b, "cd", Vector2(100.0f, 100.0f))->getComponent<engine::Image>();
            coolDown = b->addComponent<CoolDown>();
        });
    }
    engine::Image* shade = nullptr;
    CoolDown* coolDown = nullptr;
};

TEST_F(Shade, EmptiesLinearlyOnGameTimeAndStandsStillWhilePaused)
{
    EXPECT_EQ(shade->fillAmount(), 0.0f);
    coolDown->play(1.0f);
    EXPECT_EQ(shade->fillAmount(), 1.0f);
    // 16 frames are 0.25 s, a quarter of the cooldown, so 0.75 is left.
    step(16);
    EXPECT_FLOAT_EQ(shade->fillAmount(), 0.75f);
    engine::Time::setTimeScale(0.0f);
    // One frame passes before the sample, so the check does not depend on whether the new time
    // scale already holds in the very next frame.
    step();
    const float paused = shade->fillAmount();
    step(30);
    EXPECT_EQ(shade->fillAmount(), paused);
    engine::Time::setTimeScale(1.0f);
    // 16 + 50 = 66 frames exceed the 64 of one second even without counting the paused ones. The
    // fill must stop at 0 and not go below.
    step(50);
    EXPECT_EQ(shade->fillAmount(), 0.0f);
    // A duration of 0 must leave the shade empty at once, with no full frame and no division by
    // zero showing up in the fill.
    coolDown->play(0.0f);
    EXPECT_EQ(shade->fillAmount(), 0.0f);
}
