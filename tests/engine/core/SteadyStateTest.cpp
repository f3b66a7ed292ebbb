// A frame in steady state allocates nothing: scripts update, routines wait frames and seconds, messages
// go out. This binary counts every heap allocation.

#include "Spy.h"

#include "engine/core/Type.h"

#include "../../support/AllocationCounter.h"

#include <gtest/gtest.h>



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
    uint64_t before = testing_support::allocationCount();
    t.step(600);
    root->broadcastMessage("onTick", 2);
    EXPECT_EQ(testing_support::allocationCount() - before, 0u);
}
