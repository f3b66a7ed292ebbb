#include "engine/ragdoll/Muscle.h"

#include "engine/core/Type.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"

REGISTER_ENUM(engine::MuscleGroup, {"Hips", 0}, {"Spine", 1}, {"Head", 2}, {"Arm", 3}, {"Hand", 4},
              {"Leg", 5}, {"Foot", 6});
REGISTER_TYPE(engine::Muscle);

namespace engine {

void Muscle::reflect(Type<Muscle>& type)
{
    type.field("body", &Muscle::body)
        .field("target", &Muscle::target)
        .field("joint", &Muscle::joint)
        .field("group", &Muscle::group)
        .field("pinWeight", &Muscle::pinWeight)
        .field("muscleWeight", &Muscle::muscleWeight)
        .field("maxTorque", &Muscle::maxTorque);
}

} // namespace engine
