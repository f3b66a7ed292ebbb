// A fixed step in steady play allocates nothing: a heap of touching crates with collision notices,
// bodies that go on moving, a trigger with something in it and a chain of joints. This binary counts
// every heap allocation.

#include "PhysicsFixture.h"

#include "engine/core/Type.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Physics.h"

#include "../../support/AllocationCounter.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstdlib>

using namespace engine;

namespace {

// Bullet's own pools, counted apart: they may still grow now and then, but not every step.
uint64_t gBulletAllocations = 0;
void* countedBulletAlloc(size_t size)
{
    ++gBulletAllocations;
    return std::malloc(size);
}
void bulletFree(void* p)
{
    std::free(p);
}

// Counts notices, and keeps nothing of them.
class Counter : public Script {
public:
    int notices = 0;

protected:
    void onCollisionEnter(const Collision& c) override { notices += static_cast<int>(c.contacts.size()) > 0; }
    void onCollisionStay(const Collision& c) override { notices += static_cast<int>(c.contacts.size()) > 0; }
    void onCollisionExit(const Collision&) override { ++notices; }
    void onTriggerStay(Collider&) override { ++notices; }
};

} // namespace

REGISTER_TYPE(Counter);

namespace {

using PhysicsSteadyState = PhysicsFixture;

TEST_F(PhysicsSteadyState, AStepAllocatesNothingWithManyContacts)
{
    btAlignedAllocSetCustom(countedBulletAlloc, bulletFree);
    ground();
    std::vector<Counter*> counters;
    for (int i = 0; i < 300; ++i) {
        float x = static_cast<float>(i % 10) * 0.6f - 3.0f;
        float z = static_cast<float>((i / 10) % 10) * 0.6f - 3.0f;
        float y = 0.25f + 0.5f * static_cast<float>(i / 100);
        Object* crate = box("crate", {x, y, z}, Vector3(0.5f), 1.0f);
        if (i % 3 == 0) {
            // Some never sleep, so their contacts are solved every step.
            crate->getComponent<RigidBody>()->setSleepThreshold(0.0f);
        }
        counters.push_back(crate->addComponent<Counter>());
    }
    Object* zone = box("zone", {0.0f, 0.5f, 0.0f}, Vector3(2.0f));
    zone->getComponent<BoxCollider>()->isTrigger = true;
    zone->addComponent<Counter>();
    RigidBody* previous = nullptr;
    for (int i = 0; i < 5; ++i) {
        Object* link = sphere("link", {8.0f, 6.0f - static_cast<float>(i), 0.0f}, 0.3f, 1.0f);
        auto* joint = link->addComponent<Joint>();
        joint->anchor = {0.0f, 0.5f, 0.0f};
        joint->xMotion = joint->yMotion = joint->zMotion = JointMotion::Locked;
        joint->connectedBody = previous;
        previous = link->getComponent<RigidBody>();
    }
    previous->addForce({30.0f, 0.0f, 0.0f}, ForceMode::Impulse);
    step(200); // lists, tables and Bullet's pools grow to their working size
    uint64_t before = testing_support::allocationCount();
    uint64_t bulletBefore = gBulletAllocations;
    step(300);
    EXPECT_EQ(testing_support::allocationCount() - before, 0u);
    EXPECT_LT(gBulletAllocations - bulletBefore, 30u); // 300 steps
    EXPECT_GT(counters.front()->notices, 300);
}

TEST_F(PhysicsSteadyState, CastsForOneHitAllocateNothing)
{
    // The climber feels for the ground with a ray and a sphere every frame.
    ground();
    for (int i = 0; i < 4; ++i) {
        box("step", {static_cast<float>(i), 0.5f, 0.0f}, Vector3(0.5f));
    }
    step(2);
    RaycastHit hit;
    auto casts = [&] {
        int hits = 0;
        for (int i = 0; i < 4; ++i) {
            Vector3 above{static_cast<float>(i), 3.0f, 0.0f};
            hits += Physics::raycast(above, {0.0f, -1.0f, 0.0f}, hit, 10.0f);
            hits += Physics::sphereCast(above, 0.2f, {0.0f, -1.0f, 0.0f}, hit, 10.0f);
        }
        return hits;
    };
    casts(); // the lists grow to their working size
    uint64_t before = testing_support::allocationCount();
    int hits = casts();
    EXPECT_EQ(testing_support::allocationCount() - before, 0u);
    EXPECT_EQ(hits, 8);
    EXPECT_EQ(hit.collider->object().name(), "step");
}

} // namespace
