#pragma once

#include "engine/core/Math.h"

namespace engine {

class Transform;

/// Turns a two-bone chain (an upper arm from `root` to `mid`, a forearm from `mid` to `end`) so that
/// `end` reaches `target`, moved there by `weight` (0..1) from where the pose has it. The elbow
/// bends in the plane it already bends in; a straight chain bends toward `bendHint` (a world
/// direction). A target out of reach stretches the chain straight toward it; one closer than the
/// two bones can fold is met as near as they can.
void solveTwoBoneIK(Transform& root, Transform& mid, Transform& end, const Vector3& target, float weight,
                    const Vector3& bendHint);

} // namespace engine
