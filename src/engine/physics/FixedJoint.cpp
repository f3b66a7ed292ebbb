/*
 * Makes the general joint a rigid one purely through its starting settings, which stay public and
 * can be changed afterwards.
 */
#include "engine/physics/FixedJoint.h"

#include "engine/core/Type.h"

REGISTER_TYPE(engine::FixedJoint);

namespace engine {

FixedJoint::FixedJoint()
{
    xMotion = yMotion = zMotion = JointMotion::Locked;
    angularXMotion = angularYMotion = angularZMotion = JointMotion::Locked;
}

void FixedJoint::reflect(Type<FixedJoint>& type)
{
    type.base<Joint>();
}

} // namespace engine
