#pragma once

// What the simulation keeps for each registered component, and the Bullet objects made from them.

#include "engine/core/Instance.h"
#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/RigidBody.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Collider;
class Joint;
class Object;
class RigidBody;
} // namespace engine

namespace engine::physics {

struct Entry;

/// Every physics component gets a serial when it is made; entries, pairs and tie-breaks follow it,
/// so the order of everything is the order of creation.
uint64_t nextSerial();

enum class ShapeKind { Box, Sphere, Capsule, ConvexMesh, TriangleMesh };
/// Which collider class a record stands for.
enum class ShapeClass { Box, Sphere, Capsule, Mesh };

/// The values a collider's shape was built from; a change of any rebuilds it.
struct ShapeKey {
    ShapeKind kind = ShapeKind::Box;
    Vector3 center{0.0f};
    Vector3 size{0.0f};  ///< box size; (radius, height, direction) for capsules; (radius, 0, 0) spheres
    Vector3 scale{1.0f}; ///< the object's lossy scale
    uint32_t meshVersion = 0;

    friend bool operator==(const ShapeKey&, const ShapeKey&) = default;
};

/// A triangle mesh's arrays, which Bullet reads in place.
struct MeshData {
    std::vector<btVector3> vertices;
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
};

struct ColliderRecord {
    Collider* collider = nullptr;
    uint64_t serial = 0;
    ShapeClass type = ShapeClass::Box;
    std::unique_ptr<btCollisionShape> shape; ///< never null once built (an empty shape for bad meshes)
    std::unique_ptr<MeshData> mesh;
    std::vector<btVector3> hullPlanes; ///< xyz normal, w offset (as btVector3 w): inside when all < 0
    ShapeKey key;
    bool shapeBuilt = false;
    bool concave = false; ///< a triangle mesh, which cannot be swept or contain a point
    bool asHull = false;  ///< a triangle mesh taken as its hull
    float volume = 0.0f;  ///< cubic metres, for the mass split of compounds

    Entry* entry = nullptr;
    int child = 0;              ///< index in the entry's compound shape
    btTransform inEntry;        ///< the collider's frame in its entry's Bullet frame
    btTransform inOwner;        ///< the collider's frame in the owner object's (unscaled) frame
    bool trigger = false;       ///< isTrigger as the structure was last worked out with
    ColliderSettings settings;  ///< as last checked
    int layer = 0;              ///< object layer as last synced
    uint32_t seenVersion = ~0u; ///< the collider object's transform version as last synced
};

struct BodyRecord {
    RigidBody* body = nullptr;
    uint64_t serial = 0;
    Entry* entry = nullptr;
    RigidBodySettings applied; ///< as last given to Bullet
    /// Continuous forces and torques for the next fixed step, world space.
    Vector3 force{0.0f};
    Vector3 torque{0.0f};
    bool hasMovePosition = false;
    bool hasMoveRotation = false;
    Vector3 movePosition{0.0f};
    Quaternion moveRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct JointRecord {
    Joint* joint = nullptr;
    uint64_t serial = 0;
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
    btJointFeedback feedback;
    bool broken = false;
    bool warned = false;
    /// The settings last given to the constraint, and the substep and error reduction with them.
    JointSettings applied;
    float appliedSubstep = 0.0f;
    float appliedErrorReduction = 0.0f;
    bool forceLimited = false; ///< a drive with a maximum force, set again each step
    /// What the constraint was built from; a change rebuilds it.
    JointFrame frame;
    Entry* ownEntry = nullptr;
    Entry* connectedEntry = nullptr;
    uint32_t ownGeneration = 0;
    uint32_t connectedGeneration = 0;
    RigidBody* connected = nullptr;
    /// The connected body last seen set, to tell one that was destroyed from one never set.
    InstanceId seenConnected;
    /// Impulses over the current fixed step.
    btVector3 forceImpulse{0, 0, 0};
    btVector3 torqueImpulse{0, 0, 0};
};

/// One Bullet object: a body with its colliders (a compound when it has several, or colliders off
/// its centre of mass), one static collider, or one trigger.
struct Entry {
    enum class Kind { Body, Static, Trigger };
    Kind kind = Kind::Static;
    uint64_t serial = 0;                    ///< the owning body's or collider's
    uint32_t generation = 1;                ///< moves on with each rebuild, for the joints built on it
    BodyRecord* body = nullptr;             ///< Body: its own; Trigger: the body it moves with, if any
    std::vector<ColliderRecord*> colliders; ///< in creation order
    std::vector<ColliderRecord*> wanted;    ///< while the structure is worked out
    bool claimed = false;
    bool filterDirty = false;
    Object* owner = nullptr; ///< the object whose pose places the entry
    std::unique_ptr<btRigidBody> object;
    std::unique_ptr<btCompoundShape> compound;
    btTransform ownerToBullet = btTransform::getIdentity(); ///< the Bullet frame in the owner's frame

    /// The owner's pose as last synced, exactly as set or read back.
    Vector3 position{0.0f};
    Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
    uint32_t seenVersion = ~0u;

    /// Kinematic bodies and statics moved by their transform glide from `from` to `to` over a step.
    bool moving = false;
    btTransform from;
    btTransform to;
    int stillSteps = 0; ///< steps a moving static has not moved; back to static after a few
    bool actsKinematic = false;

    int group = 0;
    int mask = 0;

    /// Velocities before the current substep (relative velocity of contacts).
    btVector3 velocityBefore{0, 0, 0};
    bool needsRebuild = false;
    bool warnedMesh = false;
    bool written = false; ///< its pose went to its transform in this step's write-back
};

} // namespace engine::physics
