// The physics module against raw Bullet on one scene (BenchScene.h), and, when Debian's
// godot3-server is installed, against that engine's Bullet physics too (bench/peer/ragdolls.gd).
// Prints milliseconds per fixed step, the ratio, and allocations per step once warm.

#include "BenchScene.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

// --- allocation counting ------------------------------------------------------------------------

std::atomic<bool> gCounting{false};
// Atomic because operator new can be entered from more than one thread; relaxed order is enough,
// since only the totals are read, after the steps have run.
std::atomic<long> gAllocations{0};
std::atomic<long> gBulletAllocations{0};

// Sits under the replaced operator new, so it must not itself allocate with new: that would
// recurse.
void* countedMalloc(std::size_t size)
{
    if (gCounting.load(std::memory_order_relaxed)) {
        gAllocations.fetch_add(1, std::memory_order_relaxed);
    }
    return std::malloc(size);
}

// Bullet takes its memory through this hook and not through operator new, which is why its growth
// can be counted apart from the engine's.
void* bulletAlloc(size_t size)
{
    if (gCounting.load(std::memory_order_relaxed)) {
        gBulletAllocations.fetch_add(1, std::memory_order_relaxed);
    }
    return std::malloc(size);
}
void bulletFree(void* p)
{
    std::free(p);
}

} // namespace

