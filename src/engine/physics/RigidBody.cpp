/*
 * Implements a body component on top of Bullet. Setters check the value, store it or hand it on,
 * and inform the simulation while the body is in a world. onEnable joins the current world and
 * sets world_, onDisable leaves it and clears the pointer, and most methods branch on it.
 * Velocities and poses, which the simulation changes by itself, are read from the Bullet body or
 * its entry, with the component's fields or the transform as the fallback. Forces that act over
 * time go through the simulation, while impulses and velocity changes act on the Bullet body at
 * once.
 */
#include "engine/physics/RigidBody.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Type.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/Simulation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

REGISTER_ENUM(engine::ForceMode, {"Force", 0}, {"Acceleration", 1}, {"Impulse", 2}, {"VelocityChange", 3});
// The combined names are sums of the single bits: FreezePosition is 2 + 4 + 8 = 14, FreezeRotation
// 16 + 32 + 64 = 112, and FreezeAll 14 + 112 = 126. A change to one bit must be carried into them.
REGISTER_FLAGS(engine::RigidbodyConstraints, {"None", 0}, {"FreezePositionX", 2}, {"FreezePositionY", 4},
               {"FreezePositionZ", 8}, {"FreezeRotationX", 16}, {"FreezeRotationY", 32},
               {"FreezeRotationZ", 64}, {"FreezePosition", 14}, {"FreezeRotation", 112}, {"FreezeAll", 126});
REGISTER_TYPE(engine::RigidBody);

namespace engine {
namespace {

using physics::fromBt;
using physics::toBt;

// The body's Bullet twin while it is in a world, else nullptr.
btRigidBody* twin(PhysicsWorld* world, const RigidBody& body)
{
    return world ? physics::WorldAccess::of(*world).bulletBody(body) : nullptr;
}

/// The lightest a body may be, kilograms: Bullet divides by the mass.
constexpr float kMinMass = 1e-6f;

// %g keeps very small and very large values readable in the log: 1e-7 prints as 1e-07, where
// std::to_string would give 0.000000.
std::string text(float v)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(v));
    return buffer;
}

std::string text(const Vector3& v)
{
    return "(" + text(v.x) + ", " + text(v.y) + ", " + text(v.z) + ")";
}

// A value that would poison the simulation (a NaN spreads to every body it touches) is refused
// with a log entry naming it; the body keeps what it had.
bool accepted(const RigidBody* body, const char* what, float v, float low, float high)
{
    if (std::isfinite(v) && v >= low && v <= high) {
        return true;
    }
    Log::error(std::string(what) + " must be finite and within " + text(low) + ".." + text(high) + "  " +
                   what + "=" + text(v),
               body);
    return false;
}

// The limit holds for each component, not for the length: with a limit of 10, (10, 10, 10) passes
// although it is about 17.3 long.
bool accepted(const RigidBody* body, const char* what, const Vector3& v, float limit)
{
    if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && std::fabs(v.x) <= limit &&
        std::fabs(v.y) <= limit && std::fabs(v.z) <= limit) {
        return true;
    }
    Log::error(std::string(what) + " must be finite and within " + text(limit) + "  " + what + "=" + text(v),
               body);
    return false;
}

// Tests the squared length, which is finite only if all four components are. Above 1e-12 means a
// length above 1e-6, enough to normalise; unit length isn't required.
bool accepted(const RigidBody* body, const char* what, const Quaternion& q)
{
    float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    if (std::isfinite(n) && n > 1e-12f) {
        return true;
    }
    Log::error(std::string(what) + " must be a finite, non-zero rotation", body);
    return false;
}

