#pragma once

#include "engine/core/Ref.h"
#include "engine/physics/Collision.h"
#include "engine/physics/DebugLine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/internal/PairTable.h"
#include "engine/physics/internal/Records.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {
class Collider;
class Joint;
class RigidBody;
class Script;
class World;
} // namespace engine

namespace engine::physics {

/// The Bullet world of one engine world and everything the components put in it.
class Simulation {
public:
    explicit Simulation(World& world);
    ~Simulation();
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

    // --- settings ---
    Vector3 gravity() const { return gravity_; }
    void setGravity(const Vector3& g);
    int substeps = 2;
    int solverIterations = 10;
    float jointErrorReduction = 0.8f;

    // --- components ---
    void add(Collider& c);
    /// Takes the collider out at once. With `notify`, the exits of its contacts and overlaps are
    /// delivered now, while it still exists.
    void remove(Collider& c, bool notify);
    void add(RigidBody& b);
    void remove(RigidBody& b);
    void add(Joint& j);
    void remove(Joint& j);

    /// The body's Bullet object, after any pending rebuild; nullptr when it has none.
    btRigidBody* bulletBody(const RigidBody& b);
    Entry* entryOf(const RigidBody& b);
    /// Builds the shape if it is missing or stale (bounds, closest point); nullptr when disabled.
    ColliderRecord* shapedRecord(const Collider& c);
    /// The collider's world frame as placed in Bullet (after a sync).
    btTransform colliderWorld(const ColliderRecord& r) const;
    /// The owner pose an entry has now (its object's, or what was set).
    void setBodyPose(RigidBody& b, const Vector3* position, const Quaternion* rotation);
    void addContinuous(RigidBody& b, const Vector3& force, const Vector3& torque);
    void setMoveTarget(RigidBody& b, const Vector3* position, const Quaternion* rotation);
    bool inSubstepHook() const { return inSubstepHook_; }
    /// One of the body's settings may have changed.
    void settingsChanged(RigidBody& b);
    /// Mass or centre of mass changed.
    void massChanged(RigidBody& b);
    /// The body nearest up the hierarchy that is in the world.
    static BodyRecord* attachedRecord(const Collider& c);
    static ShapeClass shapeClassOf(const Collider& c);

    // --- stepping ---
    void step();
    /// Brings Bullet up to date with the scene for a query.
    void syncForQuery();
    void addSubstepHook(std::function<void(float)> hook) { substepHooks_.push_back(std::move(hook)); }
    std::size_t bodyCount() const { return bodies_.size(); }
    double lastStepMilliseconds() const { return lastStepMs_; }

    // --- queries (Queries.cpp) ---
    enum class Cast { Ray, Sphere, Capsule };
    struct CastShape {
        Cast kind = Cast::Ray;
        float radius = 0.0f;
        Vector3 point1{0.0f}; ///< capsule ends, relative to the origin
        Vector3 point2{0.0f};
    };
    /// All hits of a cast, nearest first; `firstOnly` stops at the nearest.
    void cast(const CastShape& shape, const Vector3& origin, const Vector3& direction, float maxDistance,
              int layerMask, QueryTriggers triggers, bool firstOnly, std::vector<RaycastHit>& out);
    void overlap(const btCollisionShape& shape, const btTransform& pose, int layerMask,
                 QueryTriggers triggers, std::vector<Collider*>& out);
    void sweep(const RigidBody& body, const Vector3& direction, float maxDistance, QueryTriggers triggers,
               bool firstOnly, std::vector<RaycastHit>& out);
    bool containsPoint(const ColliderRecord& r, const btVector3& worldPoint) const;
    Vector3 closestPoint(const ColliderRecord& r, const Vector3& point) const;

    void debugLines(std::vector<DebugLine>& out, unsigned what) const;

    btDiscreteDynamicsWorld& bullet() { return *world_; }

private:
    /// A notice to deliver, with everything it needs even if a record goes meanwhile.
    struct PendingEvent {
        PairEvent event;
        PairState pair;
        Ref<Collider> a;
        Ref<Collider> b;
    };

    // Structure (Simulation.cpp)
    void rebuildStructure();
    void buildEntry(Entry& e);
    void destroyEntry(Entry& e);
    void detachConstraints(Entry& e);
    void applyBodySettings(Entry& e);
    void setFilter(Entry& e);
    void syncPoses(bool forStep);
    void syncPose(Entry& e, bool forStep);
    void writeBack();
    void preSubstep(int index, int count, float h);

    // Shapes (Shapes.cpp)
    void buildShape(ColliderRecord& r, bool asHull);
    /// The key the collider asks for now; the scale is read again only with `freshScale`.
    ShapeKey currentKey(const ColliderRecord& r, bool freshScale = true) const;
    bool sameParameters(const ColliderRecord& r) const { return currentKey(r, false) == r.key; }
    /// Puts back a size, centre or material that is not finite (or out of range), with a log entry:
    /// to what the shape was built from, or the defaults before that.
    void refuseBadValues(ColliderRecord& r);

    // Joints (Joints.cpp)
    void syncJoints();
    void buildJoint(JointRecord& j);
    void releaseJoint(JointRecord& j);
    void applyJointSettings(JointRecord& j, bool fresh);
    void gatherJointFeedback(float substep);
    void finishJoints(float fixedStep);
    /// Takes the joint out for good and destroys its component; its notice goes after the step.
    void breakJoint(JointRecord& j);
    void deliverBreaks();

    // Contacts (Contacts.cpp)
    void gatherContacts(int substep, int substeps);
    void dispatchContacts();
    void deliver(const PendingEvent& event);
    void deliverSide(const PendingEvent& event, bool sideA);
    void exitPairsOf(ColliderRecord& r, bool notify);

    World& engineWorld_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    btEmptyShape emptyShape_;
    std::unique_ptr<btRigidBody> fixedBody_; ///< the world end of joints without a connected body

    std::vector<std::unique_ptr<ColliderRecord>> colliders_; ///< creation order
    std::vector<std::unique_ptr<BodyRecord>> bodies_;
    std::vector<std::unique_ptr<JointRecord>> joints_;
    std::vector<std::unique_ptr<Entry>> entries_; ///< creation order of their owners
    bool structureDirty_ = false;
    uint32_t layersVersion_ = 0;
    uint32_t generations_ = 0;
    Vector3 gravity_{0.0f, -9.81f, 0.0f};

    std::vector<std::function<void(float)>> substepHooks_;
    bool inSubstepHook_ = false;
    bool stepping_ = false;
    double lastStepMs_ = 0.0;

    struct BrokenJoint {
        Ref<Joint> joint;
        float force = 0.0f;
    };
    std::vector<BrokenJoint> breaks_; ///< the step's breaks, told after it

    // Contacts
    PairTable previous_; ///< pairs touching after the last step
    PairTable current_;  ///< pairs touching in this step
    std::vector<ContactSample> contacts_;
    std::vector<PendingEvent> events_;
    // Notices may cause notices (a script disables a collider, whose exits go out at once): each
    // depth of that has its own scratch.
    struct Scratch {
        Collision collision;
        std::vector<Ref<Script>> scripts;
    };
    std::vector<std::unique_ptr<Scratch>> scratch_;
    std::size_t depth_ = 0;
};

/// How the physics components reach their world's simulation, which is no part of the public face.
struct WorldAccess {
    static Simulation& of(PhysicsWorld& w) { return *w.simulation_; }
};

} // namespace engine::physics
