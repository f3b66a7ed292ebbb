/*
 * Brings a level's loose bodies back to their placed pose and turns hard hits into sparks or a
 * fall of the player's climber. The set-up on the level root finds the hit effect and equips the
 * bodies under "rbs"; each prop then records its own pose. Props with a negative delay are watched
 * by startResetE, which resets those that have fallen too low, while the others appear late and
 * are reset on a timer by playE.
 */
#include "game/level/VoRBBehaviour.h"

#include "character/actor/ActorStates.h"
#include "character/actor/VoActor.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Type.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "engine/ragdoll/ActiveRagdoll.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/core/QuelConfig.h"
#include "game/app/VoApp.h"
#include "game/app/VoSceneRoot.h"

#include <algorithm>

REGISTER_TYPE(VoRBBehaviour);

namespace {
constexpr float kResetLift = 2.0f;       ///< Metres above the placed position that a reset drops from.
constexpr float kKnockShare = 0.5f;      ///< Of the impulse times the mass, as force on the trunk.
constexpr int kMaxSparks = 2;
constexpr int kTrunkBodies = 3;
constexpr float kJointPassWait = 0.5f;
constexpr int kJointPasses = 3;
} // namespace

void VoRBBehaviour::reflect(engine::Type<VoRBBehaviour>& type)
{
    type.field("resetPosition", &VoRBBehaviour::resetPosition)
        .field("resetAngles", &VoRBBehaviour::resetAngles)
        .field("rb", &VoRBBehaviour::rb)
        .field("resetVelocityEnable", &VoRBBehaviour::resetVelocityEnable)
        .field("delayTime", &VoRBBehaviour::delayTime)
        .field("resetTime", &VoRBBehaviour::resetTime)
        .method("reset", &VoRBBehaviour::reset)
        .method("resetVelocity", &VoRBBehaviour::resetVelocity);
}

// --- the level's set-up ---

void VoRBBehaviour::awake(engine::Transform* root)
{
    if (!root) {
        return;
    }
    engine::Object* fx = root->object().find("rigidbodyHitFx");
    // The level's own effect comes first; the configured one is the fallback.
    rbHitFx = fx ? fx->getComponent<engine::ParticleSystem>() : nullptr;
    if (!rbHitFx) {
        if (Quel::QuelConfig* config = Quel::QuelConfig::singleton()) {
            rbHitFx = config->rigidbodyHitFx();
        }
    }
    engine::Object* rbs = root->object().find("rbs");
    if (!rbs) {
        return;
    }
    for (engine::RigidBody* body : rbs->getComponentsInChildren<engine::RigidBody>(true)) {
        // Bodies that already carry the behaviour keep their settings, and a second run adds no
        // duplicates.
        if (!body->isKinematic() && !body->object().getComponent<VoRBBehaviour>()) {
            body->object().addComponent<VoRBBehaviour>();
        }
    }
}

void VoRBBehaviour::awake()
{
    // A prop placed at y = 5 is reset to y = 7 and drops into place.
    resetPosition = transform().position() + engine::Vector3(0.0f, kResetLift, 0.0f);
    resetAngles = transform().eulerAngles();
    rb = getComponent<engine::RigidBody>();
}

// The prop's own object is hidden, so its appearance runs on the level root.
void VoRBBehaviour::start()
{
    // A negative delay means visible from the start and no timed resets; 0 still goes through
    // hiding and the routine.
    if (delayTime < 0.0f) {
        return;
    }
    object().setActive(false);
    if (VoSceneRoot* root = VoSceneRoot::singleton()) {
        root->startRoutine(playE());
    }
}

engine::Routine VoRBBehaviour::playE()
{
    // The routine belongs to the level root and can outlive the prop, so `self` is checked after
    // each wait before a member is touched.
    engine::Ref<VoRBBehaviour> self(this);
    co_await engine::seconds(delayTime);
    if (!self) {
        co_return;
    }
    object().setActive(true);
    // With a reset time of 0 or less the prop appears once and is left alone. The field is read
    // again each round.
    while (self && resetTime > 0.0f) {
        co_await engine::seconds(resetTime);
        if (self) {
            reset();
        }
    }
}

// --- resets ---

void VoRBBehaviour::reset()
{
    transform().setPosition(resetPosition);
    transform().setEulerAngles(resetAngles);
    // Moving the prop does not stop it; without this it would carry its falling speed into the new
    // drop.
    resetVelocity();
}

void VoRBBehaviour::resetVelocity()
{
    if (!resetVelocityEnable) {
        return;
    }
    if (!rb) {
        engine::Log::error("rb == null  rb=" + textForm(), this);
        return;
    }
    rb->setVelocity(engine::Vector3(0.0f));
    rb->setAngularVelocity(engine::Vector3(0.0f));
}

