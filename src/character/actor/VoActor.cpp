/*
 * Implements an actor whose body is a separate ragdoll rig. ragrig() finds the rig on demand, and
 * the body, pin and offset getters go through it and answer with neutral values when it is
 * missing. groundTest() casts rays from rig bodies and records the result as the ground hit and
 * collider, which the states read afterwards. The grip queries are answered from the two hand
 * slots, and a small script on the rig's bodies turns hard impacts into sound and sparks.
 */
#include "character/actor/VoActor.h"

#include "character/actor/CharacterLayers.h"
#include "character/actor/VoStates.h"
#include "character/camera/ThirdCamera2.h"
#include "character/hands/VoHand.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/MathQuaternion.h"
#include "engine/core/Type.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/helpers/EntityEx.h"
#include "foundation/helpers/PhysicsEx.h"

REGISTER_TYPE(VoActor);
REGISTER_TYPE(VoActor::__VoPlayHit);

using engine::Vector3;
using Character::CharacterLayers;

namespace {

/// How much a grip on a body tagged "Animation" counts (its joint carries less of the real pull).
constexpr float kAnimationGripFactor = 5.0f;
/// The rig bodies the ground rays start from, and the pair whose midpoint starts the third.
constexpr int kFootL = 9;
constexpr int kFootR = 11;
constexpr int kSpine = 1;
constexpr int kChest = 2;
/// Below this pin weight the spine is slack and the third, longer ray is cast.
constexpr float kSlackSpine = 0.5f;

} // namespace

void VoActor::reflect(engine::Type<VoActor>& type)
{
    type.base<Quel::Actor::Actor>()
        .field("hands", &VoActor::hands)
        .field("hitAS", &VoActor::hitAS)
        .field("hitPS", &VoActor::hitPS)
        .field("voFall", &VoActor::voFall)
        .property("ragrig", &VoActor::ragrig, &VoActor::setRagrig)
        .property("noGrabAnything", &VoActor::noGrabAnything)
        .property("grabColliderByAnyHand", &VoActor::grabColliderByAnyHand)
        .property("hasGrabCollider", &VoActor::hasGrabCollider)
        .property("grabColliderByTowHand", &VoActor::grabColliderByTowHand)
        .property("grabGround", &VoActor::grabGround)
        .property("grabBigColliders", &VoActor::grabBigColliders)
        .property("grabTheSameRB", &VoActor::grabTheSameRB)
        .property("grabPosition", &VoActor::grabPosition)
        .property("climbUpBy2Hands", &VoActor::climbUpBy2Hands)
        .method("Awake_physics", &VoActor::Awake_physics)
        .method("Awake_hitFx", &VoActor::Awake_hitFx)
        .method("initThirdCamera", &VoActor::initThirdCamera)
        .method("teleport", &VoActor::teleport)
        .method("isHandCollider", &VoActor::isHandCollider)
        .method("grabJointForce", &VoActor::grabJointForce)
        .nested<__VoPlayHit>()
        .creationOrder(-20);
}

void VoActor::__VoPlayHit::reflect(engine::Type<__VoPlayHit>& type)
{
    type.field("actor", &__VoPlayHit::actor);
}

void VoActor::awake()
{
    Actor::awake();
    // The prefix matches "Awake_physics" and "Awake_hitFx" as registered in reflect(), so renaming
    // either there would drop it from start-up.
    Quel::EntityEx::sendMessagePrefix(this, "Awake_");
}

void VoActor::Awake_physics()
{
    // Called for its side effect, which is to fill the cached reference.
    ragrig();
}

engine::ActiveRagdoll* VoActor::ragrig() const
{
    // The search is repeated while the reference is empty, so a rig created after this actor is
    // still found.
    if (!ragrig_ && object().parent()) {
        engine::Object* rig = object().parent()->find(object().name() + "Ragrig");
        // Accepts only a direct sibling: an actor object named "actor" takes "actorRagrig" under
        // the same parent, not one nested deeper.
        ragrig_ = rig && rig->parent() == object().parent() ? rig->getComponent<engine::ActiveRagdoll>() : nullptr;
    }
    return ragrig_.get();
}

