// The climber's rig standing on a floor with both drives at full weight, stepped 3,000 fixed steps
// of 0.02 s: once through the engine (physics and ragdoll modules), once as the same rig in raw
// Bullet driven by the same sums (ragdoll/Drives.h) in Bullet's pre-tick callback. Prints the
// milliseconds per fixed step of each and their ratio. Run by hand: build/bench_ragdoll

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/MathQuaternion.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ragdoll/ActiveRagdoll.h"
#include "engine/ragdoll/Drives.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneReader.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

using namespace engine;

namespace {

// Builds the climber's rig on a floor in the engine's world, copies its bodies, joints and drive
// gains into a raw Bullet world, then steps both and compares time and head height. The copy is
// taken once, before the first step, so both start from the same pose. On the raw side each step
// runs Bullet's substeps, and before each of them a callback reads the poses, works out the drives
// and writes velocities back. Figures gathers the times and largest head error for one side, and
// main prints both sets and their ratio.
constexpr int kSteps = 3000;
// main works in blocks of 100 steps, so this and kSteps round up to whole blocks: a kSteps of 3050
// would measure 3100 steps.
constexpr int kWarmUp = 100;
constexpr float kStep = 0.02f;
// Used for the raw world and the printed line. main does not pass it to the engine, so the
// comparison holds only while the engine's own substep count matches.
constexpr int kSubsteps = 2;
// Index into the rig's muscles and also into RawRig's bodies_, which keeps the same order. The rig
// needs at least four muscles.
constexpr int kHead = 3;

double nowMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

btVector3 bt(const Vector3& v)
{
    return btVector3(v.x, v.y, v.z);
}
btQuaternion bt(const Quaternion& q)
{
    return btQuaternion(q.x, q.y, q.z, q.w);
}
Vector3 en(const btVector3& v)
{
    return Vector3(v.x(), v.y(), v.z());
}
Quaternion en(const btQuaternion& q)
{
    // The engine's quaternion constructor takes w first, Bullet's takes it last. Swapping the
    // order compiles without complaint and gives wrong rotations.
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}

struct Figures {
    std::vector<double> ms;
    float headError = 0.0f; ///< largest, metres, after the warm-up

