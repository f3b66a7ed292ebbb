#include "engine/physics/Joint.h"

#include "engine/core/Type.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/internal/Simulation.h"

REGISTER_ENUM(engine::JointMotion, {"Locked", 0}, {"Limited", 1}, {"Free", 2});
REGISTER_ENUM(engine::RotationDriveMode, {"XYAndZ", 0}, {"Slerp", 1});
REGISTER_TYPE(engine::JointDrive);
REGISTER_TYPE(engine::SoftJointLimit);
REGISTER_TYPE(engine::SoftJointLimitSpring);
REGISTER_TYPE(engine::Joint);

namespace engine {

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
    type.field("connectedBody", &Joint::connectedBody)
        .field("anchor", &Joint::anchor)
        .field("connectedAnchor", &Joint::connectedAnchor)
        .field("autoConfigureConnectedAnchor", &Joint::autoConfigureConnectedAnchor)
        .field("axis", &Joint::axis)
        .field("secondaryAxis", &Joint::secondaryAxis)
        .field("xMotion", &Joint::xMotion)
        .field("yMotion", &Joint::yMotion)
        .field("zMotion", &Joint::zMotion)
        .field("angularXMotion", &Joint::angularXMotion)
        .field("angularYMotion", &Joint::angularYMotion)
        .field("angularZMotion", &Joint::angularZMotion)
        .field("linearLimit", &Joint::linearLimit)
        .field("linearLimitSpring", &Joint::linearLimitSpring)
        .field("lowAngularXLimit", &Joint::lowAngularXLimit)
        .field("highAngularXLimit", &Joint::highAngularXLimit)
        .field("angularXLimitSpring", &Joint::angularXLimitSpring)
        .field("angularYLimit", &Joint::angularYLimit)
        .field("angularZLimit", &Joint::angularZLimit)
        .field("angularYZLimitSpring", &Joint::angularYZLimitSpring)
        .field("xDrive", &Joint::xDrive)
        .field("yDrive", &Joint::yDrive)
        .field("zDrive", &Joint::zDrive)
        .field("targetPosition", &Joint::targetPosition)
        .field("targetVelocity", &Joint::targetVelocity)
        .field("rotationDriveMode", &Joint::rotationDriveMode)
        .field("angularXDrive", &Joint::angularXDrive)
        .field("angularYZDrive", &Joint::angularYZDrive)
        .field("slerpDrive", &Joint::slerpDrive)
        .field("targetRotation", &Joint::targetRotation)
        .field("targetAngularVelocity", &Joint::targetAngularVelocity)
        .field("breakForce", &Joint::breakForce)
        .field("breakTorque", &Joint::breakTorque)
        .field("enableCollision", &Joint::enableCollision)
        .field("solverIterations", &Joint::solverIterations)
        .property("currentForce", &Joint::currentForce)
        .property("currentTorque", &Joint::currentTorque);
}

Joint::Joint() : serial_(physics::nextSerial()) {}

Joint::~Joint()
{
    if (world_) {
        world_->simulation().remove(*this);
    }
}

void Joint::onEnable()
{
    world_ = &PhysicsWorld::current();
    world_->simulation().add(*this);
}

void Joint::onDisable()
{
    if (PhysicsWorld* w = world_) {
        w->simulation().remove(*this);
        world_ = nullptr;
    }
    currentForce_ = currentTorque_ = Vector3(0.0f);
}

} // namespace engine