void VoActor::Awake_hitFx()
{
    if (engine::ActiveRagdoll* rig = ragrig()) {
        for (engine::Object* body : rig->object().children()) {
            // The script reports back to this actor, because the sound and the particles live here
            // and not on the rig.
            body->addComponent<__VoPlayHit>()->actor = this;
        }
    }
    if (engine::Object* fx = object().find("hitFx"); fx && fx->parent() == &object()) {
        hitAS = fx->getComponent<engine::AudioSource>();
        hitPS = fx->getComponent<engine::ParticleSystem>();
    }
}

const engine::Object* VoActor::ownBodies() const
{
    engine::ActiveRagdoll* rig = ragrig();
    return rig ? &rig->object() : nullptr;
}

engine::RigidBody* VoActor::rigBody(int index) const
{
    engine::ActiveRagdoll* rig = ragrig();
    if (!rig || index < 0 || index >= static_cast<int>(rig->muscles.size())) {
        return nullptr;
    }
    return rig->muscles[static_cast<std::size_t>(index)].body.get();
}

float VoActor::pinWeight(int index) const
{
    engine::ActiveRagdoll* rig = ragrig();
    if (!rig || index < 0 || index >= static_cast<int>(rig->muscles.size())) {
        // A missing rig reads as a fully limp body, so VoJump::enter() refuses and VoMove::scale()
        // gives 0.
        return 0.0f;
    }
    return rig->muscles[static_cast<std::size_t>(index)].pinWeight;
}

Vector3 VoActor::positionOffset(int index) const
{
    engine::ActiveRagdoll* rig = ragrig();
    if (!rig || index < 0 || index >= static_cast<int>(rig->muscles.size())) {
        // Zero means no deviation, so callers see nothing to correct.
        return Vector3(0.0f);
    }
    return rig->positionOffset(index);
}

int VoActor::defaultActorLayer() const
{
    return CharacterLayers::actorIAC();
}

bool VoActor::groundRay(const Vector3& begin, float d)
{
    const Vector3 end = begin - transform().up() * d;
    // The slope is asked about after the ray has filled in the hit. A slope that is too steep
    // counts as no ground, although the hit stays recorded.
    return Quel::PhysicsEx::raycast(begin, end, _groundHitInfo, CharacterLayers::groundMask()) && !isSlope();
}

bool VoActor::groundTest(float groundTestDistance)
{
    bool found = false;
    for (int foot : {kFootL, kFootR}) {
        // Once the left leg has found ground the right one casts no ray, so the recorded hit stays
        // that of the left.
        if (!found) {
            if (engine::RigidBody* b = rigBody(foot)) {
                found = groundRay(b->position(), groundTestDistance);
            }
        }
    }
    // A slack trunk may lie with its legs anywhere, so the midpoint of bodies 1 and 2 is tried
    // with twice the reach: groundTest(0.4) casts 0.8 m here.
    if (!found && pinWeight(kSpine) < kSlackSpine) {
        engine::RigidBody* spine = rigBody(kSpine);
        engine::RigidBody* chest = rigBody(kChest);
        if (spine && chest) {
            found = groundRay((spine->position() + chest->position()) * 0.5f, groundTestDistance * 2.0f);
        }
    }
    // A failed test clears the collider, so even a caller that only wants the answer changes what
    // the states later read as ground.
    setGroundCollider(found ? _groundHitInfo.collider.get() : nullptr);
    return found;
}

void VoActor::initThirdCamera()
{
    ThirdCamera2* rig = ThirdCamera2::singleton();
    engine::ActiveRagdoll* ragdoll = ragrig();
    if (!rig || !ragdoll) {
        // Names the camera rig first when both are missing.
        engine::Log::error(rig ? "ragrig == null" : "ThirdCamera2 == null", this);
        return;
    }
    engine::Object* head = ragdoll->object().find("Head");
    rig->target = head && head->parent() == &ragdoll->object() ? head : nullptr;
}

void VoActor::teleport(Vector3 pos)
{
    if (engine::ActiveRagdoll* rig = ragrig()) {
        rig->teleport(pos, transform().rotation(), false);
    } else {
        transform().setPosition(pos);
    }
}

VoHand* VoActor::hand(int index) const
{
    // Other indices give null, so a negative one never reaches the unsigned conversion.
    return index == 0 || index == 1 ? hands[static_cast<std::size_t>(index)].get() : nullptr;
}

bool VoActor::isHandCollider(int index) const
{
    VoHand* h = hand(index);
    return h && h->grabCollider();
}

bool VoActor::noGrabAnything() const
{
    return !isHandCollider(0) && !isHandCollider(1);
}

