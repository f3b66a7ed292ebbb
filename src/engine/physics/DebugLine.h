#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace engine {

/// One segment for the tuning views: the renderer draws it for `seconds` of game time (0: this
/// frame only).
struct DebugLine {
    Vector3 begin;
    Vector3 end;
    Color color = Color::white;
    float seconds = 0.0f;
};

/// What `PhysicsWorld::debugLines` draws.
enum PhysicsDebugParts : unsigned {
    kDrawColliders =
        1u << 0, ///< collider outlines: green static, yellow dynamic, blue kinematic, magenta triggers
    kDrawJoints = 1u << 1,   ///< a red line from each joint's anchor to its connected anchor
    kDrawContacts = 1u << 2, ///< each contact point with its normal, 0.2 m, in cyan
    kDrawAll = kDrawColliders | kDrawJoints | kDrawContacts,
};

} // namespace engine