// Torque that gives the angular acceleration `alpha` (radians per second squared).
btVector3 torqueFor(const btRigidBody& o, const btVector3& alpha)
{
    // Bullet keeps the inverse inertia as a diagonal in the body's own axes, so `alpha` is turned
    // into those axes by the transpose, scaled per axis and turned back.
    const btMatrix3x3& r = o.getCenterOfMassTransform().getBasis();
    btVector3 inv = o.getInvInertiaDiagLocal();
    // An inverse of 0 marks an axis that can't be turned; it gets no torque instead of a division
    // by zero. An unrotated body with inverse inertia (0.5, 0, 0.25) and `alpha` (3, 3, 3) has
    // inertia (2, 0, 4) and gets torque (6, 0, 12).
    btVector3 inertia(inv.x() > 0 ? 1 / inv.x() : 0, inv.y() > 0 ? 1 / inv.y() : 0,
                      inv.z() > 0 ? 1 / inv.z() : 0);
    return r * (inertia * (r.transpose() * alpha));
}

} // namespace

// The serial is taken at construction, not in onEnable, so disabling and enabling a body again
// doesn't give it a new one.
RigidBody::RigidBody() : serial_(physics::nextSerial()) {}

RigidBody::~RigidBody()
{
    // Still set only if the body is destroyed without onDisable having run; the simulation must
    // then drop it here, before the object is gone.
    if (world_) {
        physics::WorldAccess::of(*world_).remove(*this);
    }
}

// Registers accessors rather than fields, so values set through reflection pass the same checks as
// those set from code. worldCenterOfMass and isSleeping have no setter and are read-only.
void RigidBody::reflect(Type<RigidBody>& type)
{
    type.property("mass", &RigidBody::mass, &RigidBody::setMass)
        .property("drag", &RigidBody::drag, &RigidBody::setDrag)
        .property("angularDrag", &RigidBody::angularDrag, &RigidBody::setAngularDrag)
        .property("useGravity", &RigidBody::useGravity, &RigidBody::setUseGravity)
        .property("isKinematic", &RigidBody::isKinematic, &RigidBody::setKinematic)
        .property("constraints", &RigidBody::constraintFlags, &RigidBody::setConstraintFlags)
        .property("maxAngularVelocity", &RigidBody::maxAngularVelocity, &RigidBody::setMaxAngularVelocity)
        .property("velocity", &RigidBody::velocity, &RigidBody::setVelocity)
        .property("angularVelocity", &RigidBody::angularVelocity, &RigidBody::setAngularVelocity)
        .property("centerOfMass", &RigidBody::centerOfMass, &RigidBody::setCenterOfMass)
        // A copy derives its centre from its own colliders, as the original did, unless the original's
        // was chosen: read from a body not yet in a world, the centre is the origin, and setting that
        // would fix it there.
        .copiedBy([](RigidBody& to, const RigidBody& from) {
            if (from.centerOfMassSet_) {
                to.setCenterOfMass(from.centerOfMass_);
            }
        })
        .property("worldCenterOfMass", &RigidBody::worldCenterOfMass)
        .property("sleepThreshold", &RigidBody::sleepThreshold, &RigidBody::setSleepThreshold)
        .property("isSleeping", &RigidBody::isSleeping);
}

void RigidBody::onEnable()
{
    // Kept rather than looked up again, so the body later leaves the world it joined even if
    // another one is current by then.
    world_ = &PhysicsWorld::current();
    physics::WorldAccess::of(*world_).add(*this);
}

void RigidBody::onDisable()
{
    if (PhysicsWorld* w = world_) {
        physics::WorldAccess::of(*w).remove(*this);
        // Cleared after the removal; from here on setters only store their values and the
        // destructor has nothing left to remove.
        world_ = nullptr;
    }
}

void RigidBody::setMass(float kilograms)
{
    // Refuses zero, negative values and NaN. The range check below can't do this alone, because
    // its lower bound of 0 is itself an accepted value.
    if (!(kilograms > 0.0f)) {
        Log::error("mass must be above 0  mass=" + text(kilograms), this);
        return;
    }
    if (!accepted(this, "mass", kilograms, 0.0f, kMaxAmount)) {
        return;
    }
    // Tiny positive masses are raised rather than refused: 1e-9 is stored as 1e-6.
    settings_.mass = std::max(kilograms, kMinMass);
    settingsChanged();
}

