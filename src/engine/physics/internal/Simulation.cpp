/*
 * Keeps a Bullet world in line with the registered colliders, bodies and joints, and runs the
 * fixed step. Registering or removing a component changes its record and mostly just marks the
 * structure dirty; rebuildStructure then sorts colliders into entries and buildEntry makes one
 * Bullet object for each. A step reads the scene in through syncPoses, syncs the joints, runs the
 * substeps, writes the poses back and only then delivers joint breaks and contacts. Transform
 * versions shared by records and entries tell a pose written by a script from one written here, so
 * whoever writes a transform must also store its new version. Queries take the same sync path
 * without starting a glide.
 */
#include "engine/physics/internal/Simulation.h"

#include "engine/core/Log.h"
#include "engine/core/MathQuaternion.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/Callbacks.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace engine::physics {
namespace {

/// Steps a static collider may stand still after being moved before it counts as static again.
constexpr int kStillStepsBeforeStatic = 10;
/// Overlaps deeper than this (metres) are corrected by position, shallower ones through the velocity.
constexpr float kSplitImpulseDepth = 0.005f;
/// A collider that moved against its body by more than this (metres, radians) rebuilds the body.
constexpr float kFrameTolerance = 1e-5f;

// Keeps the list in creation order even when an older component is registered late: serial 5 added
// to 3, 7, 9 goes before 7. rebuildStructure relies on this order when it compares collider lists.
template <class R>
void insertBySerial(std::vector<std::unique_ptr<R>>& list, std::unique_ptr<R> r)
{
    auto at = std::upper_bound(list.begin(), list.end(), r->serial,
                               [](uint64_t s, const std::unique_ptr<R>& x) { return s < x->serial; });
    list.insert(at, std::move(r));
}

template <class R>
void eraseRecord(std::vector<std::unique_ptr<R>>& list, const R* r)
{
    std::erase_if(list, [r](const std::unique_ptr<R>& x) { return x.get() == r; });
}

btTransform poseOf(const Object& o)
{
    return toBt(o.transform().position(), o.transform().rotation());
}

/// A collider's frame in the world: its object's pose (unscaled), moved by its scaled centre.
btTransform colliderFrame(const ColliderRecord& r)
{
    // The object's pose carries no scale, so the centre is scaled here: centre (1, 0, 0) at scale
    // 2 lies 2 metres along the object's own x axis.
    btTransform centre(btQuaternion::getIdentity(), toBt(r.key.center * r.key.scale));
    return poseOf(r.collider->object()) * centre;
}

// Refuses NaN, infinity and positions beyond kMaxDistance on an axis. The rotation has only to be
// finite; its length is not checked.
bool finitePose(const Vector3& p, const Quaternion& q)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) && std::fabs(p.x) <= RigidBody::kMaxDistance &&
           std::fabs(p.y) <= RigidBody::kMaxDistance && std::fabs(p.z) <= RigidBody::kMaxDistance &&
           std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

bool framesDiffer(const btTransform& a, const btTransform& b)
{
    if ((a.getOrigin() - b.getOrigin()).length2() > kFrameTolerance * kFrameTolerance) {
        return true;
    }
    btQuaternion qa = a.getRotation();
    btQuaternion qb = b.getRotation();
    // A quaternion and its negative are the same rotation, so only the size of the dot product
    // counts. It is 1 for equal rotations and falls as they part.
    return btFabs(qa.dot(qb)) < 1.0f - kFrameTolerance;
}

// Solving the contacts between moving bodies in the same order every iteration leans a stack the
// same way every step; taking them in a shuffled order (Bullet's own seeded sequence, so two runs
// stay alike) spreads the error. Contacts with still geometry keep their order, and so do joints:
// shuffled, a box resting on a triangle-mesh floor jitters and never sleeps, and a ragdoll hanging
// by one hand stretches more.
class ContactShufflingSolver : public btSequentialImpulseConstraintSolver {
protected:
    btScalar solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                  btPersistentManifold** manifolds, int numManifolds, btTypedConstraint** constraints,
                                  int numConstraints, const btContactSolverInfo& info, btIDebugDraw* debugDraw) override
    {
        // Bullet can run further iterations for joints alone; contacts are solved only up to
        // m_numIterations, so no later shuffle is needed.
        if (iteration < info.m_numIterations) {
            shuffle(m_orderTmpConstraintPool, m_tmpSolverContactConstraintPool);
            shuffle(m_orderFrictionConstraintPool, m_tmpSolverContactFrictionConstraintPool);
        }
        return btSequentialImpulseConstraintSolver::solveSingleIteration(
            iteration, bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, debugDraw);
    }

private:
    bool moving(int solverBody) const
    {
        const btSolverBody& b = m_tmpSolverBodyPool[solverBody];
        return b.m_originalBody && !b.m_invMass.fuzzyZero();
    }

    // Shuffles the places of the constraints between two moving bodies among themselves.
    void shuffle(btAlignedObjectArray<int>& order, const btConstraintArray& pool)
    {
        // The places that may change hands are collected first. With order 4, 7, 2, 9 and only the
        // constraints 7 and 9 between moving bodies, the slots are 1 and 3, and 4 and 2 stay put.
        slots_.resizeNoInitialize(0); // keeps its capacity (clear() would free it)
        int n = std::min(order.size(), pool.size());
        for (int j = 0; j < n; ++j) {
            const btSolverConstraint& c = pool[order[j]];
            if (moving(c.m_solverBodyIdA) && moving(c.m_solverBodyIdB)) {
                slots_.push_back(j);
            }
        }
        for (int j = 0; j < slots_.size(); ++j) {
            // Each slot swaps with one at or before it, chosen by Bullet's generator, which gives
            // every arrangement a chance.
            int k = btRandInt2(j + 1);
            int t = order[slots_[j]];
            order[slots_[j]] = order[slots_[k]];
            order[slots_[k]] = t;
        }
    }

    btAlignedObjectArray<int> slots_;
};

} // namespace

