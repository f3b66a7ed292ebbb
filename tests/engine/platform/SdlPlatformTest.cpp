#include "engine/platform/SdlPlatform.h"

#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"

#include "TempFolder.h"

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
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        ::setenv(name, value, 1);
    }
    ~ScopedEnv()
    {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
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
    [[maybe_unused]] DriverAllocations driver;
    LogCapture log;
    World world;
    WindowOptions options;
    options.width = 360;
    options.height = 640;
    options.vsync = false;
    SdlPlatform platform(world, options);
    if (!platform.hasWindow()) {
        GTEST_SKIP() << "no window here: " << (log.entries.empty() ? "" : log.entries.back().text);
    }
    EXPECT_EQ(log.count(LogLevel::Log, "OpenGL"), 1);
    EXPECT_FALSE(Application::isHeadless());
    EXPECT_FALSE(platform.vsync());

    platform.pollEvents();
    world.frame(1.0 / 60.0);
    platform.swapBuffers();
    EXPECT_NEAR(static_cast<double>(Screen::width()) / Screen::height(), 360.0 / 640.0, 0.01);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
    EXPECT_FALSE(platform.shouldQuit());

    Application::quit();
    platform.pollEvents();
    EXPECT_TRUE(platform.shouldQuit());
}

TEST(SdlPlatform, WithoutVideoItLogsAndRunsWithoutAWindow)
{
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