void RigidBody::settingsChanged()
{
    if (world_) {
        physics::WorldAccess::of(*world_).settingsChanged(*this);
    }
}

void RigidBody::setDrag(float perSecond)
{
    if (!accepted(this, "drag", perSecond, -kMaxAmount, kMaxAmount)) {
        return;
    }
    // A finite negative drag within the limit counts as 0, while NaN or infinity is refused and
    // leaves the old drag: -2 stores 0. The angular drag, the maximum angular velocity and the
    // sleep threshold work the same way.
    settings_.drag = std::max(perSecond, 0.0f);
    settingsChanged();
}

void RigidBody::setAngularDrag(float perSecond)
{
    if (!accepted(this, "angularDrag", perSecond, -kMaxAmount, kMaxAmount)) {
        return;
    }
    settings_.angularDrag = std::max(perSecond, 0.0f);
    settingsChanged();
}

void RigidBody::setUseGravity(bool on)
{
    settings_.useGravity = on;
    settingsChanged();
}

void RigidBody::setKinematic(bool on)
{
    settings_.isKinematic = on;
    settingsChanged();
}

void RigidBody::setConstraints(int flags)
{
    // Drops bits that aren't freeze flags.
    settings_.constraints = flags & kFreezeAll;
    settingsChanged();
}

void RigidBody::setMaxAngularVelocity(float radiansPerSecond)
{
    if (!accepted(this, "maxAngularVelocity", radiansPerSecond, -kMaxSpeed, kMaxSpeed)) {
        return;
    }
    settings_.maxAngularVelocity = std::max(radiansPerSecond, 0.0f);
    settingsChanged();
}

Vector3 RigidBody::velocity() const
{
    // The Bullet body has the live value once the simulation has moved it; without one, the stored
    // value is returned.
    btRigidBody* o = twin(world_, *this);
    return o ? fromBt(o->getLinearVelocity()) : velocity_;
}

void RigidBody::setVelocity(const Vector3& v)
{
    if (!accepted(this, "velocity", v, kMaxSpeed)) {
        return;
    }
    // Stored in every case, but given to Bullet only when the body isn't kinematic, since a
    // kinematic body is moved by its pose and not by its velocity.
    velocity_ = v;
    if (btRigidBody* o = twin(world_, *this); o && !settings_.isKinematic) {
        o->setLinearVelocity(toBt(v));
        // Bullet doesn't integrate a sleeping body, so without the wake-up the new velocity would
        // have no effect on it.
        o->activate(true);
    }
}

Vector3 RigidBody::angularVelocity() const
{
    btRigidBody* o = twin(world_, *this);
    return o ? fromBt(o->getAngularVelocity()) : angularVelocity_;
}

void RigidBody::setAngularVelocity(const Vector3& w)
{
    if (!accepted(this, "angularVelocity", w, kMaxSpeed)) {
        return;
    }
    angularVelocity_ = w;
    if (btRigidBody* o = twin(world_, *this); o && !settings_.isKinematic) {
        o->setAngularVelocity(toBt(w));
        o->activate(true);
    }
}

Vector3 RigidBody::centerOfMass() const
{
    if (world_) {
        physics::WorldAccess::of(*world_).entryOf(*this); // brings a pending rebuild in
    }
    return centerOfMass_;
}

void RigidBody::setCenterOfMass(const Vector3& local)
{
    if (!accepted(this, "centerOfMass", local, kMaxDistance)) {
        return;
    }
    centerOfMass_ = local;
    // Marks the centre as chosen. The copy rule in reflect() tests this flag, and
    // resetCenterOfMass clears it.
    centerOfMassSet_ = true;
    if (world_) {
        physics::WorldAccess::of(*world_).massChanged(*this);
    }
}

void RigidBody::resetCenterOfMass()
{
    // Only the flag is cleared; outside a world centerOfMass() goes on returning the last number.
    centerOfMassSet_ = false;
    if (world_) {
        physics::WorldAccess::of(*world_).massChanged(*this);
    }
}