// Counts from 1, so the 0 that records start with is never a real serial. Bodies, colliders and
// joints are ordered by these numbers, so they must not repeat.
uint64_t nextSerial()
{
    static uint64_t serial = 0;
    return ++serial;
}

Simulation::Simulation(World& world) : engineWorld_(world)
{
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<ContactShufflingSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       config_.get());
    world_->setGravity(toBt(gravity_));
    // Overlaps deeper than a few millimetres are corrected by position (split impulses): pushed apart
    // through the velocity, as Bullet does up to 4 cm, a dropped crate bounces and its impact impulse
    // grows. Shallow ones, which every resting contact has, are corrected through the velocity: by
    // position they turn the boxes of a stack a little each step, and the stack creeps and leans.
    world_->getSolverInfo().m_splitImpulsePenetrationThreshold = -kSplitImpulseDepth;
    filter_ = makeLayerFilter();
    // Bullet asks this filter whether a pair may form, on top of the groups and masks worked out
    // in setFilter.
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    installCallbacks();
    fixedBody_ = std::make_unique<btRigidBody>(0.0f, nullptr, &emptyShape_);
    // Noted now, so the first sync does not set all filters again without a change.
    layersVersion_ = Layers::version();
}

// Joints go first, as their constraints refer to the Bullet bodies that destroyEntry frees. The
// components can outlive the simulation, so their pointers back to it are cleared.
Simulation::~Simulation()
{
    for (auto& j : joints_) {
        releaseJoint(*j);
        if (j->joint) {
            j->joint->record_ = nullptr;
            j->joint->world_ = nullptr;
        }
    }
    while (!entries_.empty()) {
        // Each call also takes the entry out of the list, which is what ends the loop.
        destroyEntry(*entries_.back());
    }
    for (auto& c : colliders_) {
        c->collider->record_ = nullptr;
        c->collider->world_ = nullptr;
    }
    for (auto& b : bodies_) {
        b->body->record_ = nullptr;
        b->body->world_ = nullptr;
    }
}

// Finds the body a collider belongs to: the nearest one at or above its object. A body without a
// record is passed over, so a collider under an unregistered body goes to a registered one further
// up, or to none.
BodyRecord* Simulation::attachedRecord(const Collider& c)
{
    for (const Object* o = &c.object(); o; o = o->parent()) {
        for (std::size_t i = 0; i < o->componentCount(); ++i) {
            if (auto* b = dynamic_cast<RigidBody*>(o->component(i)); b && b->record_) {
                return b->record_;
            }
        }
    }
    return nullptr;
}

void Simulation::setGravity(const Vector3& g)
{
    gravity_ = g;
    world_->setGravity(toBt(g));
    for (auto& e : entries_) {
        // A body with useGravity off stays at zero whatever the world's gravity becomes.
        if (e->kind == Entry::Kind::Body && !e->body->body->useGravity()) {
            e->object->setGravity(btVector3(0, 0, 0));
        }
    }
}

// --- registration -----------------------------------------------------------------------------------

void Simulation::add(Collider& c)
{
    auto r = std::make_unique<ColliderRecord>();
    r->collider = &c;
    r->serial = c.serial_;
    r->trigger = c.isTrigger;
    r->layer = c.object().layer();
    r->type = shapeClassOf(c);
    refuseBadValues(*r);
    c.record_ = r.get();
    insertBySerial(colliders_, std::move(r));
    structureDirty_ = true;
}

void Simulation::remove(Collider& c, bool notify)
{
    ColliderRecord* r = c.record_;
    if (!r) {
        return;
    }
    if (Entry* e = r->entry) {
        // A body goes on without this collider, so it is built again at once and its Bullet object
        // lets go of the shape before the record is freed. A static or trigger entry has just the
        // one collider and goes with it.
        if (e->kind == Entry::Kind::Body) {
            std::erase(e->colliders, r);
            r->entry = nullptr;
            buildEntry(*e);
        } else {
            destroyEntry(*e);
        }
    }
    // From here on the component counts as unregistered, even for code reached through the
    // notices.
    c.record_ = nullptr;
    structureDirty_ = true;
    // The record goes after the notices, which may still name the collider but not its record.
    std::unique_ptr<ColliderRecord> owned;
    auto it = std::find_if(colliders_.begin(), colliders_.end(), [r](const auto& x) { return x.get() == r; });
    if (it != colliders_.end()) {
        owned = std::move(*it);
        colliders_.erase(it);
    }
    exitPairsOf(*r, notify);
}

void Simulation::add(RigidBody& b)
{
    auto r = std::make_unique<BodyRecord>();
    r->body = &b;
    r->serial = b.serial_;
    b.record_ = r.get();
    insertBySerial(bodies_, std::move(r));
    structureDirty_ = true;
}

// Its colliders are left without an entry; the next rebuild gives them to a body further up or
// makes them static.
void Simulation::remove(RigidBody& b)
{
    BodyRecord* r = b.record_;
    if (!r) {
        return;
    }
    if (Entry* e = r->entry) {
        // The velocities are kept in the component, so a body registered again starts with them.
        b.velocity_ = fromBt(e->object->getLinearVelocity());
        b.angularVelocity_ = fromBt(e->object->getAngularVelocity());
        destroyEntry(*e);
    }
    // Triggers that moved with this body still point to its record, which is about to be freed.
    // They are rebuilt because their collision flags depend on having a body.
    for (auto& e : entries_) {
        if (e->body == r) {
            e->body = nullptr;
            e->needsRebuild = true;
        }
    }
    b.record_ = nullptr;
    eraseRecord(bodies_, r);
    structureDirty_ = true;
}

