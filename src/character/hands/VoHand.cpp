/*
 * Runs one arm of the player from touch to grab, climb and release. While the stick is held,
 * onDirection raises the reach weight and aims the pivot, the IK pass turns that weight into
 * muscle strength, and update sweeps for something to grab once the weight passes a threshold.
 * During a grip, onDirection also times the climb, which onRead turns into lift. The joint, held
 * body, collider and holding flag describe one grip; onEnd and dropVanishedGrip clear them
 * together.
 */
#include "character/hands/VoHand.h"

#include "character/actor/ActorStates.h"
#include "character/actor/CharacterLayers.h"
#include "character/actor/VoActor.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/MathQuaternion.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/physics/RigidBody.h"
#include "engine/ragdoll/ActiveRagdoll.h"
#include "foundation/helpers/PhysicsEx.h"
#include "game/level/gear/Gear.h"

REGISTER_TYPE(VoHand);
REGISTER_TYPE(VoHand::__onAnimatorIK);
REGISTER_ENUM(engine::AvatarIKGoal, {"LeftHand", 0}, {"RightHand", 1});

using engine::Vector2;
using engine::Vector3;
using Character::CharacterLayers;

namespace {

/// Reach weight gained a second while the stick is held.
constexpr float kWeightGain = 2.5f;
/// The reach weight past which a grab is tried: standing, and in the air (where it comes almost
/// at once).
constexpr float kGrabThresholdGround = 0.9f;
constexpr float kGrabThresholdAir = 0.15f;
/// A stick pulled below this (y) while holding climbs.
constexpr float kClimbStick = -0.8f;
/// Degrees the stick aims the arm each way.
constexpr float kAimDegrees = 45.0f;
/// Climb seconds after which the target stops drawing in and pulls down.
constexpr float kClimbPullTime = 0.5f;
/// A grab point that moved more than this (metres, squared) in a frame was teleported: no sweep.
constexpr float kJumpedSqr = 1.0f;
/// The joint's anchor on the hand body: the grip point, down the forearm's -x.
const Vector3 kHandAnchor(-0.35f, 0.0f, 0.0f);
/// Iterations for a grab joint, as many as the rig's own joints, so it carries the body within a
/// centimetre.
constexpr int kGrabIterations = 20;
/// Climb lift (metres a second gained per second, fading with the climb time) and the push over
/// the edge.
constexpr float kClimbLift = 30.0f;
constexpr float kClimbForward = 20.0f;
// These indices go both to the actor's rigBody() and into the rig's muscle list, so the two must
// keep the same order.
constexpr int kSpine = 1;
constexpr int kChest = 2;
constexpr int kHead = 3;

// Matches exact object names, so renaming these rig objects leaves the hand without arm muscles.
bool isArmJoint(const engine::Muscle& m, int side)
{
    if (!m.joint) {
        return false;
    }
    const std::string& n = m.joint->object().name();
    return side == 0 ? (n == "LUpperArm" || n == "LForearm") : (n == "RUpperArm" || n == "RForearm");
}

} // namespace

void VoHand::reflect(engine::Type<VoHand>& type)
{
    type.field("actor", &VoHand::actor)
        .field("animator", &VoHand::animator)
        .field("ragrig", &VoHand::ragrig)
        .field("byTowHandInput", &VoHand::byTowHandInput)
        .field("handRB", &VoHand::handRB)
        .field("ikHand", &VoHand::ikHand)
        .field("ikTarget", &VoHand::ikTarget)
        .field("ikTargetScale", &VoHand::ikTargetScale)
        .field("defaultIkTargetPosition", &VoHand::defaultIkTargetPosition)
        .field("canClimb", &VoHand::canClimb)
        .field("weight", &VoHand::weight)
        .field("direction", &VoHand::direction)
        .field("lastHandPosition", &VoHand::lastHandPosition)
        .property("grabCollider", &VoHand::grabCollider, &VoHand::setGrabCollider)
        .property("joint", &VoHand::joint, &VoHand::setJoint)
        .property("climbUpTime", &VoHand::climbUpTime, &VoHand::setClimbUpTime)
        .property("climbUp", &VoHand::climbUp)
        .property("joystickName", &VoHand::joystickName)
        .method("onBegin", &VoHand::onBegin)
        .method("onEnd", &VoHand::onEnd)
        .method("onDirection", &VoHand::onDirection)
        .method("onRead", &VoHand::onRead)
        .method("onAnimatorIK", &VoHand::onAnimatorIK)
        .method("setHandCollider", &VoHand::setHandCollider)
        .nested<__onAnimatorIK>();
}