Vector3 RigidBody::inertiaTensor() const
{
    if (world_) {
        physics::WorldAccess::of(*world_).entryOf(*this); // brings a pending rebuild in
    }
    return inertia_;
}

void RigidBody::setInertiaTensor(const Vector3& principal)
{
    if (!accepted(this, "inertiaTensor", principal, kMaxAmount)) {
        return;
    }
    // Each component is clamped on its own: (-1, 2, 3) is stored as (0, 2, 3).
    inertia_ = glm::max(principal, Vector3(0.0f));
    inertiaSet_ = true;
    if (world_) {
        physics::WorldAccess::of(*world_).massChanged(*this);
    }
}

void RigidBody::resetInertiaTensor()
{
    inertiaSet_ = false;
    if (world_) {
        physics::WorldAccess::of(*world_).massChanged(*this);
    }
}

Vector3 RigidBody::worldCenterOfMass() const
{
    // Position and rotation alone place the centre; the object's scale isn't applied to `local`.
    // With position (1, 0, 0), a quarter turn about Z and a local centre of (1, 0, 0), the result
    // is (1, 1, 0).
    Vector3 local = centerOfMass();
    return position() + rotation() * local;
}

Vector3 RigidBody::position() const
{
    physics::Entry* e = world_ ? physics::WorldAccess::of(*world_).entryOf(*this) : nullptr;
    // Bullet's pose is the owner's pose times ownerToBullet, so multiplying by the inverse gives
    // back the owner's. Unrotated, with an offset of (0, 1, 0) and Bullet at (0, 5, 0), the owner
    // is at (0, 4, 0).
    if (e && e->object && physics::WorldAccess::of(*world_).inSubstepHook()) {
        // Between substeps the transform still shows the last fixed step; the drives need now.
        return fromBt((e->object->getWorldTransform() * e->ownerToBullet.inverse()).getOrigin());
    }
    // An unchanged version means that nothing has written the transform since the entry last saw
    // it, so the entry's pose still holds. Otherwise the transform is newer and wins.
    if (e && transform().version() == e->seenVersion) {
        return e->position;
    }
    return transform().position();
}

void RigidBody::setPosition(const Vector3& p)
{
    if (!accepted(this, "position", p, kMaxDistance)) {
        return;
    }
    if (world_) {
        // The null pointer stands for the half of the pose that isn't being set; setRotation
        // passes them the other way round.
        physics::WorldAccess::of(*world_).setBodyPose(*this, &p, nullptr);
    } else {
        transform().setPosition(p);
    }
}

// Picks its source by the same tests in the same order as position(), so the two halves belong to
// the same moment. Change both together, or worldCenterOfMass would mix poses.
Quaternion RigidBody::rotation() const
{
    physics::Entry* e = world_ ? physics::WorldAccess::of(*world_).entryOf(*this) : nullptr;
    if (e && e->object && physics::WorldAccess::of(*world_).inSubstepHook()) {
        return fromBt((e->object->getWorldTransform() * e->ownerToBullet.inverse()).getRotation());
    }
    if (e && transform().version() == e->seenVersion) {
        return e->rotation;
    }
    return transform().rotation();
}

void RigidBody::setRotation(const Quaternion& q)
{
    if (!accepted(this, "rotation", q)) {
        return;
    }
    if (world_) {
        physics::WorldAccess::of(*world_).setBodyPose(*this, nullptr, &q);
    } else {
        transform().setRotation(q);
    }
}

void RigidBody::movePosition(const Vector3& p)
{
    if (!accepted(this, "position", p, kMaxDistance)) {
        return;
    }
    // Only a kinematic body in a world gets a move target. Any other body is placed at once, just
    // as by setPosition.
    if (world_ && settings_.isKinematic) {
        physics::WorldAccess::of(*world_).setMoveTarget(*this, &p, nullptr);
    } else {
        setPosition(p);
    }
}