// Joints have no part in the entries, so the structure stays as it is; the constraint is left to
// the joint sync.
void Simulation::add(Joint& j)
{
    auto r = std::make_unique<JointRecord>();
    r->joint = &j;
    r->serial = j.serial_;
    j.record_ = r.get();
    insertBySerial(joints_, std::move(r));
}

void Simulation::remove(Joint& j)
{
    JointRecord* r = j.record_;
    if (!r) {
        return;
    }
    releaseJoint(*r);
    j.record_ = nullptr;
    eraseRecord(joints_, r);
}

// --- structure --------------------------------------------------------------------------------------

// Works out which entry each collider belongs to (its body's, or one of its own) and rebuilds the
// entries whose make-up changed.
void Simulation::rebuildStructure()
{
    if (!structureDirty_) {
        return;
    }
    // Cleared before the work starts, so a change marked during the rebuild is kept for the next
    // one.
    structureDirty_ = false;
    for (auto& e : entries_) {
        e->claimed = false;
        e->wanted.clear();
    }
    // New entries wait here, so that clearing out and comparing below deal with the old ones
    // alone. They start out claimed and due for building.
    std::vector<std::unique_ptr<Entry>> made;
    auto make = [&](Entry::Kind kind, uint64_t serial) {
        auto e = std::make_unique<Entry>();
        e->kind = kind;
        e->serial = serial;
        e->claimed = true;
        e->needsRebuild = true;
        made.push_back(std::move(e));
        return made.back().get();
    };
    // Bodies come before colliders because a collider joins its body through body->entry, which
    // must exist by then.
    for (auto& b : bodies_) {
        Entry* e = b->entry;
        if (!e) {
            e = make(Entry::Kind::Body, b->serial);
            e->body = b.get();
            b->entry = e;
        }
        e->claimed = true;
    }
    // A trigger gets an entry of its own even under a body, which it merely remembers. Other
    // colliders join their body's entry or get a static one. An entry of the right kind is kept,
    // so an unchanged collider costs no rebuild.
    for (auto& r : colliders_) {
        r->trigger = r->collider->isTrigger;
        BodyRecord* body = attachedRecord(*r->collider);
        Entry* e = r->entry;
        if (r->trigger) {
            if (!e || e->kind != Entry::Kind::Trigger) {
                e = make(Entry::Kind::Trigger, r->serial);
            }
            if (e->body != body) {
                e->body = body;
                e->needsRebuild = true;
            }
        } else if (body) {
            e = body->entry;
        } else if (!e || e->kind != Entry::Kind::Static) {
            e = make(Entry::Kind::Static, r->serial);
        }
        e->claimed = true;
        e->wanted.push_back(r.get());
    }
    // Entries nobody claims go first, so their colliders are free for their new entries.
    for (std::size_t i = entries_.size(); i-- > 0;) {
        if (!entries_[i]->claimed) {
            destroyEntry(*entries_[i]);
        }
    }
    for (auto& e : entries_) {
        // Both lists are in creation order, so a plain comparison finds a collider that came or
        // went.
        if (e->wanted != e->colliders) {
            e->needsRebuild = true;
        }
    }
    for (auto& e : made) {
        entries_.push_back(std::move(e));
    }
    // Bodies and colliders draw on one counter, so this puts all entries in order of creation,
    // whatever their kind.
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const auto& a, const auto& b) { return a->serial < b->serial; });
    for (auto& e : entries_) {
        if (e->needsRebuild) {
            for (ColliderRecord* r : e->colliders) {
                // A collider may already have gone to an entry built earlier in this loop. If it
                // moves from a body with serial 5 to one with serial 2, the latter takes it first,
                // and the old entry must not clear it.
                if (r->entry == e.get()) {
                    r->entry = nullptr;
                }
            }
            e->colliders = e->wanted;
            buildEntry(*e);
        }
    }
}

// Removes every constraint on the entry's object; their joints build again at the next sync.
void Simulation::detachConstraints(Entry& e)
{
    if (!e.object) {
        return;
    }
    while (e.object->getNumConstraintRefs() > 0) {
        btTypedConstraint* c = e.object->getConstraintRef(0);
        auto* j = static_cast<JointRecord*>(c->getUserConstraintPtr());
        if (j && j->constraint.get() == c) {
            releaseJoint(*j);
        } else {
            world_->removeConstraint(c);
        }
    }
}

// Frees the entry, so the reference passed in is dead on return. Pointers to it are cleared only
// where they still lead here, because a collider or body may have moved on to another entry.
void Simulation::destroyEntry(Entry& e)
{
    detachConstraints(e);
    if (e.object) {
        // The world holds a bare pointer, so the object must leave it before the entry is erased.
        world_->removeRigidBody(e.object.get());
    }
    for (ColliderRecord* r : e.colliders) {
        if (r->entry == &e) {
            r->entry = nullptr;
        }
    }
    if (e.kind == Entry::Kind::Body && e.body && e.body->entry == &e) {
        e.body->entry = nullptr;
    }
    Entry* gone = &e;
    std::erase_if(entries_, [gone](const auto& x) { return x.get() == gone; });
}

