// A frame with sounds playing and no new input allocates nothing. This binary counts every heap
// allocation.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"

#include "../../support/AllocationCounter.h"

#include <gtest/gtest.h>



using namespace engine;

TEST(AudioSteadyState, PlayingSoundsAndHeldFingersAllocateNothingAFrame)
{
    auto clip = AudioClip::fromSamples("tone", std::vector<float>(1000, 0.1f), 1, 1000);
    World world;
    Input::attach(world);
    Object::create("ears")->addComponent<AudioListener>();
    for (int i = 0; i < 8; ++i) {
        auto* s = Object::create("speaker")->addComponent<AudioSource>();
        s->clip = clip.get();
        // The clip lasts one second and the frames run to about 1.8 s, so looping keeps the
        // sources playing and puts a wrap inside the counted stretch.
        s->loop = true;
        s->setSpatialBlend(0.5f);
        s->play();
    }
    Input::injectTouch(0, TouchPhase::Began, 10, 10);
    Input::injectKey("Space", true);
    int frame = 0;
    // Ten uncounted frames let buffers grow to their working size and take in the new touch and
    // key.
    for (; frame < 10; ++frame) {
        world.frame(frame / 60.0);
    }
    uint64_t before = testing_support::allocationCount();
    // The frame number carries on from the first loop, so the clock doesn't jump back between the
    // two stretches.
    for (; frame < 110; ++frame) {
        world.frame(frame / 60.0);
    }
    EXPECT_EQ(testing_support::allocationCount() - before, 0u);
    EXPECT_TRUE(Input::key("Space"));
}