// Replaces the global operator for the whole program, the standard library's containers included.
// A size of zero becomes 1, because malloc(0) may return null and that would be thrown as
// bad_alloc.
void* operator new(std::size_t size)
{
    if (void* p = countedMalloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
// Must stay paired with the malloc in countedMalloc; the sized form below does the same, since the
// compiler may call either.
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

// Lets containers and pools reach their working size first, so that what is counted is the steady
// cost. A scene must run for more steps than this, or measure() has nothing to divide by.
constexpr int kWarmSteps = 100; ///< steps before allocations are counted
constexpr int kRounds = 3;

struct Result {
    double msPerStep = 0.0;
    double allocationsPerStep = 0.0;       ///< operator new: the engine's own and the standard library's
    double bulletAllocationsPerStep = 0.0; ///< Bullet's pools growing
};

struct Spread {
    double min = 0.0;
    double median = 0.0;
};

// Takes its own copy to sort, so the caller's list keeps the order of the rounds and back() is
// still the last round. An odd count gives the middle run, an even one the mean of the two middle
// runs: 1, 2, 4 and 9 ms give 3 ms.
Spread spread(std::vector<Result> results)
{
    std::sort(results.begin(), results.end(),
              [](const Result& a, const Result& b) { return a.msPerStep < b.msPerStep; });
    Spread s;
    if (!results.empty()) {
        s.min = results.front().msPerStep;
        std::size_t n = results.size();
        s.median = n % 2 ? results[n / 2].msPerStep
                         : 0.5 * (results[n / 2 - 1].msPerStep + results[n / 2].msPerStep);
    }
    return s;
}

engine::Vector3 v3(const bench::Vec& v)
{
    return engine::Vector3(v.x, v.y, v.z);
}
btVector3 bt(const bench::Vec& v)
{
    return btVector3(v.x, v.y, v.z);
}

// Runs step(0) to step(steps - 1) without a gap in the index; the first `untimed` calls come
// before the clock starts. The time is averaged over steps - untimed calls, the allocations over
// the counted ones only, so steps must be greater than both untimed and kWarmSteps.
template <class Step>
Result measure(int untimed, int steps, Step&& step)
{
    using clock = std::chrono::steady_clock;
    Result r;
    // The counters are globals shared by every run, so each measurement starts them from zero.
    gAllocations = 0;
    gBulletAllocations = 0;
    for (int i = 0; i < untimed; ++i) {
        step(i);
    }
    auto start = clock::now();
    for (int i = untimed; i < steps; ++i) {
        // The ragdoll scene is timed for all 600 steps but counted from step 100 on. The sleeping
        // heap starts its clock at step 130, past the warm-up, so there every timed step is
        // counted.
        gCounting = i >= kWarmSteps;
        step(i);
    }
    // Switched off before the results are worked out, so that nothing allocated after the last
    // step is added.
    gCounting = false;
    r.msPerStep =
        std::chrono::duration<double, std::milli>(clock::now() - start).count() / (steps - untimed);
    // Has to agree with the condition in the loop above: 600 - max(0, 100) = 500 steps for the
    // ragdolls, 250 - max(130, 100) = 120 for the heap.
    int counted = steps - std::max(untimed, kWarmSteps);
    r.allocationsPerStep = static_cast<double>(gAllocations.load()) / counted;
    r.bulletAllocationsPerStep = static_cast<double>(gBulletAllocations.load()) / counted;
    return r;
}

// --- (a) through the engine -------------------------------------------------------------------------

Result runEngine(const bench::Scene& s)
{
    using namespace engine;
    // Each run has a World of its own, which ends with the function, so no bodies carry over into
    // the next round.
    World world;
    PhysicsWorld& physics = PhysicsWorld::current();
    // These settings have their counterparts in runRaw: the substep length, the solver's
    // iterations and the joints' stop ERP. A change on one side only would make the ratio compare
    // two different simulations.
    physics.setSubsteps(bench::kSubsteps);
    physics.setSolverIterations(bench::kSolverIterations);
    physics.setJointErrorReduction(bench::kJointErp);
    Time::setFixedDeltaTime(bench::kFixedStep);

    Object* floor = Object::create("floor");
    auto* mesh = floor->addComponent<MeshCollider>();
    std::vector<Vector3> vertices;
    for (const bench::Vec& v : s.floorVertices) {
        vertices.push_back(v3(v));
    }
    mesh->setMesh(std::move(vertices), s.floorTriangles);
    mesh->material.friction = bench::kFriction;

    // Filled in the order of s.bodies, because a bench::Joint names its two bodies by index into
    // that list.
    std::vector<Object*> objects;
    for (const bench::Body& b : s.bodies) {
        Object* o = Object::create("body");
        o->transform().setPosition(v3(b.position));
        Collider* c = nullptr;
        switch (b.shape) {
        case bench::Body::Box:
            c = o->addComponent<BoxCollider>();
            static_cast<BoxCollider*>(c)->size = v3(b.size);
            break;
        case bench::Body::Sphere:
            c = o->addComponent<SphereCollider>();
            static_cast<SphereCollider*>(c)->radius = b.size.x;
            break;
        case bench::Body::Capsule: {
            auto* capsule = o->addComponent<CapsuleCollider>();
            capsule->radius = b.size.x;
            capsule->height = b.size.y;
            capsule->direction = b.axis;
            c = capsule;
            break;
        }
        }
        c->material.friction = bench::kFriction;
        auto* body = o->addComponent<RigidBody>();
        body->setMass(b.mass);
        body->setAngularDrag(0.0f);
        // Raw Bullet has no spin limit; without ours both simulate the same motion.
        body->setMaxAngularVelocity(1e6f);
        // Zero keeps a ragdoll's bodies awake, as DISABLE_DEACTIVATION does in runRaw; only the
        // loose boxes may fall asleep.
        body->setSleepThreshold(b.ragdoll ? 0.0f : bench::kSleepThreshold);
        objects.push_back(o);
    }
    for (const bench::Joint& j : s.joints) {
        Object* child = objects[j.child];
        auto* joint = child->addComponent<Joint>();
        joint->connectedBody = objects[j.parent]->getComponent<RigidBody>();
        // The scene gives anchors in world space, the joint wants them in the child's. For the
        // first ragdoll's head, centred at 1.66 m with its joint at 1.54 m, that is 0.12 m below
        // the centre. The bodies must already be in place here.
        joint->anchor = child->transform().inverseTransformPoint(v3(j.anchor));
        joint->xMotion = joint->yMotion = joint->zMotion = JointMotion::Locked;
        // The same ranges as in runRaw, but in degrees: 45 either way about X, 30 about Y and Z.
        joint->angularXMotion = joint->angularYMotion = joint->angularZMotion = JointMotion::Limited;
        joint->lowAngularXLimit.limit = -bench::kTwist;
        joint->highAngularXLimit.limit = bench::kTwist;
        joint->angularYLimit.limit = bench::kSwing;
        joint->angularZLimit.limit = bench::kSwing;
        joint->rotationDriveMode = RotationDriveMode::Slerp;
        joint->slerpDrive.positionSpring = bench::kDriveSpring;
        joint->slerpDrive.positionDamper = bench::kDriveDamper;
    }
    // The index goes on from the untimed steps into the timed ones, so the world's time never
    // jumps: step 0 is at 0.02 s, step 130 at 2.62 s. Each frame moves time on by one fixed step.
    Result r = measure(s.untimedSteps, s.steps,
                   [&](int i) { world.frame(static_cast<double>(i + 1) * Time::fixedDeltaTime()); });
    return r;
}

// --- (b) raw Bullet ---------------------------------------------------------------------------------
//
// The plainest Bullet world that moves as the engine's does: no material callback. Every surface
// has the same friction, and the engine averages two frictions where Bullet multiplies them, so each
// object gets the square root and Bullet's product is the engine's average.

Result runRaw(const bench::Scene& s)
{
    // The world keeps pointers to these four and deletes none of them, so they are declared before
    // it and, being destroyed in reverse order, outlive it.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));
    world.getSolverInfo().m_numIterations = bench::kSolverIterations;
    world.getSolverInfo().m_splitImpulsePenetrationThreshold = -0.005f; // as the engine sets it
    // About 0.775, and 0.775 times 0.775 is the 0.6 that the engine's colliders are given.
    const float friction = std::sqrt(bench::kFriction);

    std::vector<btVector3> vertices;
    for (const bench::Vec& v : s.floorVertices) {
        vertices.push_back(bt(v));
    }
    // The index array below takes a non-const pointer and copies nothing, so both this list and
    // the vertices must stay alive and unresized for as long as floorShape is used.
    std::vector<int> triangles = s.floorTriangles;
    // The strides are in bytes: three ints to a triangle, and a whole btVector3 to a vertex,
    // including its unused fourth component. Taking the address through vertices[0] needs a floor
    // with at least one vertex.
    btTriangleIndexVertexArray array(static_cast<int>(triangles.size() / 3), triangles.data(),
                                     3 * sizeof(int), static_cast<int>(vertices.size()),
                                     static_cast<btScalar*>(vertices[0]), sizeof(btVector3));
    btBvhTriangleMeshShape floorShape(&array, true);
    // A mass of zero makes the body static in Bullet, so it needs no inertia.
    btRigidBody floor(0.0f, nullptr, &floorShape);
    floor.setFriction(friction);
    world.addRigidBody(&floor);

    // Declared before the bodies, so that on return the shapes are destroyed after the bodies that
    // point to them.
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    for (const bench::Body& b : s.bodies) {
        std::unique_ptr<btCollisionShape> shape;
        switch (b.shape) {
        case bench::Body::Box:
            // Bullet wants half extents where the scene gives full sizes: a 0.5 m box becomes 0.25
            // m.
            shape = std::make_unique<btBoxShape>(bt(b.size) * 0.5f);
            break;
        case bench::Body::Sphere:
            shape = std::make_unique<btSphereShape>(b.size.x);
            break;
        case bench::Body::Capsule: {
            // The scene's height runs from end to end, Bullet's only between the centres of the
            // two caps. An upper arm 0.3 m long with a radius of 0.05 m gives 0.2 m; a capsule
            // shorter than its two caps is held at 0.
            float cylinder = std::max(b.size.y - 2.0f * b.size.x, 0.0f);
            // Only the X axis, used by the arms, has a shape of its own here; any other value
            // gives an upright capsule along Y.
            if (b.axis == 0) {
                shape = std::make_unique<btCapsuleShapeX>(b.size.x, cylinder);
            } else {
                shape = std::make_unique<btCapsuleShape>(b.size.x, cylinder);
            }
            break;
        }
        }
        btVector3 inertia;
        // Bullet does not work out the inertia by itself: it is computed from the shape and passed
        // to the body, or the body would not turn.
        shape->calculateLocalInertia(b.mass, inertia);
        auto body = std::make_unique<btRigidBody>(b.mass, nullptr, shape.get(), inertia);
        // There is no motion state to read a start from, so the transform is set directly, and
        // before the joints below read it for their frames.
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(b.position)));
        body->setFriction(friction);
        body->setDamping(0.0f, 0.0f);
        // The engine's sleep rule: its threshold in joules a kilogram as Bullet's speeds.
        float sleepSpeed = std::sqrt(2.0f * bench::kSleepThreshold);
        // The threshold is kinetic energy per kilogram, v * v / 2, so 0.005 gives a speed of 0.1,
        // used both as metres and as radians a second.
        body->setSleepingThresholds(sleepSpeed, sleepSpeed);
        if (b.ragdoll) {
            body->setActivationState(DISABLE_DEACTIVATION);
        }
        // The world keeps the plain pointer. Moving the unique_ptr into the list afterwards does
        // not move the body, so the pointer holds until the removal at the end.
        world.addRigidBody(body.get());
        shapes.push_back(std::move(shape));
        bodies.push_back(std::move(body));
    }
    std::vector<std::unique_ptr<btGeneric6DofSpring2Constraint>> joints;
    float twist = bench::kTwist * SIMD_RADS_PER_DEG;
    float swing = bench::kSwing * SIMD_RADS_PER_DEG;
    for (const bench::Joint& j : s.joints) {
        btRigidBody& parent = *bodies[j.parent];
        btRigidBody& child = *bodies[j.child];
        btTransform at(btQuaternion::getIdentity(), bt(j.anchor));
        // One world frame at the anchor is expressed in each body's own space, so the two frames
        // coincide in the starting pose. Every joint angle therefore starts at zero, and zero
        // means the pose the ragdoll was built in.
        auto c = std::make_unique<btGeneric6DofSpring2Constraint>(parent, child,
                                                                  parent.getWorldTransform().inverse() * at,
                                                                  child.getWorldTransform().inverse() * at);
        // Equal lower and upper limits lock an axis. Axes 0 to 2 are the linear ones, 3 to 5 the
        // angular ones, which are limited in radians just below.
        for (int axis = 0; axis < 3; ++axis) {
            c->setLimit(axis, 0.0f, 0.0f);
        }
        c->setLimit(3, -twist, twist);
        c->setLimit(4, -swing, swing);
        c->setLimit(5, -swing, swing);
        for (int axis = 0; axis < 6; ++axis) {
            c->setParam(BT_CONSTRAINT_STOP_ERP, bench::kJointErp, axis);
            c->setParam(BT_CONSTRAINT_STOP_CFM, 0.0f, axis);
            // The drive is on the angular axes only, with its rest at zero, so it pulls each joint
            // back towards the built pose.
            if (axis >= 3) {
                c->enableSpring(axis, true);
                c->setStiffness(axis, bench::kDriveSpring);
                c->setDamping(axis, bench::kDriveDamper);
                c->setEquilibriumPoint(axis, 0.0f);
            }
        }
        // The true turns off collisions between the two linked bodies. They overlap by design: a
        // shin's capsule reaches down to 0.02 m, inside the foot's box, whose top is at 0.05 m.
        world.addConstraint(c.get(), true);
        joints.push_back(std::move(c));
    }
    // 0.02 s over two substeps is 0.01 s.
    float h = bench::kFixedStep / static_cast<float>(bench::kSubsteps);
    Result r = measure(s.untimedSteps, s.steps, [&](int) {
        for (int k = 0; k < bench::kSubsteps; ++k) {
            // Time passed and fixed step are equal and one substep is allowed, so each call
            // advances the world by exactly one step of h, with no remainder to interpolate.
            world.stepSimulation(h, 1, h);
        }
    });
    // The joints and bodies are declared after the world and so are destroyed before it; left
    // inside, they would be dangling pointers when its destructor runs. Joints go first, while the
    // bodies they refer to are still there.
    for (auto& c : joints) {
        world.removeConstraint(c.get());
    }
    for (auto& b : bodies) {
        world.removeRigidBody(b.get());
    }
    world.removeRigidBody(&floor);
    return r;
}

