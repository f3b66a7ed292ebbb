#pragma once

#include "engine/core/Ref.h"

#include <vector>

namespace engine {

class ActiveRagdoll;
class World;

/// A world's ragdolls, stepped in enabling order: each reads its animated pose in the animation
/// phase after the animators, drives its bodies before every physics substep, and has its speeds
/// clamped after each fixed step. Made on first use.
class RagdollSystem {
public:
    explicit RagdollSystem(World& world);

    void add(ActiveRagdoll& rig);
    void remove(ActiveRagdoll& rig);

private:
    template <class F>
    void forEach(F&& f);

    std::vector<Ref<ActiveRagdoll>> rigs_;
    std::vector<Ref<ActiveRagdoll>> stepping_;
};

} // namespace engine
