/*
 * Drives the SDL platform through its window, its event queue and its fallback without video. Each
 * test captures the log, makes a World and builds a platform on it, then acts through the static
 * Screen, Application, Input and DebugConsole interfaces and checks the outcome after a poll.
 * Three tests need a window and skip where none can be opened. The last one forces that failure
 * itself and checks that polling, swapping and quitting still work.
 */
#include "engine/platform/SdlPlatform.h"

#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/DebugConsole.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"

#include "TempFolder.h"

#include <SDL.h>
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <cstdlib>
#include <optional>
#include <string>

using namespace engine;
using engine::test::LogCapture;

namespace {

// Sets an environment variable for one test and puts it back after.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        // The old value is copied before setenv runs, since the pointer from getenv may not
        // survive a change to the environment.
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        ::setenv(name, value, 1);
    }
    ~ScopedEnv()
    {
        // An empty optional means the variable did not exist before, so it is removed again
        // instead of being left set.
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    // The pointer is kept, not the text, so the name has to outlive this object, as a string
    // literal does.
    const char* name_;
    std::optional<std::string> old_;
};

// Mesa's GL driver keeps a few bytes until it is unloaded, which the leak checker takes for a leak of
// ours: the window test's allocations are not checked for leaks (bad accesses still are).
class DriverAllocations {
public:
#if defined(__SANITIZE_ADDRESS__)
    DriverAllocations()
    {
        __lsan_disable();
    }
    ~DriverAllocations()
    {
        __lsan_enable();
    }
#endif
};

} // namespace

// SDL opens its window on X11 or Wayland, and without a display on its off-screen driver (EGL).
TEST(SdlPlatform, OpensAPhoneShapedWindowWithAnOpenGlContextAtScreenSize)
{
    // Declared first and so destroyed last: the platform's construction and its teardown both fall
    // inside the unchecked span.
    [[maybe_unused]] DriverAllocations driver;
    LogCapture log;
    World world;
    WindowOptions options;
    options.width = 360;
    options.height = 640;
    options.vsync = false;
    SdlPlatform platform(world, options);
    if (!platform.hasWindow()) {
        // The last log entry serves as the reason for the skip; back() needs at least one entry,
        // hence the check.
        GTEST_SKIP() << "no window here: " << (log.entries.empty() ? "" : log.entries.back().text);
    }
    EXPECT_EQ(log.count(LogLevel::Log, "OpenGL"), 1);
    EXPECT_FALSE(Application::isHeadless());
    EXPECT_FALSE(platform.vsync());

    platform.pollEvents();
    world.frame(1.0 / 60.0);
    platform.swapBuffers();
    // The shape is compared, not the pixel count: 360/640 is 0.5625, and a drawable of 720 by 1280
    // would pass as well.
    EXPECT_NEAR(static_cast<double>(Screen::width()) / Screen::height(), 360.0 / 640.0, 0.01);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
    EXPECT_FALSE(platform.shouldQuit());

    Application::quit();
    platform.pollEvents();
    EXPECT_TRUE(platform.shouldQuit());
}

TEST(SdlPlatform, TheWindowTakesTheShapeOfTheOrientationAskedForKeepingItsArea)
{
    [[maybe_unused]] DriverAllocations driver;
    LogCapture log;
    World world;
    WindowOptions options;
    options.width = 640;
    options.height = 360;
    options.vsync = false;
    SdlPlatform platform(world, options);
    if (!platform.hasWindow()) {
        GTEST_SKIP() << "no window here";
    }
    platform.pollEvents();
    // The area comes from Screen after a poll, not from the options, so a drawable whose scale
    // differs from 640 by 360 is still judged against itself.
    const int area = Screen::width() * Screen::height();
    // Without a wide start the first portrait step would prove nothing.
    ASSERT_GT(Screen::width(), Screen::height());
    struct Step {
        ScreenOrientation asked;
        bool tall;
    };
    // The order counts: AutoRotation is expected to be tall only because a portrait step comes
    // right before it.
    const Step steps[] = {
        {ScreenOrientation::Portrait, true},        {ScreenOrientation::PortraitUpsideDown, true},
        {ScreenOrientation::AutoRotation, true}, // automatic rotation keeps the shape it has
        {ScreenOrientation::LandscapeRight, false}, {ScreenOrientation::LandscapeLeft, false},
    };
    for (const Step& step : steps) {
        Screen::setOrientation(step.asked);
        platform.pollEvents();
        EXPECT_EQ(Screen::height() > Screen::width(), step.tall) << screenOrientationName(step.asked);
        EXPECT_EQ(Screen::width() * Screen::height(), area) << screenOrientationName(step.asked);
    }
    // The orientation is set through a static call and not on this platform, so it is put back for
    // the tests that follow.
    Screen::setOrientation(ScreenOrientation::AutoRotation);
}

