#include "engine/ragdoll/RagdollSystem.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ragdoll/ActiveRagdoll.h"

#include <algorithm>

namespace engine {

RagdollSystem::RagdollSystem(World& world)
{
    world.addHook(FrameSlot::RagdollPose, [this] { forEach([](ActiveRagdoll& r) { r.readPose(); }); });
    world.addHook(FrameSlot::RagdollSpeedClamp,
                  [this] { forEach([](ActiveRagdoll& r) { r.clampSpeeds(); }); });
    world.service<PhysicsWorld>().addSubstepHook(
        [this](float h) { forEach([h](ActiveRagdoll& r) { r.drive(h); }); });
}

void RagdollSystem::add(ActiveRagdoll& rig)
{
    rigs_.emplace_back(&rig);
}

void RagdollSystem::remove(ActiveRagdoll& rig)
{
    std::erase_if(rigs_, [&](const Ref<ActiveRagdoll>& r) { return !r || r.get() == &rig; });
}

template <class F>
void RagdollSystem::forEach(F&& f)
{
    // A copy kept between calls: a listener may enable or disable rigs, and a frame allocates nothing.
    stepping_.assign(rigs_.begin(), rigs_.end());
    for (const Ref<ActiveRagdoll>& r : stepping_) {
        if (r && r->isActiveAndEnabled()) {
            f(*r);
        }
    }
}

} // namespace engine