// Builds the entry's Bullet object from its list of colliders, or builds it again in place. The
// steps are shapes, frames, mass and inertia, then the object itself, taken out of the world while
// it changes and put back at its owner's pose. A static or trigger entry must have one collider.
void Simulation::buildEntry(Entry& e)
{
    e.needsRebuild = false;
    // The number is new across all entries, so a joint that stored the old one can tell that its
    // constraint is out of date.
    e.generation = ++generations_;
    detachConstraints(e);
    bool isBody = e.kind == Entry::Kind::Body;
    RigidBody* rb = isBody ? e.body->body : nullptr;
    if (rb) {
        // Noted as applied, so settingsChanged does not ask for the same rebuild again.
        e.body->applied = rb->settings_;
    }
    bool kinematic = rb && rb->isKinematic();
    e.owner = isBody ? &rb->object() : &e.colliders.front()->collider->object();

    // A triangle mesh can only be a lone collider of something that never moves by itself.
    bool concaveAllowed = !isBody || (kinematic && e.colliders.size() == 1);
    for (ColliderRecord* r : e.colliders) {
        bool asHull = r->type == ShapeClass::Mesh && !concaveAllowed;
        if (asHull && !e.warnedMesh) {
            Log::warning("a triangle mesh on a moving body collides as its convex hull", r->collider);
            e.warnedMesh = true;
        }
        if (!r->shapeBuilt || r->key != currentKey(*r) || r->asHull != asHull) {
            buildShape(*r, asHull);
        }
        r->entry = &e;
    }

    btTransform ownerPose = poseOf(*e.owner);
    btTransform ownerInverse = ownerPose.inverse();
    for (ColliderRecord* r : e.colliders) {
        // For an unrotated owner at x = 2 and a collider centre at x = 5, the frame's origin is
        // (3, 0, 0). syncPoses later compares against it to tell a collider shifted on its body
        // from one carried along with it.
        r->inOwner = ownerInverse * colliderFrame(*r);
        r->seenVersion = r->collider->transform().version();
        r->layer = r->collider->object().layer();
    }

    btCollisionShape* shape = &emptyShape_;
    btVector3 inertia(0, 0, 0);
    float mass = rb ? rb->mass() : 0.0f;
    e.compound.reset();
    if (!isBody) {
        ColliderRecord* r = e.colliders.front();
        // The Bullet object takes on the collider's own frame, so no compound is needed and the
        // offset from the owner lives in ownerToBullet.
        e.ownerToBullet = r->inOwner;
        r->inEntry = btTransform::getIdentity();
        r->child = 0;
        shape = r->shape.get();
    } else if (e.colliders.empty()) {
        e.ownerToBullet = btTransform(btQuaternion::getIdentity(), toBt(rb->centerOfMass_));
        // A body with no colliders still needs some inertia to turn. This is that of a cube one
        // metre wide: a mass of 6 gives 1 about each axis.
        inertia = btVector3(1, 1, 1) * (mass / 6.0f);
    } else if (e.colliders.size() == 1 && !rb->centerOfMassSet_) {
        ColliderRecord* r = e.colliders.front();
        e.ownerToBullet = r->inOwner;
        r->inEntry = btTransform::getIdentity();
        r->child = 0;
        shape = r->shape.get();
        // Bullet has no inertia for a triangle mesh. Only a kinematic body can have one here, and
        // that gets no mass anyway.
        if (!r->concave) {
            shape->calculateLocalInertia(mass, inertia);
        }
    } else {
        e.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(e.colliders.size()));
        float volume = 0.0f;
        for (ColliderRecord* r : e.colliders) {
            // The children go in by their owner's frame at first, because the centre of mass that
            // they are finally placed around is only known once they are all in.
            e.compound->addChildShape(r->inOwner, r->shape.get());
            volume += r->volume;
        }
        std::vector<btScalar> masses;
        for (ColliderRecord* r : e.colliders) {
            // The mass is split by volume: 8 kg over volumes 1 and 3 gives 2 and 6. If no collider
            // has a volume, each gets the same share.
            masses.push_back(volume > 0.0f ? mass * r->volume / volume : mass / e.colliders.size());
        }
        btTransform principal;
        // Finds the common centre of mass and the axes about which the inertia is diagonal, the
        // only form Bullet's bodies take. Both make up the frame of the Bullet object.
        e.compound->calculatePrincipalAxisTransform(masses.data(), principal, inertia);
        if (rb->centerOfMassSet_) {
            // A centre set by the user replaces the computed origin before the children are
            // placed, so they are shifted around it.
            principal.setOrigin(toBt(rb->centerOfMass_));
        }
        e.ownerToBullet = principal;
        btTransform toChild = principal.inverse();
        for (int i = 0; i < static_cast<int>(e.colliders.size()); ++i) {
            ColliderRecord* r = e.colliders[i];
            r->inEntry = toChild * r->inOwner;
            r->child = i;
            // The bounds are not refreshed for each child but once after the loop.
            e.compound->updateChildTransform(i, r->inEntry, false);
        }
        e.compound->recalculateLocalAabb();
        shape = e.compound.get();
    }
    // A centre of mass or inertia worked out here is written to the body so it can be read there;
    // one set by the user is left alone and used.
    if (isBody && !rb->centerOfMassSet_) {
        rb->centerOfMass_ = fromBt(e.ownerToBullet.getOrigin());
    }
    if (isBody) {
        if (rb->inertiaSet_) {
            inertia = toBt(rb->inertia_);
        } else {
            rb->inertia_ = fromBt(inertia);
        }
    }

    btVector3 velocity = rb ? toBt(rb->velocity_) : btVector3(0, 0, 0);
    btVector3 spin = rb ? toBt(rb->angularVelocity_) : btVector3(0, 0, 0);
    // An existing object has the live velocities, newer than those stored in the component. It is
    // reused, so pointers to it stay good through a rebuild.
    if (e.object) {
        velocity = e.object->getLinearVelocity();
        spin = e.object->getAngularVelocity();
        world_->removeRigidBody(e.object.get());
        e.object->setCollisionShape(shape);
    } else {
        btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, shape, btVector3(0, 0, 0));
        e.object = std::make_unique<btRigidBody>(info);
        e.object->setUserPointer(&e);
    }
    btRigidBody& o = *e.object;
    bool dynamic = isBody && !kinematic;
    // Zero mass is how Bullet marks what forces cannot move. The call also sets or clears the
    // static flag, so the flags are read and set only after it.
    o.setMassProps(dynamic ? mass : 0.0f, dynamic ? inertia : btVector3(0, 0, 0));
    o.updateInertiaTensor();
    // The flags of the former kind are taken off first; otherwise a body switched from kinematic
    // to dynamic would stay kinematic.
    int flags = o.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    e.actsKinematic = false;
    switch (e.kind) {
    case Entry::Kind::Body:
        flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
        if (kinematic) {
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        }
        break;
    case Entry::Kind::Static:
        flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK | btCollisionObject::CF_STATIC_OBJECT;
        break;
    case Entry::Kind::Trigger:
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        // A trigger that goes with a body has to count as moving, one without a body stands still.
        flags |= e.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        break;
    }
    o.setCollisionFlags(flags);
    bool alwaysAwake = kinematic || (e.kind == Entry::Kind::Trigger && e.body);
    // Forced, because Bullet's plain setter does not leave the state that forbids sleep. Without
    // this a body that was kinematic could never sleep again.
    o.forceActivationState(alwaysAwake ? DISABLE_DEACTIVATION : ACTIVE_TAG);
    o.setDeactivationTime(0.0f);
    // preSubstep applies the drag itself, so Bullet's own damping must stay off or it would be
    // counted twice.
    o.setDamping(0.0f, 0.0f);
    if (!e.colliders.empty()) {
        // A Bullet object has one friction and one bounciness, so here the oldest collider speaks
        // for a compound.
        const PhysicMaterial& m = e.colliders.front()->collider->material;
        o.setFriction(m.friction);
        o.setRestitution(m.bounciness);
    }

    btTransform world = ownerPose * e.ownerToBullet;
    o.setCenterOfMassTransform(world);
    o.setInterpolationWorldTransform(world);
    // A rebuilt entry stands at its transform at once; a glide that was due is dropped.
    e.from = e.to = world;
    e.moving = false;
    e.stillSteps = 0;
    e.position = e.owner->transform().position();
    e.rotation = e.owner->transform().rotation();
    e.seenVersion = e.owner->transform().version();

    // Out of the world the object has no broadphase proxy, so this only works out the group and
    // mask that addRigidBody needs next.
    setFilter(e);
    world_->addRigidBody(&o, e.group, e.mask);
    // Bullet sets gravity on a body as it is added, so the body's own settings come after that and
    // have the last word.
    if (dynamic) {
        applyBodySettings(e);
        o.setLinearVelocity(velocity);
        o.setAngularVelocity(spin);
        o.activate(true);
    } else {
        o.setLinearVelocity(btVector3(0, 0, 0));
        o.setAngularVelocity(btVector3(0, 0, 0));
    }
    o.setInterpolationLinearVelocity(o.getLinearVelocity());
    o.setInterpolationAngularVelocity(o.getAngularVelocity());
}