TEST(SdlPlatform, F1OrThreeFingersOpenTheConsoleWhichDrawsItsEntriesAndKeepsTheKey)
{
    [[maybe_unused]] DriverAllocations driver;
    LogCapture log;
    World world;
    WindowOptions options;
    options.width = 640;
    options.height = 360;
    options.vsync = false;
    SdlPlatform platform(world, options);
    if (!platform.hasWindow()) {
        GTEST_SKIP() << "no window here";
    }
    bool god = false;
    int presses = 0;
    DebugConsole::addLabel("build", [] { return std::string("test"); });
    DebugConsole::addToggle(
        "godMode", [&] { return god; }, [&](bool on) { god = on; });
    DebugConsole::addButton("respawn", [&] { ++presses; });
    DebugConsole::addNumber(
        "gravity", -20.0f, 0.0f, [] { return -9.8f; }, [](float) {});
    DebugConsole::addChoice(
        "quality", {"low", "high"}, [] { return 1; }, [](int) {});

    // Events go through SDL's own queue and reach the platform in pollEvents as real input would.
    // SDL copies the event, so the local may go away.
    const auto key = [](Uint32 type) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = SDLK_F1;
        e.key.keysym.scancode = SDL_SCANCODE_F1;
        SDL_PushEvent(&e);
    };
    const auto finger = [](Uint32 type, SDL_FingerID id) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        // SDL gives touch positions as fractions of the window, so 0.9 is near the far corner.
        e.tfinger.x = 0.9f;
        e.tfinger.y = 0.9f;
        SDL_PushEvent(&e);
    };
    // The counter lives in the lambda, which is why it is mutable; the time handed to the world
    // grows by 1/60 with each call.
    auto frame = [&, n = 0]() mutable {
        platform.pollEvents();
        world.frame(++n / 60.0);
        platform.swapBuffers();
    };

    key(SDL_KEYDOWN);
    frame();
    EXPECT_TRUE(DebugConsole::isOpen());
    EXPECT_FALSE(Input::key("F1")) << "the console's key is not the game's";
    key(SDL_KEYUP);
    frame();
    frame();
    // Down and up wait in the queue for the same poll, so a press shorter than a frame still has
    // to close the console.
    key(SDL_KEYDOWN);
    key(SDL_KEYUP);
    frame();
    EXPECT_FALSE(DebugConsole::isOpen());

    for (SDL_FingerID id : {1, 2, 3}) {
        finger(SDL_FINGERDOWN, id);
    }
    frame();
    EXPECT_TRUE(DebugConsole::isOpen());
    for (SDL_FingerID id : {1, 2, 3}) {
        finger(SDL_FINGERUP, id);
    }
    frame();
    EXPECT_TRUE(DebugConsole::isOpen()) << "lifting the fingers leaves it open";
    EXPECT_EQ(log.count(LogLevel::Error), 0);
    EXPECT_EQ(log.count(LogLevel::Exception), 0);
}

TEST(SdlPlatform, WithoutVideoItLogsAndRunsWithoutAWindow)
{
    // SDL reads this variable when its video starts, so it must be set before the platform is
    // built.
    ScopedEnv driver("SDL_VIDEODRIVER", "no-such-driver");
    LogCapture log;
    World world;
    SdlPlatform platform(world);
    EXPECT_FALSE(platform.hasWindow());
    EXPECT_EQ(log.count(LogLevel::Error, "Cannot start SDL's video"), 1);
    platform.pollEvents();
    platform.swapBuffers();
    EXPECT_TRUE(Application::isHeadless());
    Application::quit();
    platform.pollEvents();
    EXPECT_TRUE(platform.shouldQuit());
}
