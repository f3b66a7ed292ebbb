/*
 * Drives a world through HeadlessPlatform without a window and checks what reaches Screen, Input
 * and the scripts. Game bundles the two with a script that records its notices, and its frame()
 * polls the platform before it advances the world. Screen, Input and Application are reached
 * through static calls, so each test builds a new Game to start from a fresh state.
 */
#include "engine/platform/HeadlessPlatform.h"

#include "engine/core/Object.h"
#include "engine/core/Script.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Writes down the application notices it gets.
class Notices : public Script {
public:
    std::vector<std::string> seen;

protected:
    void onApplicationPause(bool paused) override { seen.push_back(paused ? "pause" : "resume"); }
    void onApplicationQuit() override { seen.push_back("quit"); }
};

// The order of the members matters: the world has to exist before the platform is built on it and
// before the script's object is created.
struct Game {
    World world;
    HeadlessPlatform platform{world, 1280, 720};
    Notices* notices = Object::create("notices")->addComponent<Notices>();
    int frames = 0;

    void frame()
    {
        platform.pollEvents();
        // The counter goes up first, so the first frame runs at 1/60 s and time grows from there.
        // Dividing by 60.0 keeps the fraction.
        world.frame(++frames / 60.0);
    }
};

} // namespace

TEST(HeadlessPlatform, SetsTheScreenSize)
{
    Game game;
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);
    // Taller than wide now, and with no orientation asked for, the shape alone makes it portrait.
    game.platform.resize(720, 1280);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
    EXPECT_FALSE(game.platform.hasWindow());
    EXPECT_TRUE(Application::isHeadless());
}

TEST(HeadlessPlatform, BackgroundPausesOnceAndCancelsFingers)
{
    Game game;
    Input::injectTouch(0, TouchPhase::Began, 10, 10);
    Input::injectKey("Space", true);
    game.frame();
    game.platform.setBackground(true);
    // The second call changes nothing: a single "pause" is recorded below.
    game.platform.setBackground(true);
    game.frame();
    // The canceled finger is still listed in the frame after the switch, so scripts can see how
    // the touch ended.
    ASSERT_NE(Input::touchById(0), nullptr);
    EXPECT_EQ(Input::touchById(0)->phase, TouchPhase::Canceled);
    EXPECT_TRUE(Input::keyUp("Space"));
    EXPECT_TRUE(game.platform.inBackground());
    game.platform.setBackground(false);
    // No frame runs after the return to the foreground, so "resume" has to arrive during the
    // setBackground call itself.
    EXPECT_EQ(game.notices->seen, (std::vector<std::string>{"pause", "resume"}));
}

TEST(HeadlessPlatform, AQuitReachesScriptsOnceAndEndsTheLoop)
{
    Game game;
    game.frame();
    EXPECT_FALSE(game.platform.shouldQuit());
    Application::quit();
    Application::quit();
    // Two requests and two frames still give the scripts one notice.
    game.frame();
    game.frame();
    EXPECT_TRUE(game.platform.shouldQuit());
    EXPECT_EQ(game.notices->seen, (std::vector<std::string>{"quit"}));

    // Built while the first game still exists, so the quit has to be cleared by the new platform's
    // start and not by the old one's end.
    Game next;
    EXPECT_FALSE(next.platform.shouldQuit()) << "a new platform starts without the old quit";
}

TEST(HeadlessPlatform, AnOrientationAskedForIsRecordedAndTheScreenKeepsItsSize)
{
    Game game;
    EXPECT_EQ(Screen::requestedOrientation(), ScreenOrientation::AutoRotation);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Landscape) << "by shape under automatic rotation";
    // The size stays 1280 by 720 even for the portrait values: a fixed orientation is reported as
    // asked, and only automatic rotation goes by shape.
    for (ScreenOrientation o : {ScreenOrientation::Portrait, ScreenOrientation::PortraitUpsideDown,
                                ScreenOrientation::LandscapeRight, ScreenOrientation::LandscapeLeft}) {
        Screen::setOrientation(o);
        game.frame();
        EXPECT_EQ(Screen::requestedOrientation(), o) << screenOrientationName(o);
        EXPECT_EQ(Screen::orientation(), o) << screenOrientationName(o);
        EXPECT_EQ(Screen::width(), 1280);
        EXPECT_EQ(Screen::height(), 720);
    }
    Screen::setOrientation(ScreenOrientation::AutoRotation);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Landscape);
}
