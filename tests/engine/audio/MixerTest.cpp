/*
 * Checks that the mixer opens a sound device only on request, keeps the same playing times with
 * one, and carries on without one. The choice of driver lives in an environment variable and a
 * static switch, so it must be made before the world whose mixer reads it. A guard object sets
 * both and undoes them at the end of the test.
 */
#include "engine/audio/Mixer.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

#include "../platform/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

using namespace engine;
using engine::test::LogCapture;

namespace {

// Picks SDL's audio driver for one test: "dummy" is a sound card that plays nothing, on any machine.
class AudioDriver {
public:
    explicit AudioDriver(const char* name)
    {
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) {
            // Copied into a string because the setenv below may invalidate the pointer getenv
            // returned. An empty optional means the variable was not set, so the destructor
            // removes it again.
            old_ = old;
        }
        ::setenv("SDL_AUDIODRIVER", name, 1);
        Mixer::setUseDevice(true);
    }
    ~AudioDriver()
    {
        Mixer::setUseDevice(false);
        old_ ? ::setenv("SDL_AUDIODRIVER", old_->c_str(), 1) : ::unsetenv("SDL_AUDIODRIVER");
    }

private:
    std::optional<std::string> old_;
};

} // namespace

TEST(Mixer, IsSilentUnlessTheGameAsksForTheSoundCard)
{
    World world;
    EXPECT_FALSE(world.service<Mixer>().hasDevice());
}

TEST(Mixer, PlaysOnTheSoundCardTheSameAsSilently)
{
    // Declared first, so it is destroyed last and the world with its mixer is gone before the
    // driver settings change back.
    AudioDriver driver("dummy");
    LogCapture log;
    auto clip = AudioClip::fromSamples("second", std::vector<float>(100, 0.25f), 1, 100);
    World world;
    ASSERT_TRUE(world.service<Mixer>().hasDevice()) << (log.entries.empty() ? "" : log.entries.back().text);
    Object* ears = Object::create("ears");
    ears->addComponent<AudioListener>();
    Object* o = Object::create("speaker");
    auto* near = o->addComponent<AudioSource>();
    near->clip = clip.get();
    near->setSpatialBlend(1.0f);
    near->play();
    auto* flat = o->addComponent<AudioSource>();
    flat->clip = clip.get();
    flat->loop = true;
    flat->play();
    for (int frame = 1; frame <= 60; ++frame) {
        // Moving the source each frame keeps its spatial mix changing while the device is open.
        o->transform().setPosition(Vector3(static_cast<float>(frame), 0, 0));
        world.frame(frame / 60.0);
    }
    EXPECT_FALSE(near->isPlaying()) << "one second at 60 frames a second, as without a sound card";
    EXPECT_TRUE(flat->isPlaying());
}

TEST(Mixer, WithoutASoundCardItIsSilentAndSaysSo)
{
    AudioDriver driver("no-such-driver");
    // Captures from before the world is made, since the warning comes while its mixer starts up.
    LogCapture log;
    World world;
    EXPECT_FALSE(world.service<Mixer>().hasDevice());
    EXPECT_EQ(log.count(LogLevel::Warning, "No sound"), 1);
}
