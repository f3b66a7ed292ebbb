/*
 * Reacts to bodies entering a blast zone or a launch pad, with separate paths for the player and
 * for loose props. Props are pushed at once inside the enter handler. The player needs a routine:
 * the climber is first put into its fall state, and a frame later the force or velocity goes to
 * the ragdoll's bodies one by one. The player is looked up again after that frame, since the actor
 * may have gone meanwhile.
 */
#include "game/level/HazardTriggers.h"

#include "character/actor/ActorStates.h"
#include "character/actor/VoActor.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Type.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/ragdoll/ActiveRagdoll.h"
#include "engine/render/ParticleSystem.h"
#include "game/app/VoApp.h"
#include "game/level/LevelTriggers.h"

REGISTER_TYPE(VoExplosionTrigger);
REGISTER_TYPE(VoForceTrigger);

namespace {

constexpr float kPropBlastFactor = 5.0f; ///< Props are thrown this much harder than the climber's limbs.
constexpr float kLimbScatter = 2.5f;     ///< Metres a second of random spread on the launched limbs.
constexpr std::size_t kTrunkBodies = 3;  ///< The hips and the trunk get the launch velocity exactly.

VoActor* player()
{
    VoApp* app = VoApp::singleton();
    return app ? app->mainActor.get() : nullptr;
}

// With the flag false, a climber already in the fall state is left alone; with it true, the state
// is played again from any state. An actor without a fall state is skipped.
void knockOver(VoActor& actor, bool evenWhenFalling)
{
    if (actor.fall && (evenWhenFalling || !actor.fall->inThisState())) {
        actor.fall->forcePlay();
    }
}

} // namespace

// --- the explosion ---

void VoExplosionTrigger::reflect(engine::Type<VoExplosionTrigger>& type)
{
    type.base<Quel::TriggerBehaviour2>()
        .field("explosionForce", &VoExplosionTrigger::explosionForce)
        .field("explosionRadius", &VoExplosionTrigger::explosionRadius)
        .field("explosionOffset", &VoExplosionTrigger::explosionOffset)
        .field("enterFx", &VoExplosionTrigger::enterFx);
}

void VoExplosionTrigger::awake()
{
    TriggerBehaviour2::awake();
    // Only an unset radius is derived, so a positive value from the scene wins. Extents are half
    // sizes, hence the doubling: extents of (1, 2, 2) give a size of (2, 4, 4) and a radius of 6.
    if (explosionRadius <= 0.0f && trigger) {
        explosionRadius = engine::math::length(trigger->bounds().extents * 2.0f);
    }
}

void VoExplosionTrigger::onTriggerEnter(engine::Collider& other)
{
    if (LevelTriggers::isPlayer(other)) {
        startRoutine(blastE());
        return;
    }
    if (engine::RigidBody* body = other.attachedRigidbody()) {
        playFx(enterFx.get());
        // Props are pushed from the zone's own position, without the offset used for the climber.
        // The default force of 500 becomes 2500 here.
        body->addExplosionForce(explosionForce * kPropBlastFactor, transform().position(), explosionRadius, 0.0f,
                                engine::ForceMode::Force);
    }
}

engine::Routine VoExplosionTrigger::blastE()
{
    playFx(enterFx.get());
    VoActor* actor = player();
    if (!actor) {
        co_return;
    }
    // A climber already falling takes the blast in this same frame; one still on its feet is
    // knocked over first and takes it a frame later.
    if (actor->fall && !actor->fall->inThisState()) {
        knockOver(*actor, false);
        co_await engine::nextFrame();
        actor = player();
    }
    engine::ActiveRagdoll* rig = actor ? actor->ragrig() : nullptr;
    if (!rig) {
        co_return;
    }
    const engine::Vector3 centre = transform().position() + explosionOffset;
    for (engine::Muscle& m : rig->muscles) {
        if (m.body) {
            m.body->addExplosionForce(explosionForce, centre, explosionRadius, 0.0f, engine::ForceMode::Force);
        }
    }
}

// --- the launch pad ---

void VoForceTrigger::reflect(engine::Type<VoForceTrigger>& type)
{
    type.base<Quel::TriggerBehaviour2>()
        .field("velocity", &VoForceTrigger::velocity)
        .field("actorMoveVelocity", &VoForceTrigger::actorMoveVelocity)
        .field("rbRandomTorque", &VoForceTrigger::rbRandomTorque)
        .field("enterFx", &VoForceTrigger::enterFx);
}

void VoForceTrigger::onTriggerEnter(engine::Collider& other)
{
    if (LevelTriggers::isPlayer(other)) {
        startRoutine(launchE());
        return;
    }
    engine::RigidBody* body = other.attachedRigidbody();
    // A kinematic body is not driven by velocity or torque, so it is passed over and plays no
    // effect.
    if (body && !body->isKinematic()) {
        playFx(enterFx.get());
        body->setVelocity(transform().up() * velocity);
        body->addTorque(engine::Random::onUnitSphere() * rbRandomTorque, engine::ForceMode::Force);
    }
}

engine::Routine VoForceTrigger::launchE()
{
    playFx(enterFx.get());
    VoActor* actor = player();
    if (!actor) {
        co_return;
    }
    knockOver(*actor, true);
    co_await engine::nextFrame();
    actor = player();
    engine::ActiveRagdoll* rig = actor ? actor->ragrig() : nullptr;
    if (!rig) {
        co_return;
    }
    // Steering is read after the wait, so the direction held at launch counts. With the defaults,
    // an upright pad and a move direction of (1, 0, 0) give (5, 10, 0).
    const engine::Vector3 steer = actor->move ? actor->move->direction : engine::Vector3(0.0f);
    const engine::Vector3 v = transform().up() * velocity + steer * actorMoveVelocity;
    for (std::size_t i = 0; i < rig->muscles.size(); ++i) {
        engine::RigidBody* body = rig->muscles[i].body.get();
        if (body) {
            // Setting the velocity discards whatever motion the body had, so launches are equally
            // strong from a run or a fall. Bodies 0 to 2 get the exact value, which relies on the
            // muscle list beginning with the trunk; later ones deviate by up to 2.5.
            body->setVelocity(i < kTrunkBodies ? v : v + engine::Random::insideUnitSphere() * kLimbScatter);
        }
    }
}