bool VoActor::grabColliderByAnyHand() const
{
    return isHandCollider(0) || isHandCollider(1);
}

bool VoActor::grabColliderByTowHand() const
{
    return isHandCollider(0) && isHandCollider(1);
}

bool VoActor::grabGround() const
{
    engine::Collider* ground = groundCollider();
    if (!ground) {
        return false;
    }
    for (int i : {0, 1}) {
        // Colliders are compared, not bodies, so holding another collider of the ground's body
        // does not count.
        if (VoHand* h = hand(i); h && h->grabCollider() == ground) {
            return true;
        }
    }
    return false;
}

namespace {

bool isBig(const engine::Collider* c)
{
    const engine::RigidBody* b = c ? c->attachedRigidbody() : nullptr;
    // A collider without a rigid body is not big, and neither is a body of exactly 5 kg unless it
    // is kinematic.
    return b && (b->isKinematic() || b->mass() > VoActor::bigRBMass);
}

} // namespace

bool VoActor::grabBigColliders() const
{
    for (int i : {0, 1}) {
        if (VoHand* h = hand(i); h && isBig(h->grabCollider())) {
            return true;
        }
    }
    return false;
}

bool VoActor::grabTheSameRB() const
{
    if (!grabColliderByTowHand()) {
        return false;
    }
    // Both hands are known to exist here, because grabColliderByTowHand() has just found a
    // collider in each.
    engine::Collider* c = hand(0)->grabCollider();
    return c == hand(1)->grabCollider() && !isBig(c);
}

float VoActor::grabJointForce(int index) const
{
    VoHand* h = hand(index);
    engine::Joint* joint = h ? h->joint() : nullptr;
    engine::Collider* held = h ? h->grabCollider() : nullptr;
    // Until the hand calls its grip force settled the answer is 0, so a fresh grip cannot exceed a
    // fall limit of zero or more.
    if (!joint || !held || !h->gripForceSettled()) {
        return 0.0f;
    }
    float f = engine::math::length(joint->currentForce());
    if (held->object().compareTag("Animation")) {
        // Scales the hand joint's share alone, before the held object's own joint is added: 40 N
        // on a tagged body becomes 200, and 30 N on its own joint makes 230.
        f *= kAnimationGripFactor;
    }
    if (engine::Joint* own = held->object().getComponent<engine::Joint>()) {
        f += engine::math::length(own->currentForce());
    }
    return f;
}

Vector3 VoActor::grabPosition() const
{
    Vector3 sum(0.0f);
    int n = 0;
    for (int i : {0, 1}) {
        VoHand* h = hand(i);
        // A hand that holds something but has no target body is left out of both the sum and the
        // count. Grip points at x = 0 and x = 2 average to x = 1.
        if (h && h->grabCollider() && h->handRBTarget()) {
            sum += h->handRBTarget()->position();
            ++n;
        }
    }
    return n == 0 ? transform().position() : sum / static_cast<float>(n);
}

bool VoActor::climbUpBy2Hands() const
{
    VoHand* l = hand(0);
    VoHand* r = hand(1);
    return l && r && l->climbUp() && r->climbUp();
}

void VoActor::__VoPlayHit::onCollisionEnter(const engine::Collision& collision)
{
    VoActor* a = actor.get();
    // Skips contacts with bodies on the rig's layer, such as one limb striking another.
    if (!a || collision.layer() == CharacterLayers::ragrig()) {
        return;
    }
    // The contact list is checked because front() on an empty one is undefined.
    if (engine::math::length(collision.impulse) <= kHitImpulse || collision.contacts.empty()) {
        return;
    }
    engine::AudioSource* sound = a->hitAS.get();
    engine::ParticleSystem* spark = a->hitPS.get();
    if (!sound || !spark) {
        return;
    }
    const engine::ContactPoint& contact = collision.contacts.front();
    // Awake_hitFx() takes both effects from the same object, so moving the sound also moves the
    // spark.
    sound->transform().setPosition(contact.point);
    // A zero normal gives no direction to look along, so the old rotation stays.
    if (engine::math::lengthSquared(contact.normal) > 0.0f) {
        sound->transform().setRotation(engine::math::lookRotation(contact.normal));
    }
    spark->emit(1);
    // A hit during playback adds a spark but does not restart the sound.
    if (!sound->isPlaying()) {
        sound->play();
    }
}