void VoHand::__onAnimatorIK::reflect(engine::Type<__onAnimatorIK>& type)
{
    type.field("_this", &__onAnimatorIK::_this);
}

// The hand sits on another object than the animator, so this script on the animator's object
// passes the call on. The layer index is ignored, and a hand that is gone is skipped.
void VoHand::__onAnimatorIK::onAnimatorIK(int)
{
    if (VoHand* h = _this.get()) {
        h->onAnimatorIK();
    }
}

engine::Transform* VoHand::handRBTarget() const
{
    return handRBTarget_ ? &handRBTarget_->transform() : nullptr;
}

void VoHand::setHandRBTarget(engine::Transform* t)
{
    handRBTarget_ = t ? &t->object() : nullptr;
}

// Falls back to the arm's pivot when the hand body has no grab point.
Vector3 VoHand::grabPointPosition() const
{
    engine::Transform* t = handRBTarget();
    return t ? t->position() : transform().position();
}

void VoHand::awake()
{
    actor = getComponentInParent<VoActor>(true);
    if (!actor) {
        engine::Log::error("actor == null", this);
        return;
    }
    animator = actor->animator();
    if (animator) {
        animator->object().addComponent<__onAnimatorIK>()->_this = this;
    }
    // The slot comes from ikHand, which must therefore be set before awake. Two hands with the
    // same goal would overwrite each other here, and otherHandHolds relies on these slots.
    actor->hands[static_cast<std::size_t>(side())] = this;
    ragrig = actor->ragrig();
    if (ragrig) {
        for (std::size_t i = 0; i < ragrig->muscles.size(); ++i) {
            if (isArmJoint(ragrig->muscles[i], side())) {
                muscles.push_back(static_cast<int>(i));
            }
        }
        // onAnimatorIK uses the position in this list as an index into the two entries of scaleBs,
        // so a third muscle would read past its end. A shorter list is kept and drives what it
        // has.
        if (muscles.size() != 2) {
            engine::Log::error("arm muscles != 2  count=" + std::to_string(muscles.size()), this);
            muscles.resize(std::min<std::size_t>(muscles.size(), 2));
        }
        ragrig->addReadListener(*this, [this] { onRead(); });
    }
    engine::Object* grab = handRB ? handRB->object().find("target") : nullptr;
    // The parent check accepts a direct child only. With no grab point, update returns early and
    // the hand never grabs.
    handRBTarget_ = grab && grab->parent() == &handRB->object() ? grab : nullptr;
    if (!handRBTarget_) {
        engine::Log::error("handRBTarget == null");
    }
    engine::Object* ik = object().find("target");
    ikTarget = ik && ik->parent() == &object() ? ik : nullptr;
    if (!ikTarget) {
        engine::Log::error("ikTarget == null");
        return;
    }
    // The authored position is saved before the target is pulled to the pivot. In the other order
    // zero would be saved and the arm would never reach out.
    defaultIkTargetPosition = ikTarget->transform().localPosition();
    ikTarget->transform().setLocalPosition(Vector3(0.0f));
}

void VoHand::onBegin()
{
    // Holds until the next grab in update works it out from the height of the grab point.
    canClimb = true;
    lastHandPosition = grabPointPosition();
    byTowHandInput = false;
}