// --- (c) the peer engine ------------------------------------------------------------------------------

nlohmann::json vec(const bench::Vec& v)
{
    return nlohmann::json::array({v.x, v.y, v.z});
}

// The smallest principal moment of inertia of a body, kilogram square metres.
float smallestMoment(const bench::Body& b)
{
    // A hand, a sphere of 2 kg and 0.05 m, gives 0.4 * 2 * 0.0025 = 0.002. For a box each sum
    // leaves out the axis it turns about, so the least is about the longest side: a foot of 0.1 by
    // 0.05 by 0.22 m and 5 kg gives about 0.0052.
    switch (b.shape) {
    case bench::Body::Sphere:
        return 0.4f * b.mass * b.size.x * b.size.x;
    case bench::Body::Capsule: {
        // About its long axis, as a cylinder of its radius.
        return 0.5f * b.mass * b.size.x * b.size.x;
    }
    case bench::Body::Box:
    default: {
        float x = b.size.x * b.size.x;
        float y = b.size.y * b.size.y;
        float z = b.size.z * b.size.z;
        return b.mass / 12.0f * std::min({y + z, x + z, x + y});
    }
    }
}

// The scene for the peer's script, as scene.json in a new folder; returns the folder.
std::string writeScene(const bench::Scene& s)
{
    nlohmann::json j;
    // The step count is the constant and the untimed steps are not written, which fits the scene
    // of makeScene(): it runs kSteps steps with none untimed.
    j["steps"] = bench::kSteps;
    j["fixedStep"] = bench::kFixedStep;
    j["substeps"] = bench::kSubsteps;
    j["friction"] = bench::kFriction;
    j["twist"] = bench::kTwist;
    j["swing"] = bench::kSwing;
    j["jointErp"] = bench::kJointErp;
    j["driveSpring"] = bench::kDriveSpring;
    j["driveDamper"] = bench::kDriveDamper;
    // Indexed by the shape's enum value, so the names must stay in the order Box, Sphere, Capsule.
    const char* shapes[] = {"box", "sphere", "capsule"};
    for (const bench::Body& b : s.bodies) {
        // The key starts as a null value, which the first push_back turns into an array.
        j["bodies"].push_back({{"shape", shapes[b.shape]},
                               {"size", vec(b.size)},
                               {"axis", b.axis},
                               {"position", vec(b.position)},
                               {"mass", b.mass},
                               {"ragdoll", b.ragdoll}});
    }
    // Bullet's spring constraint, which the engine uses, holds a spring to what its substep can
    // sample (stiffness at most I / (16 h^2), damping at most I / h, I the smaller body's moment);
    // the peer's joints do not, and without the same bound its ragdolls blow up within 20 steps.
    float h = bench::kFixedStep / static_cast<float>(bench::kSubsteps);
    for (const bench::Joint& k : s.joints) {
        float moment = std::min(smallestMoment(s.bodies[k.child]), smallestMoment(s.bodies[k.parent]));
        // With h = 0.01 s, a wrist, whose hand has a moment of 0.002, gets a spring of 0.002 /
        // 0.0016 = 1.25 and a damper of 0.2. Even the joint of chest and pelvis is held to a
        // spring of about 46, far below the 800 asked for.
        float spring = std::min(bench::kDriveSpring, moment / (16.0f * h * h));
        float damper = std::min(bench::kDriveDamper, moment / h);
        j["joints"].push_back({{"child", k.child},
                               {"parent", k.parent},
                               {"anchor", vec(k.anchor)},
                               {"spring", spring},
                               {"damper", damper}});
    }
    for (const bench::Vec& v : s.floorVertices) {
        j["floorVertices"].push_back(vec(v));
    }
    j["floorTriangles"] = s.floorTriangles;
    // Godot keeps logs beside where it runs: a folder of its own, removed afterwards.
    char folder[] = "/tmp/handhold-physics-bench-XXXXXX";
    // mkdtemp writes the chosen name over the X characters, so the path has to be a writable
    // array. An empty string tells runPeer that there is no folder.
    if (!mkdtemp(folder)) {
        return {};
    }
    std::string path = std::string(folder) + "/scene.json";
    std::ofstream out(path);
    out << j.dump();
    // Returning also destroys the stream, which flushes and closes the file before runPeer starts
    // the process that reads it.
    return out.good() ? std::string(folder) : std::string{};
}

