/*
 * Fronts the Simulation it owns: settings are read from and written to it, and a frame hook
 * registered at construction drives its step. The setters for substeps, solver iterations and
 * joint error reduction refuse a value out of range with a log entry and keep the old one.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/internal/Simulation.h"

#include <algorithm>
#include <string>

namespace engine {

PhysicsWorld::PhysicsWorld(World& world) : simulation_(std::make_unique<physics::Simulation>(world))
{
    // The hook captures `this`, so this object must stay at its address and outlive the last time
    // the world runs the hook.
    world.addHook(FrameSlot::PhysicsStep, [this] { simulation_->step(); });
}

// Defined here because the unique_ptr needs the complete Simulation type to delete it, and the
// header only declares it.
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::current()
{
    return World::current().service<PhysicsWorld>();
}

Vector3 PhysicsWorld::gravity() const
{
    return simulation_->gravity();
}

void PhysicsWorld::setGravity(const Vector3& metresPerSecondSquared)
{
    simulation_->setGravity(metresPerSecondSquared);
}

int PhysicsWorld::substeps() const
{
    return simulation_->substeps;
}

void PhysicsWorld::setSubsteps(int count)
{
    if (count < 1 || count > 16) {
        Log::error("substeps must be 1..16  substeps=" + std::to_string(count));
        return;
    }
    simulation_->substeps = count;
}

int PhysicsWorld::solverIterations() const
{
    return simulation_->solverIterations;
}

void PhysicsWorld::setSolverIterations(int count)
{
    if (count < 1 || count > 255) {
        Log::error("solverIterations must be 1..255  solverIterations=" + std::to_string(count));
        return;
    }
    simulation_->solverIterations = count;
}

float PhysicsWorld::jointErrorReduction() const
{
    return simulation_->jointErrorReduction;
}

void PhysicsWorld::setJointErrorReduction(float share)
{
    // Negated so that NaN, which fails every comparison, is refused too; `share < 0 || share > 1`
    // would let it through.
    if (!(share >= 0.0f && share <= 1.0f)) {
        Log::error("jointErrorReduction must be 0..1  jointErrorReduction=" + std::to_string(share));
        return;
    }
    simulation_->jointErrorReduction = share;
}

std::size_t PhysicsWorld::bodyCount() const
{
    return simulation_->bodyCount();
}

double PhysicsWorld::lastStepMilliseconds() const
{
    return simulation_->lastStepMilliseconds();
}

void PhysicsWorld::addSubstepHook(std::function<void(float seconds)> hook)
{
    simulation_->addSubstepHook(std::move(hook));
}

void PhysicsWorld::debugLines(std::vector<DebugLine>& out, unsigned what) const
{
    simulation_->debugLines(out, what);
}

} // namespace engine