    void add(double stepMs, float head)
    {
        ms.push_back(stepMs);
        headError = std::max(headError, head);
    }
    double average() const
    {
        double sum = 0.0;
        for (double m : ms) {
            sum += m;
        }
        return ms.empty() ? 0.0 : sum / static_cast<double>(ms.size());
    }
    double median() const
    {
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        // Sorts a copy, so ms keeps its step order. With an even count this takes the upper of the
        // two middle values: for 3000 steps, sorted[1500].
        return sorted.empty() ? 0.0 : sorted[sorted.size() / 2];
    }
};

/// The same rig in a Bullet world of its own, taken from the engine's: the bodies' masses, inertia,
/// centres of mass and colliders, the joints' frames, limits and iterations, the drives' gains.
class RawRig {
public:
    // Bodies are all added before any joint, because addJoint needs both ends and the references
    // into bodies_ must not move. The pre-tick callback keeps this object's address, so it has to
    // stay where it was built.
    explicit RawRig(const ActiveRagdoll& rig)
        : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &solver_, &config_), rig_(rig)
    {
        world_.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        // Bullet counts overlap as negative distance and corrects it by split impulse when it is
        // at or below this threshold. At zero this covers every overlap, so pushing bodies apart
        // adds no lasting velocity.
        world_.getSolverInfo().m_splitImpulsePenetrationThreshold = 0.0f;
        world_.getSolverInfo().m_numIterations = 10;
        world_.setInternalTickCallback(preTick, this, true);

        // Bullet takes half extents: 60 by 1 by 60 metres, centred at y = -0.5, which puts the top
        // at y = 0. It matches the ground collider in main, so change the two together.
        shapes_.push_back(std::make_unique<btBoxShape>(btVector3(30.0f, 0.5f, 30.0f)));
        floor_ = std::make_unique<btRigidBody>(0.0f, nullptr, shapes_.back().get());
        floor_->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0.0f, -0.5f, 0.0f)));
        floor_->setFriction(0.6f);
        world_.addRigidBody(floor_.get());

        // One body per muscle, in muscle order, so an index means the same in rig.muscles, bodies_
        // and states_.
        for (const Muscle& m : rig.muscles) {
            addBody(*m.body);
        }
        for (std::size_t i = 0; i < rig.muscles.size(); ++i) {
            const Muscle& m = rig.muscles[i];
            Body& b = bodies_[i];
            b.targetPosition = m.target->transform().position();
            b.targetRotation = m.target->transform().rotation();
            b.maxTorque = m.maxTorque;
            // A muscle without a joint keeps parent -1: the pin drive still acts on it, but it
            // gets no muscle torque of its own.
            if (!m.joint) {
                continue;
            }
            for (std::size_t k = 0; k < rig.muscles.size(); ++k) {
                if (rig.muscles[k].body == m.joint->connectedBody) {
                    b.parent = static_cast<int>(k);
                }
            }
            addJoint(*m.joint, b, bodies_[static_cast<std::size_t>(b.parent)]);
        }
        // A pass of its own because it reads the parent's target rotation, and a parent may stand
        // later in the list. The result is the child's target as seen from the parent: with 30 and
        // 50 degrees about the same axis, it is 20 degrees.
        for (Body& b : bodies_) {
            if (b.parent >= 0) {
                const Body& p = bodies_[static_cast<std::size_t>(b.parent)];
                b.relativeTarget = glm::inverse(p.targetRotation) * b.targetRotation;
                b.reducedInertia = drives::reducedInertia(b.inertia, p.inertia);
            }
        }
    }

    /// One fixed step; its wall time in milliseconds.
    double step()
    {
        double start = nowMs();
        // The substep is half of kStep, exact in binary, so Bullet's time accumulator runs two
        // substeps of 0.01 s per call and carries nothing over. The time measured includes the
        // drive sums, run before each substep.
        world_.stepSimulation(kStep, kSubsteps, kStep / kSubsteps);
        return nowMs() - start;
    }
    float headError() const
    {
        // Height only; sideways drift of the head does not count.
        return std::fabs(pose(bodies_[kHead]).first.y - bodies_[kHead].targetPosition.y);
    }