// The starting values mean "nothing heard": a negative time is never taken as a figure, and an
// empty `said` with finite still false is printed as "did not report".
struct Peer {
    double ms = -1.0;
    bool finite = false;
    std::string said; ///< its verdict on the scene's finiteness
};

Peer runPeer(const bench::Scene& s)
{
    Peer out;
    std::string folder = writeScene(s);
    if (folder.empty()) {
        return out;
    }
    // The peer has no substeps within a step here, so it runs at the substep rate: 2 / 0.02 = 100
    // a second. Rounding matters because the float quotient may land just under the whole number,
    // which a plain cast would cut to 99.
    std::string fps = std::to_string(static_cast<int>(std::lround(bench::kSubsteps / bench::kFixedStep)));
    // The shell changes into the new folder first, so scene.json is found by its bare name and the
    // logs land there too. HANDHOLD_PEER_SCRIPT must be a string literal, since it is joined to
    // its neighbours at compile time.
    std::string command = "cd " + folder + " && godot3-server --no-window --fixed-fps " + fps +
                          " -s " HANDHOLD_PEER_SCRIPT " -- scene.json 2>/dev/null";
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char line[512];
        while (std::fgets(line, sizeof(line), pipe)) {
            // Tried on every line: where the text does not match, sscanf leaves out.ms as it was,
            // so other output cannot spoil a time already read.
            std::sscanf(line, "peer ms per step %lf", &out.ms);
            std::string text(line);
            if (text.rfind("peer finite", 0) == 0) {
                out.finite = true;
                out.said = "stayed finite";
            } else if (text.rfind("peer not finite", 0) == 0) {
                // Drops the leading "peer " and the line break: in "peer not finite" the last
                // character is at index 14, so 14 - 4 = 10 characters are kept and the verdict
                // reads "went not finite".
                out.said = "went " + text.substr(5, text.find_last_not_of("\n") - 4);
            }
        }
        // Waits for the process to end, so the folder is not removed while the peer is still using
        // it.
        pclose(pipe);
    }
    std::filesystem::remove_all(folder);
    return out;
}

} // namespace

