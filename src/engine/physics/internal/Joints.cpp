// Joints as Bullet's 6-DOF spring constraints: the connected body (or the world) is Bullet's body A,
// the joint's own body is B, so every angle and offset is the own body's relative to the other.

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/Simulation.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine::physics {
namespace {

/// Bullet wants finite force limits; this stands for "no limit", newtons.
constexpr float kUnlimitedForce = 1e30f;

float finiteForce(float f)
{
    return std::isfinite(f) ? std::max(f, 0.0f) : kUnlimitedForce;
}

RigidBody* ownBody(const Joint& j)
{
    for (std::size_t i = 0; i < j.object().componentCount(); ++i) {
        if (auto* b = dynamic_cast<RigidBody*>(j.object().component(i))) {
            return b;
        }
    }
    return nullptr;
}

// The joint's frame in the world: x along `axis`, y along `secondaryAxis` made perpendicular.
btMatrix3x3 jointBasis(const Joint& j)
{
    const Transform& t = j.transform();
    Vector3 x = math::normalizeSafe(t.transformDirection(j.axis));
    if (x == Vector3(0.0f)) {
        x = t.transformDirection(math::kRight);
    }
    Vector3 z = math::normalizeSafe(math::cross(x, t.transformDirection(j.secondaryAxis)));
    if (z == Vector3(0.0f)) {
        // The secondary axis runs along the first: any perpendicular will do.
        Vector3 helper = std::fabs(x.y) < 0.9f ? math::kUp : math::kRight;
        z = math::normalizeSafe(math::cross(x, helper));
    }
    Vector3 y = math::cross(z, x);
    return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}

void setMotion(btGeneric6DofSpring2Constraint& c, int axis, JointMotion motion, float low, float high)
{
    switch (motion) {
    case JointMotion::Locked:
        c.setLimit(axis, 0.0f, 0.0f);
        break;
    case JointMotion::Limited:
        c.setLimit(axis, std::min(low, high), std::max(low, high));
        break;
    case JointMotion::Free:
        c.setLimit(axis, 1.0f, -1.0f); // lower above upper: no limit
        break;
    }
}

// A soft limit is a spring and damper at the stop, as error reduction and mixing for Bullet.
void setLimitSoftness(btGeneric6DofSpring2Constraint& c, int axis, const SoftJointLimitSpring& s,
                      float bounce, float h, float jointErp)
{
    float erp = jointErp;
    float cfm = 0.0f;
    if (s.spring > 0.0f) {
        float k = h * s.spring + std::max(s.damper, 0.0f);
        erp = h * s.spring / k;
        cfm = 1.0f / k;
    }
    c.setParam(BT_CONSTRAINT_STOP_ERP, erp, axis);
    c.setParam(BT_CONSTRAINT_STOP_CFM, cfm, axis);
    c.setBounce(axis, std::clamp(bounce, 0.0f, 1.0f));
}

// A drive: a spring toward `target` along one axis, and a motor toward `velocity` when it is not 0.
// With a maximum force, spring and damper are scaled down together so that their pull at the
// current error and speed stays within it.
void setDrive(btGeneric6DofSpring2Constraint& c, int axis, const JointDrive& d, float target, float velocity,
              float error, float speed)
{
    bool spring = d.positionSpring > 0.0f || d.positionDamper > 0.0f;
    c.enableSpring(axis, spring);
    if (spring) {
        float k = std::max(d.positionSpring, 0.0f);
        float damper = std::max(d.positionDamper, 0.0f);
        float limit = finiteForce(d.maximumForce);
        float pull = k * std::fabs(error) + damper * std::fabs(speed);
        if (pull > limit) {
            k *= limit / pull;
            damper *= limit / pull;
        }
        c.setStiffness(axis, k);
        c.setDamping(axis, damper);
        c.setEquilibriumPoint(axis, target);
    }
    bool motor = velocity != 0.0f;
    c.enableMotor(axis, motor);
    if (motor) {
        c.setTargetVelocity(axis, velocity);
        c.setMaxMotorForce(axis, finiteForce(d.maximumForce));
    }
}

bool finite(const Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// What is wrong with a joint's frame or settings, or nullptr when nothing is: a value that is not a
// number, or not finite where a limit of "none" makes no sense, would poison both bodies.
const char* faultOf(const JointFrame& f)
{
    if (!finite(f.anchor) || !finite(f.connectedAnchor) || !finite(f.axis) || !finite(f.secondaryAxis)) {
        return "anchors and axes must be finite";
    }
    return nullptr;
}

const char* faultOf(const JointSettings& s)
{
    for (const SoftJointLimit* l : {&s.linearLimit, &s.lowAngularXLimit, &s.highAngularXLimit, &s.angularYLimit,
                                    &s.angularZLimit}) {
        if (!std::isfinite(l->limit) || !std::isfinite(l->bounciness)) {
            return "limits must be finite";
        }
    }
    for (const SoftJointLimitSpring* l : {&s.linearLimitSpring, &s.angularXLimitSpring, &s.angularYZLimitSpring}) {
        if (!std::isfinite(l->spring) || !std::isfinite(l->damper) || l->spring < 0.0f || l->damper < 0.0f) {
            return "limit springs must be finite and at least 0";
        }
    }
    for (const JointDrive* d : {&s.xDrive, &s.yDrive, &s.zDrive, &s.angularXDrive, &s.angularYZDrive, &s.slerpDrive}) {
        if (!std::isfinite(d->positionSpring) || !std::isfinite(d->positionDamper) || d->positionSpring < 0.0f ||
            d->positionDamper < 0.0f || std::isnan(d->maximumForce) || d->maximumForce < 0.0f) {
            return "drives must be finite and at least 0 (the maximum force may be infinite)";
        }
    }
    const Quaternion& q = s.targetRotation;
    if (!finite(s.targetPosition) || !finite(s.targetVelocity) || !finite(s.targetAngularVelocity) ||
        !std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) || !std::isfinite(q.w) ||
        q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w < 1e-12f) {
        return "targets must be finite (and the target rotation not zero)";
    }
    if (std::isnan(s.breakForce) || std::isnan(s.breakTorque)) {
        return "break force and torque must be numbers";
    }
    if (s.solverIterations < 0 || s.solverIterations > 255) {
        return "solverIterations must be within 0..255";
    }
    return nullptr;
}

} // namespace

void Simulation::releaseJoint(JointRecord& j)
{
    if (j.constraint) {
        world_->removeConstraint(j.constraint.get());
        j.constraint.reset();
    }
    j.ownEntry = j.connectedEntry = nullptr;
}

void Simulation::syncJoints()
{
    for (auto& jp : joints_) {
        JointRecord& j = *jp;
        Joint& joint = *j.joint;
        if (j.broken) {
            continue;
        }
        RigidBody* own = ownBody(joint);
        Entry* ownEntry = own ? entryOf(*own) : nullptr;
        if (!ownEntry) {
            releaseJoint(j);
            if (!own && !j.warned) {
                Log::error("joint without a RigidBody on its object", &joint);
                j.warned = true;
            }
            continue;
        }
        RigidBody* connected = joint.connectedBody.get();
        Entry* connectedEntry = connected ? entryOf(*connected) : nullptr;
        // A connected body that was destroyed or left the simulation ends the joint, as a break
        // does: the hold is gone, and building it again against the world would pin the body to
        // a point that meant something only on the other body.
        bool destroyed = !connected && j.seenConnected != InstanceId{} && !Instance::resolve(j.seenConnected);
        if (destroyed || (connected && !connectedEntry)) {
            breakJoint(j);
            continue;
        }
        j.seenConnected = connected ? connected->id() : InstanceId{};
        if (connectedEntry == ownEntry) {
            connected = nullptr;
            connectedEntry = nullptr;
        }
        JointFrame& frame = joint;
        if (const char* fault = faultOf(frame)) {
            Log::error(std::string("joint refused a change: ") + fault, &joint);
            Ref<RigidBody> keep = frame.connectedBody;
            frame = j.constraint ? j.frame : JointFrame{};
            frame.connectedBody = keep;
        }
        bool stale = !j.constraint || j.ownEntry != ownEntry || j.ownGeneration != ownEntry->generation ||
                     j.connectedEntry != connectedEntry ||
                     (connectedEntry && j.connectedGeneration != connectedEntry->generation) ||
                     j.connected != connected || !(frame == j.frame);
        if (stale) {
            releaseJoint(j);
            j.ownEntry = ownEntry;
            j.ownGeneration = ownEntry->generation;
            j.connectedEntry = connectedEntry;
            j.connectedGeneration = connectedEntry ? connectedEntry->generation : 0;
            j.connected = connected;
            buildJoint(j);
        }
        applyJointSettings(j, stale);
    }
}

void Simulation::buildJoint(JointRecord& j)
{
    Joint& joint = *j.joint;
    btRigidBody& own = *j.ownEntry->object;
    btRigidBody& other = j.connectedEntry ? *j.connectedEntry->object : *fixedBody_;
    btMatrix3x3 basis = jointBasis(joint);
    btVector3 anchorWorld = toBt(joint.transform().transformPoint(joint.anchor));
    btVector3 connectedWorld;
    if (joint.autoConfigureConnectedAnchor) {
        connectedWorld = anchorWorld;
        joint.connectedAnchor = j.connected
                                    ? j.connected->transform().inverseTransformPoint(fromBt(anchorWorld))
                                    : fromBt(anchorWorld);
    } else {
        connectedWorld = toBt(j.connected ? j.connected->transform().transformPoint(joint.connectedAnchor)
                                          : joint.connectedAnchor);
    }
    btTransform frameB = own.getWorldTransform().inverse() * btTransform(basis, anchorWorld);
    btTransform frameA = other.getWorldTransform().inverse() * btTransform(basis, connectedWorld);
    j.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(other, own, frameA, frameB, RO_XYZ);
    j.constraint->setUserConstraintPtr(&j);
    j.constraint->setJointFeedback(&j.feedback);
    j.constraint->enableFeedback(true);
    world_->addConstraint(j.constraint.get(), !joint.enableCollision);
    j.frame = joint; // with the connected anchor as worked out
    own.activate(true);
    other.activate(true);
}

// Limits, drives and targets are read every step, so scripts may change them freely; a change
// wakes the bodies, which a sleeping body would otherwise ignore.
void Simulation::applyJointSettings(JointRecord& j, bool fresh)
{
    Joint& joint = *j.joint;
    btGeneric6DofSpring2Constraint& c = *j.constraint;
    float h = Time::fixedDeltaTime() / static_cast<float>(std::clamp(substeps, 1, 16));
    float erp = std::clamp(jointErrorReduction, 0.0f, 1.0f);
    JointSettings& settings = joint;
    if (const char* fault = faultOf(settings)) {
        Log::error(std::string("joint refused a change: ") + fault, &joint);
        settings = j.appliedSubstep > 0.0f ? j.applied : JointSettings{};
    }
    bool changed = fresh || !(settings == j.applied) || h != j.appliedSubstep || erp != j.appliedErrorReduction;
    if (!changed && !j.forceLimited) {
        return;
    }
    j.applied = settings;
    j.appliedSubstep = h;
    j.appliedErrorReduction = erp;
    if (changed) {
        c.getRigidBodyA().activate(true);
        c.getRigidBodyB().activate(true);
    }
    float reach = std::max(joint.linearLimit.limit, 0.0f);
    const JointMotion linear[3] = {joint.xMotion, joint.yMotion, joint.zMotion};
    for (int i = 0; i < 3; ++i) {
        setMotion(c, i, linear[i], -reach, reach);
        setLimitSoftness(c, i, joint.linearLimitSpring, joint.linearLimit.bounciness, h, erp);
    }
    float rad = math::kDegToRad;
    float yLimit = std::min(std::fabs(joint.angularYLimit.limit), 90.0f) * rad;
    float zLimit = std::fabs(joint.angularZLimit.limit) * rad;
    // Bullet's angles about the frame's axes run against the engine's turn (its x angle of a body
    // turned by +a about x reads -a), so the x limits go in mirrored; y and z are symmetric.
    setMotion(c, 3, joint.angularXMotion, -joint.highAngularXLimit.limit * rad,
              -joint.lowAngularXLimit.limit * rad);
    setMotion(c, 4, joint.angularYMotion, -yLimit, yLimit);
    setMotion(c, 5, joint.angularZMotion, -zLimit, zLimit);
    setLimitSoftness(c, 3, joint.angularXLimitSpring,
                     std::max(joint.lowAngularXLimit.bounciness, joint.highAngularXLimit.bounciness), h, erp);
    setLimitSoftness(c, 4, joint.angularYZLimitSpring, joint.angularYLimit.bounciness, h, erp);
    setLimitSoftness(c, 5, joint.angularYZLimitSpring, joint.angularZLimit.bounciness, h, erp);

    btVector3 targetAngles;
    btGeneric6DofSpring2Constraint::matrixToEulerXYZ(btMatrix3x3(toBt(joint.targetRotation)), targetAngles);
    bool driven = false;
    const JointDrive* linearDrives[3] = {&joint.xDrive, &joint.yDrive, &joint.zDrive};
    bool slerp = joint.rotationDriveMode == RotationDriveMode::Slerp;
    const JointDrive* angularDrives[3] = {slerp ? &joint.slerpDrive : &joint.angularXDrive,
                                          slerp ? &joint.slerpDrive : &joint.angularYZDrive,
                                          slerp ? &joint.slerpDrive : &joint.angularYZDrive};
    for (const JointDrive* d : {linearDrives[0], linearDrives[1], linearDrives[2], angularDrives[0],
                                angularDrives[1], angularDrives[2]}) {
        driven = driven || std::isfinite(d->maximumForce);
    }
    j.forceLimited = driven;
    if (driven) {
        c.calculateTransforms();
    }
    const btRigidBody& a = c.getRigidBodyA();
    const btRigidBody& b = c.getRigidBodyB();
    for (int i = 0; i < 3; ++i) {
        float error = 0.0f;
        float speed = 0.0f;
        float angleError = 0.0f;
        float spin = 0.0f;
        if (driven) {
            btVector3 along = c.getCalculatedTransformA().getBasis().getColumn(i);
            error = c.getRelativePivotPosition(i) - joint.targetPosition[i];
            speed = (b.getLinearVelocity() - a.getLinearVelocity()).dot(along);
            angleError = c.getAngle(i) - targetAngles[i];
            spin = (b.getAngularVelocity() - a.getAngularVelocity()).dot(c.getAxis(i));
        }
        setDrive(c, i, *linearDrives[i], joint.targetPosition[i], joint.targetVelocity[i], error, speed);
        setDrive(c, i + 3, *angularDrives[i], targetAngles[i], joint.targetAngularVelocity[i], angleError,
                 spin);
    }
    c.setOverrideNumSolverIterations(joint.solverIterations > 0 ? joint.solverIterations : -1);
}

void Simulation::gatherJointFeedback(float substep)
{
    for (auto& j : joints_) {
        if (j->constraint) {
            j->forceImpulse += j->feedback.m_appliedForceBodyB * substep;
            j->torqueImpulse += j->feedback.m_appliedTorqueBodyB * substep;
        }
    }
}

// The step's mean force and torque; a joint past its break force or torque breaks and goes.
void Simulation::finishJoints(float fixedStep)
{
    for (auto& jp : joints_) {
        JointRecord& j = *jp;
        Joint& joint = *j.joint;
        joint.currentForce_ = j.constraint ? fromBt(j.forceImpulse / fixedStep) : Vector3(0.0f);
        joint.currentTorque_ = j.constraint ? fromBt(j.torqueImpulse / fixedStep) : Vector3(0.0f);
        j.forceImpulse.setZero();
        j.torqueImpulse.setZero();
        if (j.constraint && (math::length(joint.currentForce_) > joint.breakForce ||
                             math::length(joint.currentTorque_) > joint.breakTorque)) {
            breakJoint(j);
        }
    }
}

void Simulation::breakJoint(JointRecord& j)
{
    Joint& joint = *j.joint;
    releaseJoint(j);
    j.broken = true;
    breaks_.push_back(BrokenJoint{Ref<Joint>(&joint), math::length(joint.currentForce_)});
    destroy(&joint);
}

// "onJointBreak" to the joint's object, with the force the joint last held, while the component
// still exists (it goes at the end of the frame).
void Simulation::deliverBreaks()
{
    for (std::size_t i = 0; i < breaks_.size(); ++i) {
        BrokenJoint b = breaks_[i];
        if (Joint* joint = b.joint.get()) {
            joint->object().sendMessage("onJointBreak", Value(b.force));
        }
    }
    breaks_.clear();
}

} // namespace engine::physics
