#pragma once

// Bullet's hooks into our rules: which pairs may touch (layers, bodies) and how materials combine.

#include "engine/physics/internal/Records.h"

#include <memory>

namespace engine::physics {

/// The entry behind a Bullet object; nullptr for objects that are not ours (query shapes).
inline Entry* entryOfObject(const btCollisionObject* o)
{
    return o ? static_cast<Entry*>(o->getUserPointer()) : nullptr;
}

/// The collider behind a shape Bullet hands to a callback: the nearest shape up the wrapper chain
/// that carries a record (compound children do), else the entry's lone collider.
ColliderRecord* recordOf(const btCollisionObjectWrapper* wrapper);

/// The collider behind one side of a manifold point: `index` is the compound child.
ColliderRecord* recordOf(const Entry& e, int index);

/// Whether two colliders' layers collide now.
bool layersCollide(const ColliderRecord& a, const ColliderRecord& b);

/// Decides pairs in the broadphase: the layer matrix, and that something on one side moves.
std::unique_ptr<btOverlapFilterCallback> makeLayerFilter();

/// Bullet's global hooks: material combination and per-collider layers inside compounds. The
/// same for every world.
void installCallbacks();

} // namespace engine::physics