void RigidBody::moveRotation(const Quaternion& q)
{
    if (!accepted(this, "rotation", q)) {
        return;
    }
    if (world_ && settings_.isKinematic) {
        physics::WorldAccess::of(*world_).setMoveTarget(*this, nullptr, &q);
    } else {
        setRotation(q);
    }
}

void RigidBody::addForce(const Vector3& force, ForceMode mode)
{
    if (!accepted(this, "force", force, kMaxAmount)) {
        return;
    }
    // Kinematic bodies and bodies outside a world have nothing to push, so the call ends without a
    // log entry.
    btRigidBody* o = world_ && !settings_.isKinematic ? physics::WorldAccess::of(*world_).bulletBody(*this) : nullptr;
    if (!o) {
        return;
    }
    o->activate(true);
    switch (mode) {
    case ForceMode::Force:
        physics::WorldAccess::of(*world_).addContinuous(*this, force, Vector3(0.0f));
        break;
    case ForceMode::Acceleration:
        // Force is mass times acceleration: 2 kg and (0, 3, 0) give a force of (0, 6, 0).
        physics::WorldAccess::of(*world_).addContinuous(*this, force * settings_.mass, Vector3(0.0f));
        break;
    case ForceMode::Impulse:
        o->applyCentralImpulse(toBt(force));
        break;
    case ForceMode::VelocityChange:
        // setLinearVelocity doesn't apply the linear factor as applyCentralImpulse does, so it is
        // multiplied in here; an axis with factor 0 gains no velocity.
        o->setLinearVelocity(o->getLinearVelocity() + toBt(force) * o->getLinearFactor());
        break;
    }
}

void RigidBody::addTorque(const Vector3& torque, ForceMode mode)
{
    if (!accepted(this, "torque", torque, kMaxAmount)) {
        return;
    }
    btRigidBody* o = world_ && !settings_.isKinematic ? physics::WorldAccess::of(*world_).bulletBody(*this) : nullptr;
    if (!o) {
        return;
    }
    o->activate(true);
    switch (mode) {
    case ForceMode::Force:
        physics::WorldAccess::of(*world_).addContinuous(*this, Vector3(0.0f), torque);
        break;
    case ForceMode::Acceleration:
        // The angular counterpart of multiplying by the mass needs the inertia about each axis,
        // hence torqueFor.
        physics::WorldAccess::of(*world_).addContinuous(*this, Vector3(0.0f), fromBt(torqueFor(*o, toBt(torque))));
        break;
    case ForceMode::Impulse:
        o->applyTorqueImpulse(toBt(torque));
        break;
    case ForceMode::VelocityChange:
        // As in addForce, the factor must be applied by hand to keep locked axes still.
        o->setAngularVelocity(o->getAngularVelocity() + toBt(torque) * o->getAngularFactor());
        break;
    }
}

void RigidBody::addForceAtPosition(const Vector3& force, const Vector3& point, ForceMode mode)
{
    if (!accepted(this, "force", force, kMaxAmount) || !accepted(this, "point", point, kMaxDistance)) {
        return;
    }
    btRigidBody* o = world_ && !settings_.isKinematic ? physics::WorldAccess::of(*world_).bulletBody(*this) : nullptr;
    if (!o) {
        return;
    }
    // Measured from the centre of mass, the point a body turns about; a force through it gives no
    // torque.
    Vector3 arm = point - fromBt(o->getCenterOfMassPosition());
    // The per-mass modes are turned into their mass-based partners before the split. Passed on
    // unchanged, the cross product would be taken as an angular acceleration or velocity,
    // regardless of the inertia. With mass 2, arm (1, 0, 0) and a VelocityChange of (0, 3, 0), the
    // body gets an impulse of (0, 6, 0) and a torque impulse of (0, 0, 6).
    bool perMass = mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange;
    Vector3 f = perMass ? force * settings_.mass : force;
    ForceMode asMass = mode == ForceMode::Acceleration     ? ForceMode::Force
                       : mode == ForceMode::VelocityChange ? ForceMode::Impulse
                                                           : mode;
    addForce(f, asMass);
    addTorque(math::cross(arm, f), asMass);
}