// bench_physics [ragdolls|asleep|peer]: one part, or all three.
int main(int argc, char** argv)
{
    // Line buffering shows each round as it finishes even when the output goes to a pipe or a
    // file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::string part = argc > 1 ? argv[1] : "";
    // No argument runs every part. A name that matches none prints just the header lines.
    auto runs = [&](const char* name) { return part.empty() || part == name; };
    // Set before the first Bullet object exists, so that every block is allocated and freed
    // through the same pair of functions.
    btAlignedAllocSetCustom(bulletAlloc, bulletFree);
    engine::Log::setEcho(false);
    bench::Scene scene = bench::makeScene();
    std::printf("scene: %zu bodies (10 ragdolls of 15, 200 boxes), %zu driven joints, %zu floor triangles\n",
                scene.bodies.size(), scene.joints.size(), scene.floorTriangles.size() / 3);
    std::printf("%d fixed steps of %.0f ms, %d substeps, %d solver iterations, %d rounds\n\n", bench::kSteps,
                bench::kFixedStep * 1000.0f, bench::kSubsteps, bench::kSolverIterations, kRounds);
    if (runs("ragdolls")) {
        // Rounds alternate the two sides; min and median of each are printed.
        std::vector<Result> engines;
        std::vector<Result> raws;
        for (int round = 0; round < kRounds; ++round) {
            raws.push_back(runRaw(scene));
            engines.push_back(runEngine(scene));
            std::printf("round %d: engine %.3f ms/step, plain Bullet %.3f ms/step\n", round + 1,
                        engines.back().msPerStep, raws.back().msPerStep);
        }
        Spread e = spread(engines);
        Spread r = spread(raws);
        // The times are over all rounds, but the allocation figures are those of the last round
        // alone.
        std::printf("\n(a) engine module   min %.3f, median %.3f ms per step; once warm, per step: %.2f "
                    "allocations, %.2f in Bullet\n",
                    e.min, e.median, engines.back().allocationsPerStep, engines.back().bulletAllocationsPerStep);
        std::printf("(b) plain Bullet    min %.3f, median %.3f ms per step; once warm, per step: %.2f "
                    "allocations, %.2f in Bullet\n",
                    r.min, r.median, raws.back().allocationsPerStep, raws.back().bulletAllocationsPerStep);
        std::printf("    ratio (a)/(b)   %.3f of the mins, %.3f of the medians  (target: at most 1.15)\n",
                    e.min / r.min, e.median / r.median);
    }
    if (runs("asleep")) {
        bench::Scene heap = bench::makeSleepingHeap();
        std::vector<Result> engines;
        std::vector<Result> raws;
        for (int round = 0; round < kRounds; ++round) {
            raws.push_back(runRaw(heap));
            engines.push_back(runEngine(heap));
        }
        Spread e = spread(engines);
        Spread r = spread(raws);
        // Both sides simulate the same sleeping boxes, so the difference of the medians is what
        // the engine adds. Milliseconds become microseconds and are shared among the 1600 boxes: a
        // difference of 0.16 ms would print as 0.1 us.
        std::printf("\n(d) %zu boxes asleep, %d steps once asleep: engine min %.3f, median %.3f ms per step; plain "
                    "Bullet min %.3f, median %.3f; the engine's own cost per sleeping box %.3f us (of the medians)\n",
                    heap.bodies.size(), heap.steps - heap.untimedSteps, e.min, e.median, r.min, r.median,
                    1000.0 * (e.median - r.median) / static_cast<double>(heap.bodies.size()));
    }
    if (runs("peer")) {
        // Asks the shell whether the program can be found. Without it this part is skipped and the
        // run still ends with success.
        if (std::system("command -v godot3-server > /dev/null 2>&1") != 0) {
            std::printf("\n(c) godot3-server   not installed (apt-get install godot3-server)\n");
            return 0;
        }
        std::vector<double> figures;
        std::string verdict;
        // Stops at the first round without a finite result, and that one verdict then replaces the
        // figures of any earlier rounds.
        for (int round = 0; round < kRounds && verdict.empty(); ++round) {
            Peer p = runPeer(scene);
            if (!p.finite) {
                verdict = p.said.empty() ? "did not report" : p.said;
            } else if (p.ms > 0.0) {
                // A finite run that printed no time adds nothing; if no round gives one, the
                // report says "gave no time".
                figures.push_back(p.ms);
            }
        }
        if (!verdict.empty() || figures.empty()) {
            std::printf("\n(c) godot3-server   no figure: its scene %s\n",
                        verdict.empty() ? "gave no time" : verdict.c_str());
        } else {
            // The time is for one of the peer's own steps of 10 ms, two of which make a fixed step
            // of the other parts, so it must be doubled before it is set beside (a) or (b).
            std::sort(figures.begin(), figures.end());
            std::printf("\n(c) godot3-server   min %.3f, median %.3f ms per step, its physics step alone (%d of its "
                        "steps of %.0f ms each); every body stayed finite\n",
                        figures.front(), figures[figures.size() / 2], bench::kSubsteps,
                        1000.0f * bench::kFixedStep / bench::kSubsteps);
        }
    }
    return 0;
}
