// A frame with sounds playing and no new input allocates nothing. This binary counts every heap
// allocation.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<uint64_t> gAllocations{0};
}

void* operator new(std::size_t size)
{
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
// The standard library's temporary buffers take the nothrow form; it must come from malloc too, or
// the sanitizers see memory from their allocator freed by ours.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
// These pair with the operator new above, which takes its memory from malloc.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
#pragma GCC diagnostic pop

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
        s->loop = true;
        s->setSpatialBlend(0.5f);
        s->play();
    }
    Input::injectTouch(0, TouchPhase::Began, 10, 10);
    Input::injectKey("Space", true);
    int frame = 0;
    for (; frame < 10; ++frame) {
        world.frame(frame / 60.0);
    }
    uint64_t before = gAllocations.load();
    for (; frame < 110; ++frame) {
        world.frame(frame / 60.0);
    }
    EXPECT_EQ(gAllocations.load() - before, 0u);
    EXPECT_TRUE(Input::key("Space"));
}
