// A frame in steady state allocates nothing: scripts update, routines wait frames and seconds, messages
// go out. This binary counts every heap allocation.

#include "Spy.h"

#include "engine/core/Type.h"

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
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}

// These pair with the operator new above, which takes its memory from malloc.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop

using namespace engine;

namespace {

class Busy : public Script {
public:
    int ticks = 0;
    void onTick(int n) { ticks += n; }
    Routine pulse()
    {
        while (true) {
            co_await nextFrame();
            co_await seconds(0.05);
            co_await realSeconds(0.02);
        }
    }
    static void reflect(Type<Busy>& type) { type.method("onTick", &Busy::onTick); }

protected:
    void start() override { startRoutine(pulse()); }
    void update() override { object().sendMessage("onTick", 1); }
};

} // namespace

REGISTER_TYPE(Busy);

TEST(SteadyState, AFrameAllocatesNothing)
{
    TestWorld t;
    Object* root = Object::create("root");
    for (int i = 0; i < 100; ++i) {
        Object::create("busy", root)->addComponent<Busy>();
    }
    t.step(120); // lists and pools grow to their working size
    root->broadcastMessage("onTick", 2);
    uint64_t before = gAllocations.load();
    t.step(600);
    root->broadcastMessage("onTick", 2);
    EXPECT_EQ(gAllocations.load() - before, 0u);
}