void RigidBody::addExplosionForce(float force, const Vector3& center, float radius, float upwardsModifier,
                                  ForceMode mode)
{
    if (!accepted(this, "force", force, -kMaxAmount, kMaxAmount) ||
        !accepted(this, "center", center, kMaxDistance) ||
        !accepted(this, "radius", radius, -kMaxDistance, kMaxDistance) ||
        !accepted(this, "upwardsModifier", upwardsModifier, -kMaxDistance, kMaxDistance)) {
        return;
    }
    Vector3 com = worldCenterOfMass();
    float distance = math::distance(com, center);
    // A radius of 0 or less means unlimited reach at full strength.
    if (radius > 0.0f && distance > radius) {
        return;
    }
    // Falls linearly from 1 at the centre to 0 at the radius: at distance 4 of radius 10 the
    // factor is 0.6, so a force of 100 acts as 60.
    float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
    // Lowering the source tilts the push upwards, but the falloff still uses the real centre. With
    // the blast at the origin, a modifier of 1 and the body at (1, 0, 0), the direction is about
    // (0.71, 0.71, 0).
    Vector3 from = center - math::kUp * upwardsModifier;
    Vector3 direction = math::normalizeSafe(com - from);
    // A body exactly at the source has no direction away from it and is pushed straight up.
    if (direction == Vector3(0.0f)) {
        direction = math::kUp;
    }
    // Applied at the centre of mass, so the blast adds no spin. A negative force pulls the body
    // in.
    addForce(direction * (force * falloff), mode);
}

void RigidBody::setSleepThreshold(float joulesPerKilogram)
{
    if (!accepted(this, "sleepThreshold", joulesPerKilogram, -kMaxAmount, kMaxAmount)) {
        return;
    }
    settings_.sleepThreshold = std::max(joulesPerKilogram, 0.0f);
    settingsChanged();
}

bool RigidBody::isSleeping() const
{
    btRigidBody* o = twin(world_, *this);
    // A body without a Bullet twin counts as awake.
    return o && o->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::sleep()
{
    if (btRigidBody* o = world_ && !settings_.isKinematic ? physics::WorldAccess::of(*world_).bulletBody(*this) : nullptr) {
        // Both velocities are cleared first, so the body doesn't take up its old motion when
        // something wakes it.
        o->setLinearVelocity(btVector3(0, 0, 0));
        o->setAngularVelocity(btVector3(0, 0, 0));
        o->setActivationState(ISLAND_SLEEPING);
    }
}

void RigidBody::wakeUp()
{
    if (btRigidBody* o = world_ && !settings_.isKinematic ? physics::WorldAccess::of(*world_).bulletBody(*this) : nullptr) {
        o->activate(true);
    }
}

bool RigidBody::sweepTest(const Vector3& direction, RaycastHit& hit, float maxDistance,
                          QueryTriggers triggers) const
{
    // Reset before the first return, so a false result leaves no data from an earlier sweep in
    // `hit`.
    hit = RaycastHit{};
    if (!world_) {
        return false;
    }
    std::vector<RaycastHit> hits;
    // The `true` asks for the first hit only, as in the Physics casts; sweepTestAll passes false.
    physics::WorldAccess::of(*world_).sweep(*this, direction, maxDistance, triggers, true, hits);
    if (hits.empty()) {
        return false;
    }
    hit = hits.front();
    return true;
}

std::vector<RaycastHit> RigidBody::sweepTestAll(const Vector3& direction, float maxDistance,
                                                QueryTriggers triggers) const
{
    std::vector<RaycastHit> hits;
    // Outside a world there is nothing to sweep against, and the list comes back empty.
    if (world_) {
        physics::WorldAccess::of(*world_).sweep(*this, direction, maxDistance, triggers, false, hits);
    }
    return hits;
}

} // namespace engine