void VoHand::onDirection(Vector2 v)
{
    VoActor* a = actor.get();
    if (!a || !ikTarget) {
        return;
    }
    const float dt = engine::Time::deltaTime();
    // While the ground is held, onRead bends the trunk as if the stick were pulled fully down; the
    // climb test and the aim below still use the real stick.
    direction = Vector2(v.x, a->grabGround() ? -1.0f : v.y);
    // Not limited here; onAnimatorIK clamps it to 1. From zero, the ground threshold of 0.9 takes
    // about 0.36 s and the air threshold of 0.15 about 0.06 s.
    weight += dt * kWeightGain;
    const bool falling = a->fall && a->fall->inThisState();
    Vector3 goal = defaultIkTargetPosition;
    if (v.y < kClimbStick && (canClimb || falling) && a->isHandCollider(side())) {
        // The time goes through the setter so that the first climbing frame also adds the climb's
        // mass. The pivot keeps its last aim during the climb, as only the other branch turns it.
        setClimbUpTime(climbUpTime() + dt);
        goal = climbUpTime() < kClimbPullTime ? Vector3(0.0f) : Vector3(0.0f, -1.0f, 0.0f);
    } else {
        // Ends any climb at once, which also gives the added mass back.
        setClimbUpTime(0.0f);
        const Vector3 e = transform().localEulerAngles();
        transform().setLocalEulerAngles(Vector3(v.y * -kAimDegrees, v.x * kAimDegrees, e.z));
    }
    engine::Transform& t = ikTarget->transform();
    // At the default 2 metres a second, a 0.02 s frame moves the target by at most 4 cm, so the
    // arm extends gradually.
    t.setLocalPosition(engine::math::moveTowards(t.localPosition(), goal, dt * ikTargetScale));
}

void VoHand::fixedUpdate()
{
    // Comes first so that a joint whose grip has vanished is not counted as another step.
    dropVanishedGrip();
    if (joint_) {
        ++jointSteps_;
    }
}

void VoHand::update()
{
    // Clears a dead grip before the joint test below, so a hand whose stick is still held can grab
    // again in the same frame.
    dropVanishedGrip();
    VoActor* a = actor.get();
    if (!a || !handRB || !handRBTarget_) {
        return;
    }
    const bool airborne = (a->fall && a->fall->inThisState()) || (a->jump && a->jump->inThisState());
    const float threshold = airborne ? kGrabThresholdAir : kGrabThresholdGround;
    if (weight > threshold && !joint()) {
        Vector3 point(0.0f);
        if (engine::Collider* c = sphereCast(point)) {
            // The joint needs a body to connect to. A kinematic one keeps plain scenery where it
            // is, and it stays on the object after release.
            if (!c->attachedRigidbody()) {
                c->object().addComponent<engine::RigidBody>()->setKinematic(true);
            }
            // Must run before the new collider is stored, because the old one, which is told of
            // the exit, is read from the same field.
            doTrigger(grabCollider(), c);
            grabCollider_ = c;
            createJoint(c->attachedRigidbody(), point);
            // A grip more than half a metre below the pivot cannot start a climb unless the actor
            // is falling. With the pivot at 1.4, the grab point must be above 0.9.
            canClimb = grabPointPosition().y > transform().position().y - 0.5f;
        }
    }
    // Recorded after the sweep, also while holding, so the next sweep covers just one frame of
    // motion.
    lastHandPosition = grabPointPosition();
}

engine::Collider* VoHand::sphereCast(Vector3& point)
{
    point = Vector3(0.0f);
    const Vector3 now = grabPointPosition();
    // The jump costs a single sweep: update stores the new position afterwards, and the next frame
    // sweeps from there.
    if (engine::math::lengthSquared(now - lastHandPosition) > kJumpedSqr) {
        return nullptr;
    }
    const int ragrigLayer = CharacterLayers::ragrig();
    for (const engine::RaycastHit& hit :
         Quel::PhysicsEx::sphereCastAll(lastHandPosition, now, kGrabRadius, CharacterLayers::grabMask())) {
        const engine::Object* o = hit.object();
        if (!o || o->layer() == ragrigLayer) {
            continue;
        }
        point = hit.point;
        return hit.collider.get();
    }
    return nullptr;
}