engine::Routine VoRBBehaviour::startResetE(engine::Transform* rootT)
{
    engine::Object* rbs = rootT ? rootT->object().find("rbs") : nullptr;
    if (!rbs) {
        co_return;
    }
    // The list is taken once, so props added later are not watched. Entries are tested before use
    // because a prop may be gone by its turn.
    std::vector<engine::Ref<VoRBBehaviour>> props;
    for (VoRBBehaviour* p : rbs->getComponentsInChildren<VoRBBehaviour>()) {
        props.emplace_back(p);
    }
    co_await engine::nextFrame();
    for (;;) {
        for (const engine::Ref<VoRBBehaviour>& p : props) {
            // One prop a frame spreads the work: 60 props take 61 frames a round. The wait after
            // the loop also lets an empty list yield.
            co_await engine::nextFrame();
            if (p && p->delayTime < 0.0f && p->transform().position().y <= kFallenY) {
                p->reset();
            }
        }
        co_await engine::nextFrame();
    }
}

engine::Routine VoRBBehaviour::resetJointsE(engine::Transform* rootT)
{
    engine::Ref<engine::Object> root(rootT ? &rootT->object() : nullptr);
    for (int pass = 0; pass < kJointPasses; ++pass) {
        // Looked up anew in each pass, since the level may go away during the half-second wait.
        engine::Object* rbs = root ? root->find("rbs") : nullptr;
        for (engine::Joint* joint : rbs ? rbs->getComponentsInChildren<engine::Joint>() : std::vector<engine::Joint*>{}) {
            engine::RigidBody* body = joint->object().getComponent<engine::RigidBody>();
            if (!body) {
                continue;
            }
            // Going through the prop respects its `resetVelocityEnable`; bodies without the
            // behaviour are stopped directly.
            if (VoRBBehaviour* prop = body->object().getComponent<VoRBBehaviour>()) {
                prop->resetVelocity();
            } else {
                body->setVelocity(engine::Vector3(0.0f));
                body->setAngularVelocity(engine::Vector3(0.0f));
            }
        }
        co_await engine::seconds(kJointPassWait);
    }
}

// --- hits ---

void VoRBBehaviour::onCollisionEnter(const engine::Collision& collision)
{
    const float j = engine::math::length(collision.impulse);
    if (j > kSparkImpulse && rbHitFx && !collision.contacts.empty()) {
        engine::ParticleSystem* fx = rbHitFx.get();
        fx->transform().setPosition(collision.contacts.front().point);
        fx->transform().setForward(collision.contacts.front().normal);
        // A sound still playing is not restarted, so a burst of contacts does not stutter.
        if (auto* sound = fx->object().getComponent<engine::AudioSource>(); sound && !sound->isPlaying()) {
            sound->play();
        }
        // The impulse is cut to a whole number and capped, so 7.8 gives 2 particles.
        fx->emit(std::clamp(static_cast<int>(j), 0, kMaxSparks));
    }
    const float mass = rb ? rb->mass() : 0.0f;
    Quel::QuelConfig* config = Quel::QuelConfig::singleton();
    // The product lets a heavy prop knock the climber over with a smaller impulse: 10 at mass 5
    // counts as much as 5 at mass 10. A prop without a body counts as mass 0.
    if (j * mass <= kKnockOver || !config || collision.layer() != config->ragrigLayer) {
        return;
    }
    // The routine gets its own values because it runs on after this callback, when the collision
    // may no longer exist.
    startRoutine(hitE(collision.impulse * mass, collision.object()));
}

// A rig body's parent is the rig, whose parent holds the actor.
engine::Routine VoRBBehaviour::hitE(engine::Vector3 impulseTimesMass, Ref<engine::Object> other)
{
    engine::Object* rig = other ? other->parent() : nullptr;
    engine::Object* holder = rig ? rig->parent() : nullptr;
    engine::Object* actorObject = holder ? holder->find("actor") : nullptr;
    VoActor* actor = actorObject ? actorObject->getComponent<VoActor>() : nullptr;
    VoApp* app = VoApp::singleton();
    if (!actor || !app || app->mainActor.get() != actor) {
        co_return;
    }
    engine::Ref<VoActor> hit(actor);
    // A climber already falling is not sent into the fall again, but still takes the push below.
    if (actor->fall && !actor->fall->inThisState()) {
        actor->fall->forcePlay();
    }
    // The fall gets a frame before the push. The actor may vanish meanwhile, hence the reference
    // checked afterwards.
    co_await engine::nextFrame();
    engine::ActiveRagdoll* ragdoll = hit ? hit->ragrig() : nullptr;
    if (!ragdoll) {
        co_return;
    }
    const int n = std::min(kTrunkBodies, static_cast<int>(ragdoll->muscles.size()));
    for (int i = 0; i < n; ++i) {
        if (engine::RigidBody* body = ragdoll->muscles[static_cast<std::size_t>(i)].body.get()) {
            // The impulse is turned round and halved for each body: a product of 100 gives 50 on
            // each, 150 over three. A rig with fewer muscles gets less in all.
            body->addForce(-impulseTimesMass * kKnockShare, engine::ForceMode::Force);
        }
    }
}
