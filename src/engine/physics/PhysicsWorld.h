#pragma once

#include "engine/core/Math.h"
#include "engine/physics/DebugLine.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class World;

namespace physics {
class Simulation;
struct WorldAccess;
} // namespace physics

/// A world's physics: the Bullet world behind its bodies, colliders and joints. Made on first use
/// (`World::current().service<PhysicsWorld>()`); it steps once a fixed step, after the scripts'
/// fixed update, in `substeps` solver substeps, then writes the bodies' poses to their transforms
/// and delivers the trigger and collision notices in a fixed order. Bodies are kept in creation
/// order, so the same scene, inputs and build give the same results bit for bit.
class PhysicsWorld {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The current world's.
    static PhysicsWorld& current();

    // --- settings (the project file's) ---

    Vector3 gravity() const;
    void setGravity(const Vector3& metresPerSecondSquared);
    /// Solver substeps a fixed step, 1..16 (2 by default).
    int substeps() const;
    void setSubsteps(int count);
    /// Solver iterations a substep, 1..255 (10 by default).
    int solverIterations() const;
    void setSolverIterations(int count);
    /// Share of a joint's error taken back each substep, 0..1 (0.8 by default).
    float jointErrorReduction() const;
    void setJointErrorReduction(float share);

    // --- for the runner ---

    /// Enabled RigidBody components in the world.
    std::size_t bodyCount() const;
    /// Wall-clock milliseconds the last fixed step's simulation took (notices excluded).
    double lastStepMilliseconds() const;

    // --- for other modules ---

    /// Runs before every solver substep with its length in seconds (the ragdoll's drives). A
    /// ForceMode::Force or Acceleration added inside acts for that substep only.
    void addSubstepHook(std::function<void(float seconds)> hook);
    /// Appends lines that show the current state (see PhysicsDebugParts).
    void debugLines(std::vector<DebugLine>& out, unsigned what = kDrawAll) const;

private:
    friend struct physics::WorldAccess;

    std::unique_ptr<physics::Simulation> simulation_;
};

} // namespace engine