void VoHand::createJoint(engine::RigidBody* body, Vector3 point)
{
    if (!body || !handRB) {
        return;
    }
    // A movable body changes layer while held, and onEnd changes it back; a kinematic one keeps
    // its layer in both places.
    if (!body->isKinematic()) {
        body->object().setLayer(CharacterLayers::sceneObjectIAC());
    }
    auto* j = handRB->object().addComponent<engine::Joint>();
    j->connectedBody = body;
    // Exactly zero stands for a sweep that began inside the collider and has no touch point, so
    // the joint then configures its own anchor. Otherwise the world point is turned into the
    // body's space, where it follows the body.
    if (point != Vector3(0.0f)) {
        j->autoConfigureConnectedAnchor = false;
        j->connectedAnchor = body->transform().inverseTransformPoint(point);
    }
    j->anchor = kHandAnchor;
    j->xMotion = j->yMotion = j->zMotion = engine::JointMotion::Locked;
    // With all linear motion locked, the hand swings freely around the grip point unless the
    // body's tag locks the angles too.
    const engine::JointMotion angular =
        body->object().compareTag("JointLocked") ? engine::JointMotion::Locked : engine::JointMotion::Free;
    j->angularXMotion = j->angularYMotion = j->angularZMotion = angular;
    j->solverIterations = kGrabIterations;
    joint_ = j;
    jointSteps_ = 0;
    heldBody_ = body;
    // Stays true when the held object is destroyed and the handles read as none, which is how
    // dropVanishedGrip can tell a lost grip from a free hand.
    holding_ = true;
}

// The old trigger hears of its exit before the new one hears of its enter. Null on either side, or
// an object without a HandTrigger, is passed over.
void VoHand::doTrigger(engine::Collider* old, engine::Collider* now)
{
    if (old) {
        if (auto* t = old->object().getComponent<Quel::Gear::HandTrigger>()) {
            t->doTriggerExit();
        }
    }
    if (now) {
        if (auto* t = now->object().getComponent<Quel::Gear::HandTrigger>()) {
            t->doTriggerEnter();
        }
    }
}

// Unlike setGrabCollider this tells the triggers, but it makes no joint and leaves the holding
// flag alone, so dropVanishedGrip does not look after such a collider.
void VoHand::setHandCollider(engine::Collider* c)
{
    doTrigger(grabCollider(), c);
    grabCollider_ = c;
}

bool VoHand::otherHandHolds(const engine::RigidBody* body) const
{
    VoActor* a = actor.get();
    if (!a || !body) {
        return false;
    }
    // The other slot is 1 minus this side: 1 for the left hand, 0 for the right.
    VoHand* other = a->hands[static_cast<std::size_t>(1 - side())].get();
    return other && other != this && other->heldBody_.get() == body && other->joint();
}

void VoHand::onEnd(Vector2)
{
    direction = Vector2(0.0f);
    weight = 0.0f;
    // Must come before the collider and held body are cleared: the setter needs both to take the
    // climb's mass off again.
    setClimbUpTime(0.0f);
    if (ikTarget) {
        ikTarget->transform().setLocalPosition(Vector3(0.0f));
    }
    if (ragrig) {
        for (int i : muscles) {
            engine::Muscle& m = ragrig->muscles[static_cast<std::size_t>(i)];
            // Zeroed here because onAnimatorIK returns early at zero weight and would leave the
            // arm at its last strength.
            m.pinWeight = 0.0f;
            m.muscleWeight = 0.0f;
        }
    }
    if (engine::Joint* j = joint()) {
        engine::RigidBody* body = j->connectedBody.get();
        // A body the other hand still holds stays on the held layer.
        if (body && !body->isKinematic() && !otherHandHolds(body)) {
            body->object().setLayer(CharacterLayers::sceneObject());
        }
        engine::destroy(j);
        joint_ = nullptr;
        doTrigger(grabCollider(), nullptr);
        grabCollider_ = nullptr;
    }
    heldBody_ = nullptr;
    holding_ = false;
}

void VoHand::dropVanishedGrip()
{
    // Losing any one of the three handles ends the whole grip. The reach weight is left alone.
    if (!holding_ || (grabCollider_ && heldBody_ && joint_)) {
        return;
    }
    _climbUpTime = 0.0f;
    if (engine::Joint* j = joint()) {
        engine::destroy(j);
    }
    joint_ = nullptr;
    // The trigger went with its object; one that survives its collider is told.
    grabCollider_ = nullptr;
    heldBody_ = nullptr;
    holding_ = false;
}

// Only the changes from zero and back to zero touch the mass: 0 to 0.02 adds 25, 0.02 to 0.04 adds
// nothing, and a return to 0 removes 25. Two hands climbing on the same body add 50, each tracking
// its own share.
void VoHand::setClimbUpTime(float value)
{
    if (value != _climbUpTime && grabCollider()) {
        if (engine::RigidBody* body = heldBody_.get()) {
            if (value > 0.0f && _climbUpTime == 0.0f) {
                body->setMass(body->mass() + kClimbMass);
            } else if (value == 0.0f && _climbUpTime > 0.0f) {
                body->setMass(body->mass() - kClimbMass);
            }
        }
    }
    _climbUpTime = value;
}