// Only for dynamic bodies: the sleep handling at the end would let a kinematic one fall asleep.
void Simulation::applyBodySettings(Entry& e)
{
    RigidBody& b = *e.body->body;
    btRigidBody& o = *e.object;
    if (b.useGravity()) {
        o.setFlags(o.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        o.setGravity(world_->getGravity());
    } else {
        // The flag keeps Bullet's world from giving this body its gravity again.
        o.setFlags(o.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        o.setGravity(btVector3(0, 0, 0));
    }
    int c = b.constraints();
    // A factor of 0 cancels motion along that axis: freezing x and z gives (0, 1, 0).
    o.setLinearFactor(btVector3((c & kFreezePositionX) ? 0 : 1, (c & kFreezePositionY) ? 0 : 1,
                                (c & kFreezePositionZ) ? 0 : 1));
    o.setAngularFactor(btVector3((c & kFreezeRotationX) ? 0 : 1, (c & kFreezeRotationY) ? 0 : 1,
                                 (c & kFreezeRotationZ) ? 0 : 1));
    // Bullet asks for speeds: the energy per kilogram e = v^2 / 2 gives v = sqrt(2 e).
    float speed = std::sqrt(2.0f * b.sleepThreshold());
    // A threshold of 0.005 gives sqrt(0.01) = 0.1, used both as metres and as radians per second.
    o.setSleepingThresholds(speed, speed);
    // With no threshold the body must never sleep; once it gets one again, the ban is lifted.
    if (b.sleepThreshold() <= 0.0f) {
        o.forceActivationState(DISABLE_DEACTIVATION);
    } else if (o.getActivationState() == DISABLE_DEACTIVATION) {
        o.forceActivationState(ACTIVE_TAG);
    }
}

// The body's settings against what was last applied: a new mass or kinematic flag builds the body
// again; anything else is set on it.
void Simulation::settingsChanged(RigidBody& b)
{
    BodyRecord* r = b.record_;
    // Without an entry nothing needs doing, as buildEntry reads the settings when it makes one.
    if (!r || !r->entry || b.settings_ == r->applied) {
        return;
    }
    bool rebuild = b.settings_.mass != r->applied.mass || b.settings_.isKinematic != r->applied.isKinematic;
    r->applied = b.settings_;
    if (rebuild) {
        r->entry->needsRebuild = true;
        structureDirty_ = true;
    } else if (!b.isKinematic()) {
        applyBodySettings(*r->entry);
    }
}

// Asks for a rebuild even when the settings compare equal. The work waits until the structure is
// next needed, so several changes in a row cost one rebuild.
void Simulation::massChanged(RigidBody& b)
{
    if (BodyRecord* r = b.record_; r && r->entry) {
        r->entry->needsRebuild = true;
        structureDirty_ = true;
    }
}

// Group: the layers of the entry's colliders; mask: the layers those collide with. A compound of
// colliders on different layers is then sorted out collider by collider (Callbacks.cpp).
void Simulation::setFilter(Entry& e)
{
    uint32_t group = 0;
    uint32_t mask = 0;
    auto addLayer = [&](int layer) {
        group |= static_cast<uint32_t>(Layers::bit(layer));
        mask |= static_cast<uint32_t>(Layers::collisionMask(layer));
    };
    if (e.colliders.empty()) {
        // A body with no colliders has no collider layers to go by and takes its owner's.
        addLayer(e.owner->layer());
    }
    for (ColliderRecord* r : e.colliders) {
        addLayer(r->layer);
    }
    e.group = static_cast<int>(group);
    e.mask = static_cast<int>(mask);
    if (btBroadphaseProxy* proxy = e.object ? e.object->getBroadphaseHandle() : nullptr) {
        // Bullet applies the filter when a pair forms. The proxy is refreshed so that pairs
        // already made or refused are judged again, and left alone when nothing changed because
        // that is costly.
        if (proxy->m_collisionFilterGroup != e.group || proxy->m_collisionFilterMask != e.mask) {
            proxy->m_collisionFilterGroup = e.group;
            proxy->m_collisionFilterMask = e.mask;
            world_->refreshBroadphaseProxy(e.object.get());
        }
    }
}

// --- poses ------------------------------------------------------------------------------------------

void Simulation::syncForQuery()
{
    syncPoses(false);
}

// Reads the scene into Bullet: shapes and layers that changed, and poses that scripts wrote. For a
// step, kinematic bodies and moved statics are set to glide to their new pose over the step; for a
// query they are put there at once, and the step still glides them.
void Simulation::syncPoses(bool forStep)
{
    if (Layers::version() != layersVersion_) {
        layersVersion_ = Layers::version();
        for (auto& e : entries_) {
            setFilter(*e);
        }
    }
    for (auto& r : colliders_) {
        Collider& c = *r->collider;
        if (!(static_cast<const ColliderSettings&>(c) == r->settings)) {
            refuseBadValues(*r);
        }
        if (c.isTrigger != r->trigger) {
            // The collider changes entry, and the rebuild below brings its layer, shape and pose
            // up to date as well.
            structureDirty_ = true;
            continue;
        }
        Entry* e = r->entry;
        if (!e) {
            continue;
        }
        if (c.object().layer() != r->layer) {
            r->layer = c.object().layer();
            e->filterDirty = true;
        }
        if (!sameParameters(*r)) {
            refuseBadValues(*r);
        }
        uint32_t version = c.transform().version();
        // An unchanged transform and unchanged sizes skip the costlier checks, so colliders that
        // stand still cost little.
        if (version != r->seenVersion || !sameParameters(*r)) {
            r->seenVersion = version;
            // Moved under another body (or out from under its own): it changes entry.
            if (attachedRecord(c) != e->body) {
                structureDirty_ = true;
                continue;
            }
            // The key includes the scale, so scaling the object, or a parent of it, leads here
            // too.
            if (r->key != currentKey(*r)) {
                e->needsRebuild = true;
            } else if (e->kind == Entry::Kind::Body) {
                // Moving the whole body leaves this frame the same; only a collider shifted
                // against its body changes it. Static and trigger entries skip the check because
                // their owner is the collider's own object.
                btTransform inOwner = poseOf(*e->owner).inverse() * colliderFrame(*r);
                if (framesDiffer(inOwner, r->inOwner)) {
                    e->needsRebuild = true;
                }
            }
        }
    }
    // Comes after all colliders were looked at, so one rebuild covers every change, and before the
    // poses, so no entry is synced that is about to go.
    if (structureDirty_) {
        rebuildStructure();
    }
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = *entries_[i];
        if (e.needsRebuild) {
            buildEntry(e);
            // buildEntry has already placed the entry and set its filter.
            continue;
        }
        if (e.filterDirty) {
            e.filterDirty = false;
            setFilter(e);
        }
        syncPose(e, forStep);
    }
}

// Brings one entry to its owner's pose if a script changed it or a move target is waiting. Static
// and kinematic entries get a glide in a step; the others are put there directly.
void Simulation::syncPose(Entry& e, bool forStep)
{
    Transform& t = e.owner->transform();
    BodyRecord* b = e.kind == Entry::Kind::Body ? e.body : nullptr;
    bool glides = e.kind == Entry::Kind::Static || (b && b->body->isKinematic());
    bool moveTarget = forStep && b && (b->hasMovePosition || b->hasMoveRotation);
    if (t.version() == e.seenVersion && !moveTarget) {
        return;
    }
    if (!finitePose(t.position(), t.rotation())) {
        // One NaN in Bullet spreads to everything it touches: the pose goes back to the last good one.
        Log::error("transform of a physics object is not finite; it is put back", e.owner);
        t.setPositionAndRotation(e.position, e.rotation);
        // Putting the pose back changes the version, so it is read again, or the next sync would
        // take this for a script's move.
        e.seenVersion = t.version();
        return;
    }
    btRigidBody& o = *e.object;
    if (!glides) {
        // A dynamic body or a trigger: put where the transform says, keeping its velocity.
        e.position = t.position();
        e.rotation = t.rotation();
        e.seenVersion = t.version();
        btTransform world = toBt(e.position, e.rotation) * e.ownerToBullet;
        o.setCenterOfMassTransform(world);
        o.setInterpolationWorldTransform(world);
        // Refreshes the bounds so that a query finds the object at its new place before the next
        // step.
        world_->updateSingleAabb(&o);
        // A sleeping body would otherwise hang where it was put.
        if (b) {
            o.activate(true);
        }
        return;
    }
    Vector3 position = t.position();
    Quaternion rotation = t.rotation();
    if (moveTarget) {
        // Position and rotation targets are separate; the one not given comes from the transform.
        if (b->hasMovePosition) {
            position = b->movePosition;
        }
        if (b->hasMoveRotation) {
            rotation = b->moveRotation;
        }
    }
    btTransform target = toBt(position, rotation) * e.ownerToBullet;
    // seenVersion is deliberately left old, so the next step still sees the move and glides from
    // where the last one ended.
    if (!forStep) {
        o.setWorldTransform(target);
        world_->updateSingleAabb(&o);
        return;
    }
    e.seenVersion = t.version();
    e.position = position;
    e.rotation = rotation;
    e.to = target;
    e.moving = true;
    e.stillSteps = 0;
    // Bullet works out a velocity only for kinematic objects, so a static on the move becomes one
    // for a while and pushes what it meets. step() turns it back.
    if (e.kind == Entry::Kind::Static && !e.actsKinematic) {
        e.actsKinematic = true;
        o.setCollisionFlags((o.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                            btCollisionObject::CF_KINEMATIC_OBJECT);
        o.forceActivationState(DISABLE_DEACTIVATION);
    }
}

// Writes the poses the step gave to the transforms. A body under another moving body is written
// again once its parent has moved it.
void Simulation::writeBack()
{
    for (auto& ep : entries_) {
        Entry& e = *ep;
        if (e.kind != Entry::Kind::Body) {
            continue;
        }
        BodyRecord& b = *e.body;
        Transform& t = e.owner->transform();
        // The transform of a kinematic body leads, so only a pose asked for through a move target
        // is written. The targets last one step and are dropped here.
        if (b.body->isKinematic()) {
            if (b.hasMovePosition || b.hasMoveRotation) {
                e.position = b.hasMovePosition ? b.movePosition : t.position();
                e.rotation = b.hasMoveRotation ? b.moveRotation : t.rotation();
                t.setPositionAndRotation(e.position, e.rotation);
                e.seenVersion = t.version();
                e.written = true;
            }
            b.hasMovePosition = b.hasMoveRotation = false;
            continue;
        }
        // A sleeping body has not moved, so it is skipped unless something else, such as a parent,
        // moved its transform.
        if (!e.object->isActive() && t.version() == e.seenVersion) {
            continue;
        }
        // Bullet's pose is that of the centre of mass frame; taking ownerToBullet off again gives
        // the owner's.
        btTransform pose = e.object->getWorldTransform() * e.ownerToBullet.inverse();
        e.position = fromBt(pose.getOrigin());
        e.rotation = glm::normalize(fromBt(pose.getRotation()));
        t.setPositionAndRotation(e.position, e.rotation);
        e.seenVersion = t.version();
        e.written = true;
    }
    // Writing a parent drags along children that were already written, which shows in their
    // versions. Each pass puts those back to their own pose, and the loop stops as soon as a pass
    // finds none, or after four.
    for (int pass = 0; pass < 4; ++pass) {
        bool again = false;
        for (auto& ep : entries_) {
            Entry& e = *ep;
            if (e.kind != Entry::Kind::Body || e.body->body->isKinematic()) {
                continue;
            }
            Transform& t = e.owner->transform();
            if (t.version() != e.seenVersion) {
                t.setPositionAndRotation(e.position, e.rotation);
                e.seenVersion = t.version();
                e.written = true;
                again = true;
            }
        }
        if (!again) {
            break;
        }
    }
    // The colliders of what was written moved with it, not by a script. (A sleeping body that
    // nothing moved costs nothing here.)
    for (auto& ep : entries_) {
        if (ep->written) {
            ep->written = false;
            for (ColliderRecord* r : ep->colliders) {
                // Without this the next sync would check every collider of a moving body for a
                // shift against it.
                r->seenVersion = r->collider->transform().version();
            }
        }
    }
}

// Places a body at once, keeping its velocity. A null position or rotation leaves that half as it
// is, taken from the pose last synced or, if a script has moved the transform since, from the
// transform.
void Simulation::setBodyPose(RigidBody& b, const Vector3* position, const Quaternion* rotation)
{
    Transform& t = b.transform();
    Entry* e = entryOf(b);
    Vector3 p = position ? *position : (e ? e->position : t.position());
    Quaternion q = rotation ? glm::normalize(*rotation) : (e ? e->rotation : t.rotation());
    if (e && t.version() != e->seenVersion) {
        // A script moved the transform since: that is where the body is.
        if (!position) {
            p = t.position();
        }
        if (!rotation) {
            q = t.rotation();
        }
    }
    t.setPositionAndRotation(p, q);
    if (!e) {
        return;
    }
    e->position = p;
    e->rotation = q;
    e->seenVersion = t.version();
    btTransform world = toBt(p, q) * e->ownerToBullet;
    btRigidBody& o = *e->object;
    if (b.isKinematic()) {
        // Placed, not moved: nothing is pushed on the way.
        o.setWorldTransform(world);
        // Bullet takes a kinematic body's velocity from the distance between these two transforms,
        // so setting both makes the jump count as no motion.
        o.setInterpolationWorldTransform(world);
        e->from = e->to = world;
        e->moving = false;
    } else {
        o.setCenterOfMassTransform(world);
        o.setInterpolationWorldTransform(world);
        o.activate(true);
    }
    world_->updateSingleAabb(&o);
    // The colliders came along with the body, so their new versions are noted as seen.
    for (ColliderRecord* r : e->colliders) {
        r->seenVersion = r->collider->transform().version();
    }
}

// Settles pending structure changes first, so a body added a moment ago already has its entry.
// Null means that the body is not registered.
Entry* Simulation::entryOf(const RigidBody& b)
{
    if (!b.record_) {
        return nullptr;
    }
    if (structureDirty_) {
        rebuildStructure();
    }
    Entry* e = b.record_->entry;
    if (e && e->needsRebuild && !stepping_) {
        buildEntry(*e);
    }
    return e;
}

// The pointer stays good when the entry is rebuilt, since the object is reused, but not once the
// entry is destroyed.
btRigidBody* Simulation::bulletBody(const RigidBody& b)
{
    Entry* e = entryOf(b);
    return e ? e->object.get() : nullptr;
}

void Simulation::addContinuous(RigidBody& b, const Vector3& force, const Vector3& torque)
{
    BodyRecord* r = b.record_;
    if (!r) {
        return;
    }
    // A substep hook acts on the coming substep alone. Added to the record, the force would be
    // applied again in each substep after it.
    if (inSubstepHook_) {
        if (btRigidBody* o = bulletBody(b)) {
            o->applyCentralForce(toBt(force));
            o->applyTorque(toBt(torque));
        }
        return;
    }
    // Calls add up until the step clears them.
    r->force += force;
    r->torque += torque;
}

// Only stores the target; the next step takes it up. A later call replaces the earlier one, for
// position and rotation separately.
void Simulation::setMoveTarget(RigidBody& b, const Vector3* position, const Quaternion* rotation)
{
    BodyRecord* r = b.record_;
    if (!r) {
        return;
    }
    if (position) {
        r->hasMovePosition = true;
        r->movePosition = *position;
    }
    if (rotation) {
        r->hasMoveRotation = true;
        r->moveRotation = glm::normalize(*rotation);
    }
}

// --- stepping ---------------------------------------------------------------------------------------

void Simulation::step()
{
    auto started = std::chrono::steady_clock::now();
    float fixed = Time::fixedDeltaTime();
    // At least one substep, so the division is sound. A fixed step of 0.02 s with 4 substeps runs
    // Bullet at 0.005 s.
    int n = std::clamp(substeps, 1, 16);
    float h = fixed / static_cast<float>(n);

    rebuildStructure();
    syncPoses(true);
    syncJoints();
    world_->getSolverInfo().m_numIterations = std::clamp(solverIterations, 1, 255);

    stepping_ = true;
    current_.clear();
    contacts_.clear();
    for (auto& e : entries_) {
        if (e->moving) {
            // Bullet gets a kinematic object's velocity from this transform to its current one. A
            // query may have put the object at its goal already, so the start is set back.
            e->object->setInterpolationWorldTransform(e->from);
        }
    }
    for (int i = 0; i < n; ++i) {
        if (!substepHooks_.empty()) {
            inSubstepHook_ = true;
            for (auto& hook : substepHooks_) {
                hook(h);
            }
            inSubstepHook_ = false;
        }
        preSubstep(i, n, h);
        // One Bullet step of exactly h. It also clears the applied forces at its end, which is why
        // preSubstep gives them again each time.
        world_->stepSimulation(h, 1, h);
        gatherContacts(i, n);
        gatherJointFeedback(h);
    }
    for (auto& ep : entries_) {
        Entry& e = *ep;
        if (e.moving) {
            e.from = e.to;
            e.moving = false;
        } else if (e.actsKinematic && ++e.stillSteps > kStillStepsBeforeStatic) {
            e.actsKinematic = false;
            btRigidBody& o = *e.object;
            o.setCollisionFlags((o.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT) |
                                btCollisionObject::CF_STATIC_OBJECT);
            // Its last velocity as a kinematic object is cleared, or contacts would go on treating
            // it as moving.
            o.setLinearVelocity(btVector3(0, 0, 0));
            o.setAngularVelocity(btVector3(0, 0, 0));
            o.forceActivationState(ISLAND_SLEEPING); // as Bullet keeps static objects
        }
    }
    for (auto& b : bodies_) {
        b->force = Vector3(0.0f);
        b->torque = Vector3(0.0f);
    }
    writeBack();
    stepping_ = false;
    finishJoints(fixed);
    // The time is taken before the notices, so what their receivers do is not counted.
    lastStepMs_ =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    // Delivered once the poses are written and stepping_ is off, so whatever they call sees the
    // finished step.
    deliverBreaks();
    dispatchContacts();
}

// Before each substep: drag, the spin limit, the step's continuous forces, and the gliding poses of
// kinematic bodies and moved statics.
void Simulation::preSubstep(int index, int count, float h)
{
    // The part of the step covered when this substep ends: with 4 substeps 0.25, 0.5, 0.75 and 1.
    float share = static_cast<float>(index + 1) / static_cast<float>(count);
    for (auto& ep : entries_) {
        Entry& e = *ep;
        btRigidBody& o = *e.object;
        if (e.moving) {
            btTransform pose;
            pose.setOrigin(e.from.getOrigin().lerp(e.to.getOrigin(), share));
            pose.setRotation(e.from.getRotation().slerp(e.to.getRotation(), share));
            // The last substep takes the goal itself, so rounding in the blend cannot leave the
            // object beside it.
            o.setWorldTransform(index + 1 == count ? e.to : pose);
        }
        if (e.kind != Entry::Kind::Body && !e.actsKinematic) {
            continue;
        }
        // Read before forces, drag and the solver change it, as contacts need the speed of the
        // approach.
        e.velocityBefore = o.getLinearVelocity();
        if (e.kind != Entry::Kind::Body || e.body->body->isKinematic()) {
            continue;
        }
        BodyRecord& b = *e.body;
        if (b.force != Vector3(0.0f) || b.torque != Vector3(0.0f)) {
            // The full force goes in each time, not a share: 10 N over 4 substeps of 0.005 s gives
            // 0.2 N s, the same as over one step of 0.02 s.
            o.applyCentralForce(toBt(b.force));
            o.applyTorque(toBt(b.torque));
        }
        if (!o.isActive()) {
            continue;
        }
        const RigidBody& rb = *b.body;
        if (rb.drag() > 0.0f) {
            // Dividing can slow a body but never turn it round, however large the drag. A speed of
            // 5.1 with drag 2 and h = 0.01 becomes 5.1 / 1.02 = 5.
            o.setLinearVelocity(o.getLinearVelocity() / (1.0f + rb.drag() * h));
        }
        btVector3 spin = o.getAngularVelocity();
        if (rb.angularDrag() > 0.0f) {
            spin /= 1.0f + rb.angularDrag() * h;
        }
        float limit = rb.maxAngularVelocity();
        // Checked after the drag. The axis is kept and only the rate cut: a spin of 14 with a
        // limit of 7 is halved.
        if (spin.length2() > limit * limit) {
            spin *= limit / spin.length();
        }
        o.setAngularVelocity(spin);
    }
}

} // namespace engine::physics
