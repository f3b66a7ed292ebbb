#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Joint;
class Object;
class RigidBody;
template <class T>
class Type;

/// What part of the body a muscle moves; the hips are told apart (they carry the rest).
enum class MuscleGroup { Hips, Spine, Head, Arm, Hand, Leg, Foot };

/// One body of an active ragdoll and the animated object it follows.
struct Muscle {
    Ref<RigidBody> body;
    /// The animated object whose pose the body follows (a bone of the animated skeleton).
    Ref<Object> target;
    /// The joint that holds the body to its parent's (on the body's object); none for the root.
    Ref<Joint> joint;
    MuscleGroup group = MuscleGroup::Spine;
    /// 0..1: how hard the pin drive pulls the body to its target's world pose.
    float pinWeight = 1.0f;
    /// 0..1: how hard the muscle drive turns the body to its target's pose relative to the parent.
    float muscleWeight = 1.0f;
    /// Newton-metres: the most the muscle drive turns with.
    float maxTorque = 100.0f;

    static void reflect(Type<Muscle>& type);
};

} // namespace engine