void VoHand::onRead()
{
    VoActor* a = actor.get();
    if (!a) {
        return;
    }
    const float dt = engine::Time::deltaTime();
    if (a->climbUpBy2Hands() && a->grabColliderByTowHand() && climbUp()) {
        if (engine::RigidBody* chest = a->rigBody(kChest)) {
            // The gain falls as the climb goes on: 60 metres a second per second at the start, 45
            // after 0.5 s and 22.5 near 1.25 s, where climbUp() turns false. It never reaches zero
            // or pulls down.
            chest->setVelocity(chest->velocity() + engine::math::kUp * kClimbLift * dt * (2.0f - _climbUpTime));
        }
        if (_climbUpTime > kClimbPullTime) {
            if (engine::RigidBody* head = a->rigBody(kHead)) {
                head->setVelocity(head->velocity() + transform().forward() * kClimbForward * dt);
            }
        }
    }
    // The trunk is bent only while the stick is off centre; onEnd zeroes the direction, so a
    // released hand leaves the pose alone.
    if (!ragrig || (direction.x == 0.0f && direction.y == 0.0f)) {
        return;
    }
    struct Bend {
        int body;
        float x, z;
    };
    // Degrees at full stick, added to the target's current local angles. Pulled fully down, z
    // changes by -15 at the spine, -10 at the chest and -10 at the head, 35 in all.
    const Bend bends[] = {{kSpine, -5.0f, 15.0f}, {kChest, -5.0f, 10.0f}, {kHead, 30.0f, 10.0f}};
    for (const Bend& b : bends) {
        // A rig with fewer muscles bends just the parts it has.
        if (b.body >= static_cast<int>(ragrig->muscles.size())) {
            continue;
        }
        engine::Object* target = ragrig->muscles[static_cast<std::size_t>(b.body)].target.get();
        if (!target) {
            continue;
        }
        const Vector3 e = target->transform().localEulerAngles();
        target->transform().setLocalEulerAngles(
            Vector3(e.x + direction.x * b.x, e.y, e.z + direction.y * b.z));
    }
}

void VoHand::onAnimatorIK()
{
    VoActor* a = actor.get();
    if (weight <= 0.0f || !a || !animator || !ikTarget) {
        return;
    }
    const bool falling = a->fall && a->fall->inThisState();
    const bool idle = a->idle && a->idle->inThisState();
    // The share of full strength for an arm that holds nothing while the actor neither falls nor
    // idles.
    float s = 0.65f;
    if (joint()) {
        if (a->grabGround()) {
            // Tested before falling, so a two-handed climb in the air keeps 0.25 instead of
            // dropping to 0.
            s = 0.0f;
        } else if (a->grabColliderByTowHand() && a->climbUpBy2Hands() && climbUp()) {
            s = 0.25f;
        } else if (falling) {
            s = 0.0f;
        } else {
            s = 0.75f;
        }
    } else if (falling) {
        s = a->grabColliderByAnyHand() ? 0.3f : 0.1f;
    } else if (idle) {
        // When idle, the arm gets no more strength than the actor's first pin weight, up to the
        // usual 0.65.
        s = std::min(0.65f, a->pinWeight(0));
    }
    weight = engine::math::clamp01(weight);
    if (ragrig) {
        for (std::size_t i = 0; i < muscles.size(); ++i) {
            engine::Muscle& m = ragrig->muscles[static_cast<std::size_t>(muscles[i])];
            // The list is in rig order, so the upper arm must come before the forearm there to get
            // the smaller factor. At weight 1 and s 0.75 the upper arm gets 0.075 and the forearm
            // 0.75.
            m.pinWeight = m.muscleWeight = weight * s * scaleBs[i];
        }
    }
    animator->setIKPosition(ikHand, ikTarget->transform().position());
    // The goal always has full weight; how far the arm reaches depends on the target's position,
    // and how firmly on the muscle weights above.
    animator->setIKPositionWeight(ikHand, 1.0f);
}
