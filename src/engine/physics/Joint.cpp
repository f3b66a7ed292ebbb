/*
 * Describes joints and their settings to reflection and ties a joint's enabled time to its
 * registration with the physics world. The constraint is not built here: enabling hands the joint
 * to the world, and disabling or destruction takes it back. world_ is set exactly while the joint
 * is registered, which keeps the removal from running twice.
 */
#include "engine/physics/Joint.h"

#include "engine/core/Type.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/internal/Simulation.h"

// The numbers repeat what declaration order gives the enumerators, so reordering JointMotion means
// changing them here too.
REGISTER_ENUM(engine::JointMotion, {"Locked", 0}, {"Limited", 1}, {"Free", 2});
REGISTER_ENUM(engine::RotationDriveMode, {"XYAndZ", 0}, {"Slerp", 1});
REGISTER_TYPE(engine::JointDrive);
REGISTER_TYPE(engine::SoftJointLimit);
REGISTER_TYPE(engine::SoftJointLimitSpring);
REGISTER_TYPE(engine::Joint);

namespace engine {
namespace {

// The settings live in the joint's plain bases; reflection names them as the joint's own.
template <class F, class Base>
constexpr F Joint::*own(F Base::*member)
{
    // An implicit conversion from a base's member pointer to one of Joint; with Base deduced, one
    // helper serves both JointFrame and JointSettings.
    return member;
}

} // namespace

void JointDrive::reflect(Type<JointDrive>& type)
{
    type.field("positionSpring", &JointDrive::positionSpring)
        .field("positionDamper", &JointDrive::positionDamper)
        .field("maximumForce", &JointDrive::maximumForce);
}

void SoftJointLimit::reflect(Type<SoftJointLimit>& type)
{
    type.field("limit", &SoftJointLimit::limit).field("bounciness", &SoftJointLimit::bounciness);
}

void SoftJointLimitSpring::reflect(Type<SoftJointLimitSpring>& type)
{
    type.field("spring", &SoftJointLimitSpring::spring).field("damper", &SoftJointLimitSpring::damper);
}

void Joint::reflect(Type<Joint>& type)
{
    // A field added to either settings base joins its comparison by itself, but is reflected only
    // once it is listed here. The two properties at the end have a getter and no setter, being
    // results of the step.
    type.field("connectedBody", own(&Joint::connectedBody))
        .field("anchor", own(&Joint::anchor))
        .field("connectedAnchor", own(&Joint::connectedAnchor))
        .field("autoConfigureConnectedAnchor", own(&Joint::autoConfigureConnectedAnchor))
        .field("axis", own(&Joint::axis))
        .field("secondaryAxis", own(&Joint::secondaryAxis))
        .field("xMotion", own(&Joint::xMotion))
        .field("yMotion", own(&Joint::yMotion))
        .field("zMotion", own(&Joint::zMotion))
        .field("angularXMotion", own(&Joint::angularXMotion))
        .field("angularYMotion", own(&Joint::angularYMotion))
        .field("angularZMotion", own(&Joint::angularZMotion))
        .field("linearLimit", own(&Joint::linearLimit))
        .field("linearLimitSpring", own(&Joint::linearLimitSpring))
        .field("lowAngularXLimit", own(&Joint::lowAngularXLimit))
        .field("highAngularXLimit", own(&Joint::highAngularXLimit))
        .field("angularXLimitSpring", own(&Joint::angularXLimitSpring))
        .field("angularYLimit", own(&Joint::angularYLimit))
        .field("angularZLimit", own(&Joint::angularZLimit))
        .field("angularYZLimitSpring", own(&Joint::angularYZLimitSpring))
        .field("xDrive", own(&Joint::xDrive))
        .field("yDrive", own(&Joint::yDrive))
        .field("zDrive", own(&Joint::zDrive))
        .field("targetPosition", own(&Joint::targetPosition))
        .field("targetVelocity", own(&Joint::targetVelocity))
        .field("rotationDriveMode", own(&Joint::rotationDriveMode))
        .field("angularXDrive", own(&Joint::angularXDrive))
        .field("angularYZDrive", own(&Joint::angularYZDrive))
        .field("slerpDrive", own(&Joint::slerpDrive))
        .field("targetRotation", own(&Joint::targetRotation))
        .field("targetAngularVelocity", own(&Joint::targetAngularVelocity))
        .field("breakForce", own(&Joint::breakForce))
        .field("breakTorque", own(&Joint::breakTorque))
        .field("enableCollision", own(&Joint::enableCollision))
        .field("solverIterations", own(&Joint::solverIterations))
        .property("currentForce", &Joint::currentForce)
        .property("currentTorque", &Joint::currentTorque);
}

// The serial is drawn at construction from the function colliders also use, so disabling and
// enabling again keeps the same number.
Joint::Joint() : serial_(physics::nextSerial()) {}

Joint::~Joint()
{
    // Still set only if the joint was never disabled after its last enabling.
    if (world_) {
        physics::WorldAccess::of(*world_).remove(*this);
    }
}

void Joint::onEnable()
{
    world_ = &PhysicsWorld::current();
    physics::WorldAccess::of(*world_).add(*this);
}

void Joint::onDisable()
{
    if (PhysicsWorld* w = world_) {
        physics::WorldAccess::of(*w).remove(*this);
        world_ = nullptr;
    }
    // A disabled joint reports zero, not the last step's load, so whoever needs the force that
    // broke it must read it before this runs.
    currentForce_ = currentTorque_ = Vector3(0.0f);
}

} // namespace engine
