/*
 * Starts the general joint with only the turn about its x axis free; the reflected fields are all
 * the base joint's.
 */
#include "engine/physics/HingeJoint.h"

#include "engine/core/Type.h"

REGISTER_TYPE(engine::HingeJoint);

namespace engine {

HingeJoint::HingeJoint()
{
    xMotion = yMotion = zMotion = JointMotion::Locked;
    angularYMotion = angularZMotion = JointMotion::Locked;
    angularXMotion = JointMotion::Free;
}

void HingeJoint::reflect(Type<HingeJoint>& type)
{
    type.base<Joint>();
}

} // namespace engine