private:
    // com is in the body's local space, targetPosition and targetRotation are in world space, and
    // relativeTarget is in the parent's frame.
    struct Body {
        std::unique_ptr<btRigidBody> object;
        Vector3 com{0.0f};
        Vector3 inertia{0.0f};
        int parent = -1;
        float maxTorque = 0.0f;
        Vector3 targetPosition{0.0f};
        Quaternion targetRotation{1.0f, 0.0f, 0.0f, 0.0f};
        Quaternion relativeTarget{1.0f, 0.0f, 0.0f, 0.0f};
        float reducedInertia = 0.0f;
    };

    // Bullet puts a body's origin at its centre of mass, the engine at the object's origin, so
    // this steps back by com in the body's own frame. Upright, with com (0, 0.1, 0) and Bullet's
    // origin at y = 1.6, the object is at y = 1.5.
    std::pair<Vector3, Quaternion> pose(const Body& b) const
    {
        btTransform t = b.object->getWorldTransform() * btTransform(btQuaternion::getIdentity(), bt(-b.com));
        return {en(t.getOrigin()), en(t.getRotation())};
    }

    void addShape(btCompoundShape& compound, const Transform& body, const Vector3& com, const Object& o)
    {
        // The collider's place relative to the centre of mass, not to the object's origin: at (0,
        // 0.3, 0) in the body with com (0, 0.1, 0), it lands at (0, 0.2, 0).
        btTransform local(bt(glm::inverse(body.rotation()) * o.transform().rotation()),
                          bt(body.inverseTransformPoint(o.transform().position()) - com));
        auto place = [&](const Vector3& center, std::unique_ptr<btCollisionShape> shape) {
            btTransform at = local * btTransform(btQuaternion::getIdentity(), bt(center));
            // The compound keeps only a raw pointer to the child shape, so shapes_ has to own it.
            compound.addChildShape(at, shape.get());
            shapes_.push_back(std::move(shape));
        };
        if (auto* c = o.getComponent<CapsuleCollider>()) {
            float r = c->radius;
            // Bullet's capsule height is the distance between the centres of the end caps, so both
            // radii come off: height 1.0 with radius 0.2 gives 0.6. A capsule shorter than its two
            // caps gives 0, a sphere.
            float h = std::max(c->height - 2.0f * r, 0.0f);
            std::unique_ptr<btCollisionShape> s;
            if (c->direction == 0) {
                s = std::make_unique<btCapsuleShapeX>(r, h);
            } else if (c->direction == 2) {
                s = std::make_unique<btCapsuleShapeZ>(r, h);
            } else {
                s = std::make_unique<btCapsuleShape>(r, h);
            }
            place(c->center, std::move(s));
        }
        if (auto* c = o.getComponent<SphereCollider>()) {
            place(c->center, std::make_unique<btSphereShape>(c->radius));
        }
        if (auto* c = o.getComponent<BoxCollider>()) {
            place(c->center, std::make_unique<btBoxShape>(bt(c->size * 0.5f)));
        }
    }

    void addBody(const RigidBody& rb)
    {
        Body b;
        b.com = rb.centerOfMass();
        b.inertia = rb.inertiaTensor();
        auto compound = std::make_unique<btCompoundShape>();
        const Transform& t = rb.transform();
        addShape(*compound, t, b.com, rb.object());
        // Takes colliders from the body's own object and its direct children; deeper descendants
        // are not searched.
        for (Object* child : rb.object().children()) {
            if (child->getComponent<Collider>()) {
                addShape(*compound, t, b.com, *child);
            }
        }
        btRigidBody::btRigidBodyConstructionInfo info(rb.mass(), nullptr, compound.get(), bt(b.inertia));
        info.m_friction = 0.6f;
        b.object = std::make_unique<btRigidBody>(info);
        // Placed at the centre of mass in world space, which pairs with the com subtracted in
        // addShape and undone in pose.
        b.object->setWorldTransform(btTransform(bt(t.rotation()), bt(t.transformPoint(b.com))));
        // A rig standing still would otherwise fall asleep, and its steps would then cost almost
        // nothing.
        b.object->forceActivationState(DISABLE_DEACTIVATION);
        world_.addRigidBody(b.object.get());
        shapes_.push_back(std::move(compound));
        // Moving the Body leaves the btRigidBody where it is on the heap, so the world's pointer
        // to it stays valid while bodies_ grows.
        bodies_.push_back(std::move(b));
    }

    void addJoint(const Joint& j, Body& child, Body& parent)
    {
        const Transform& t = j.transform();
        Vector3 x = math::normalizeSafe(t.transformDirection(j.axis));
        // z is perpendicular to both axes and y is then rebuilt from z and x, so the basis is
        // orthonormal even if secondaryAxis is not square to axis: (1, 0, 0) with (1, 1, 0) still
        // gives y = (0, 1, 0).
        Vector3 z = math::normalizeSafe(math::cross(x, t.transformDirection(j.secondaryAxis)));
        Vector3 y = math::cross(z, x);
        // btMatrix3x3 is filled row by row, so the three axes end up as its columns.
        btMatrix3x3 basis(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
        btTransform anchor(basis, bt(t.transformPoint(j.anchor)));
        // One world anchor expressed in each body's frame, so the pose at construction is the
        // joint's zero and the limits count from there.
        btTransform frameB = child.object->getWorldTransform().inverse() * anchor;
        btTransform frameA = parent.object->getWorldTransform().inverse() * anchor;
        auto c = std::make_unique<btGeneric6DofSpring2Constraint>(*parent.object, *child.object, frameA,
                                                                  frameB, RO_XYZ);
        auto set = [&](int axis, JointMotion motion, float low, float high) {
            if (motion == JointMotion::Locked) {
                c->setLimit(axis, 0.0f, 0.0f);
            } else if (motion == JointMotion::Limited) {
                c->setLimit(axis, std::min(low, high), std::max(low, high));
            } else {
                // A low limit above the high one is how Bullet marks an axis as free.
                c->setLimit(axis, 1.0f, -1.0f);
            }
            c->setParam(BT_CONSTRAINT_STOP_ERP, 0.8f, axis);
            c->setParam(BT_CONSTRAINT_STOP_CFM, 0.0f, axis);
        };
        const float rad = math::kDegToRad;
        set(0, j.xMotion, 0.0f, 0.0f);
        set(1, j.yMotion, 0.0f, 0.0f);
        set(2, j.zMotion, 0.0f, 0.0f);
        set(3, j.angularXMotion, j.lowAngularXLimit.limit * rad, j.highAngularXLimit.limit * rad);
        set(4, j.angularYMotion, -j.angularYLimit.limit * rad, j.angularYLimit.limit * rad);
        set(5, j.angularZMotion, -j.angularZLimit.limit * rad, j.angularZLimit.limit * rad);
        // -1 means no override, leaving the joint with the world's 10 iterations.
        c->setOverrideNumSolverIterations(j.solverIterations > 0 ? j.solverIterations : -1);
        // The second argument turns off collision between the two linked bodies, whose shapes may
        // overlap at the joint.
        world_.addConstraint(c.get(), true);
        joints_.push_back(std::move(c));
    }

    static void preTick(btDynamicsWorld* world, btScalar h)
    {
        static_cast<RawRig*>(world->getWorldUserInfo())->drive(h);
    }

    // Runs in passes: read all bodies, work out all changes, then write. Each result thus rests on
    // the state at the start of the substep, whatever the order of the bodies.
    void drive(float h)
    {
        const drives::PinGains pin{rig_.pinFrequency, rig_.pinDamping, rig_.pinMaxAcceleration};
        const drives::MuscleGains muscle{rig_.muscleFrequency, rig_.muscleDamping};
        const std::size_t n = bodies_.size();
        states_.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            auto [p, q] = pose(bodies_[i]);
            State& s = states_[i];
            s.position = p;
            s.rotation = q;
            s.velocity = en(bodies_[i].object->getLinearVelocity());
            s.spin = en(bodies_[i].object->getAngularVelocity());
            // states_ is reused between substeps and a body without a parent never gets a torque
            // below, so the old value has to be cleared.
            s.torque = Vector3(0.0f);
        }
        for (std::size_t i = 0; i < n; ++i) {
            const Body& b = bodies_[i];
            State& s = states_[i];
            s.velocity += drives::pinVelocityChange(b.targetPosition, Vector3(0.0f), s.position, s.velocity,
                                                    1.0f, h, pin);
            // Kept apart from spin, because a child handled later still reads this body's
            // unchanged spin for its muscle torque. The velocity can be changed in place since
            // muscleTorque does not use it.
            s.spinChange =
                drives::pinSpinChange(b.targetRotation, Vector3(0.0f), s.rotation, s.spin, 1.0f, h, pin);
            if (b.parent >= 0) {
                const State& p = states_[static_cast<std::size_t>(b.parent)];
                s.torque = drives::muscleTorque(p.rotation, b.relativeTarget, s.rotation, p.spin, s.spin,
                                                Vector3(0.0f), b.reducedInertia, 1.0f, b.maxTorque, muscle);
            }
        }
        for (std::size_t i = 0; i < n; ++i) {
            State& s = states_[i];
            Vector3 w = s.spin + s.spinChange;
            drives::clampLength(s.velocity, rig_.maxSpeed);
            drives::clampLength(w, rig_.maxSpin);
            bodies_[i].object->setLinearVelocity(bt(s.velocity));
            bodies_[i].object->setAngularVelocity(bt(w));
        }
        // Must follow the loop above: setAngularVelocity would overwrite these impulses, and a
        // parent may come after its child. The speed limits therefore apply before the muscle
        // torques are added. Child and parent get equal and opposite impulses; 50 N m over 0.01 s
        // is 0.5 each way.
        for (std::size_t i = 0; i < n; ++i) {
            if (bodies_[i].parent >= 0 && states_[i].torque != Vector3(0.0f)) {
                bodies_[i].object->applyTorqueImpulse(bt(states_[i].torque * h));
                bodies_[static_cast<std::size_t>(bodies_[i].parent)].object->applyTorqueImpulse(
                    bt(-states_[i].torque * h));
            }
        }
    }

    struct State {
        Vector3 position{0.0f};
        Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vector3 velocity{0.0f};
        Vector3 spin{0.0f};
        Vector3 spinChange{0.0f};
        Vector3 torque{0.0f};
    };

    // The order of these members matters: world_ is built from pointers to the four above it.
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    // Held by reference: the gains and speed limits are read from the engine's rig at each
    // substep, so it must outlive this object.
    const ActiveRagdoll& rig_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::unique_ptr<btRigidBody> floor_;
    std::vector<Body> bodies_;
    std::vector<std::unique_ptr<btGeneric6DofSpring2Constraint>> joints_;
    std::vector<State> states_;
};

} // namespace

int main()
{
    Log::setEcho(false);
    Layers::resetToDefaults();
    // Set before the template is loaded, so that layer names can be looked up while it is read.
    SceneReader::setLayerLookup([](std::string_view name) { return Layers::nameToLayer(name); });
    World world;
    Time::setFixedDeltaTime(kStep);
    auto* ground = Object::create("ground")->addComponent<BoxCollider>();
    ground->size = Vector3(60.0f, 1.0f, 60.0f);
    ground->center = Vector3(0.0f, -0.5f, 0.0f);
    Object* climber = instantiate(*Resources::loadTemplate("climber/climber"));
    // Still targets, as the raw rig has them.
    climber->find("actor/model")->getComponent<Animator>()->setEnabled(false);
    auto* rig = climber->find("actorRagrig")->getComponent<ActiveRagdoll>();
    // The raw rig copies the engine's before anything moves.
    RawRig raw(*rig);

    // The two take turns, a hundred steps each, so that a busy moment of the machine falls on both.
    Figures ours;
    Figures theirs;
    int64_t frame = 0;
    const Muscle& head = rig->muscles[kHead];
    // Starts at -100, so the first round is stepped on both sides but not recorded; 30 recorded
    // rounds of 100 follow.
    for (int done = -kWarmUp; done < kSteps; done += 100) {
        for (int i = 0; i < 100; ++i) {
            // The time is multiplied out from a counter rather than summed, so rounding does not
            // build up over the run.
            world.frame(static_cast<double>(++frame) * kStep);
            if (done >= 0) {
                // Takes the time of the fixed-step phase alone, leaving the rest of the engine's
                // frame out of the comparison.
                ours.add(
                    world.lastTimings().phase[static_cast<int>(FramePhase::FixedStep)],
                    std::fabs(head.body->transform().position().y - head.target->transform().position().y));
            }
        }
        for (int i = 0; i < 100; ++i) {
            double ms = raw.step();
            if (done >= 0) {
                theirs.add(ms, raw.headError());
            }
        }
    }

    std::printf("climber rig, %d fixed steps of %.2f s in %d substeps, both drives at full weight\n", kSteps,
                kStep, kSubsteps);
    // headError is in metres, hence the factor of 100. The clamp count is not reset after the
    // warm-up here, unlike the other figures, which leave the warm-up out.
    std::printf("  engine:     median %.4f ms, mean %.4f ms a step; head within %.1f cm; %d speed clamps\n",
                ours.median(), ours.average(), ours.headError * 100.0f, rig->clampCount());
    std::printf("  raw Bullet: median %.4f ms, mean %.4f ms a step; head within %.1f cm\n", theirs.median(),
                theirs.average(), theirs.headError * 100.0f);
    // Above 1 the engine is slower: 0.30 ms against 0.20 ms prints 1.50.
    std::printf("  engine / raw: %.2f (median), %.2f (mean)\n", ours.median() / theirs.median(),
                ours.average() / theirs.average());
    return 0;
}
