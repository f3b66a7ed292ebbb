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

#include <nlohmann/json.hpp>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

// --- allocation counting ------------------------------------------------------------------------

std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};
std::atomic<long> gBulletAllocations{0};

void* countedMalloc(std::size_t size)
{
    if (gCounting.load(std::memory_order_relaxed)) {
        gAllocations.fetch_add(1, std::memory_order_relaxed);
    }
    return std::malloc(size);
}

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

void* operator new(std::size_t size)
{
    if (void* p = countedMalloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

constexpr int kWarmSteps = 100; ///< steps before allocations are counted

struct Result {
    double msPerStep = 0.0;
    double allocationsPerStep = 0.0;       ///< operator new: the engine's own and the standard library's
    double bulletAllocationsPerStep = 0.0; ///< Bullet's pools growing
};

engine::Vector3 v3(const bench::Vec& v)
{
    return engine::Vector3(v.x, v.y, v.z);
}
btVector3 bt(const bench::Vec& v)
{
    return btVector3(v.x, v.y, v.z);
}

template <class Step>
Result measure(Step&& step)
{
    using clock = std::chrono::steady_clock;
    Result r;
    gAllocations = 0;
    gBulletAllocations = 0;
    auto start = clock::now();
    for (int i = 0; i < bench::kSteps; ++i) {
        gCounting = i >= kWarmSteps;
        step(i);
    }
    gCounting = false;
    r.msPerStep = std::chrono::duration<double, std::milli>(clock::now() - start).count() / bench::kSteps;
    r.allocationsPerStep = static_cast<double>(gAllocations.load()) / (bench::kSteps - kWarmSteps);
    r.bulletAllocationsPerStep =
        static_cast<double>(gBulletAllocations.load()) / (bench::kSteps - kWarmSteps);
    return r;
}

// --- (a) through the engine -------------------------------------------------------------------------

Result runEngine(const bench::Scene& s)
{
    using namespace engine;
    World world;
    PhysicsWorld& physics = PhysicsWorld::current();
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
        if (b.ragdoll) {
            body->setSleepThreshold(0.0f);
        }
        objects.push_back(o);
    }
    for (const bench::Joint& j : s.joints) {
        Object* child = objects[j.child];
        auto* joint = child->addComponent<Joint>();
        joint->connectedBody = objects[j.parent]->getComponent<RigidBody>();
        joint->anchor = child->transform().inverseTransformPoint(v3(j.anchor));
        joint->xMotion = joint->yMotion = joint->zMotion = JointMotion::Locked;
        joint->angularXMotion = joint->angularYMotion = joint->angularZMotion = JointMotion::Limited;
        joint->lowAngularXLimit.limit = -bench::kTwist;
        joint->highAngularXLimit.limit = bench::kTwist;
        joint->angularYLimit.limit = bench::kSwing;
        joint->angularZLimit.limit = bench::kSwing;
        joint->rotationDriveMode = RotationDriveMode::Slerp;
        joint->slerpDrive.positionSpring = bench::kDriveSpring;
        joint->slerpDrive.positionDamper = bench::kDriveDamper;
    }
    return measure([&](int i) { world.frame(static_cast<double>(i + 1) * Time::fixedDeltaTime()); });
}

// --- (b) raw Bullet ---------------------------------------------------------------------------------

bool averageFriction(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                     const btCollisionObjectWrapper* b, int, int)
{
    cp.m_combinedFriction =
        (a->getCollisionObject()->getFriction() + b->getCollisionObject()->getFriction()) * 0.5f;
    cp.m_combinedRestitution = 0.0f;
    return true;
}

Result runRaw(const bench::Scene& s)
{
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));
    world.getSolverInfo().m_numIterations = bench::kSolverIterations;
    world.getSolverInfo().m_splitImpulsePenetrationThreshold = 0.0f;
    gContactAddedCallback = averageFriction;

    std::vector<btVector3> vertices;
    for (const bench::Vec& v : s.floorVertices) {
        vertices.push_back(bt(v));
    }
    std::vector<int> triangles = s.floorTriangles;
    btTriangleIndexVertexArray array(static_cast<int>(triangles.size() / 3), triangles.data(),
                                     3 * sizeof(int), static_cast<int>(vertices.size()),
                                     static_cast<btScalar*>(vertices[0]), sizeof(btVector3));
    btBvhTriangleMeshShape floorShape(&array, true);
    btRigidBody floor(0.0f, nullptr, &floorShape);
    floor.setFriction(bench::kFriction);
    floor.setCollisionFlags(floor.getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
    world.addRigidBody(&floor);

    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    for (const bench::Body& b : s.bodies) {
        std::unique_ptr<btCollisionShape> shape;
        switch (b.shape) {
        case bench::Body::Box:
            shape = std::make_unique<btBoxShape>(bt(b.size) * 0.5f);
            break;
        case bench::Body::Sphere:
            shape = std::make_unique<btSphereShape>(b.size.x);
            break;
        case bench::Body::Capsule: {
            float cylinder = std::max(b.size.y - 2.0f * b.size.x, 0.0f);
            if (b.axis == 0) {
                shape = std::make_unique<btCapsuleShapeX>(b.size.x, cylinder);
            } else {
                shape = std::make_unique<btCapsuleShape>(b.size.x, cylinder);
            }
            break;
        }
        }
        btVector3 inertia;
        shape->calculateLocalInertia(b.mass, inertia);
        auto body = std::make_unique<btRigidBody>(b.mass, nullptr, shape.get(), inertia);
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(b.position)));
        body->setFriction(bench::kFriction);
        body->setDamping(0.0f, 0.0f);
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
        if (b.ragdoll) {
            body->setActivationState(DISABLE_DEACTIVATION);
        }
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
        auto c = std::make_unique<btGeneric6DofSpring2Constraint>(parent, child,
                                                                  parent.getWorldTransform().inverse() * at,
                                                                  child.getWorldTransform().inverse() * at);
        for (int axis = 0; axis < 3; ++axis) {
            c->setLimit(axis, 0.0f, 0.0f);
        }
        c->setLimit(3, -twist, twist);
        c->setLimit(4, -swing, swing);
        c->setLimit(5, -swing, swing);
        for (int axis = 0; axis < 6; ++axis) {
            c->setParam(BT_CONSTRAINT_STOP_ERP, bench::kJointErp, axis);
            c->setParam(BT_CONSTRAINT_STOP_CFM, 0.0f, axis);
            if (axis >= 3) {
                c->enableSpring(axis, true);
                c->setStiffness(axis, bench::kDriveSpring);
                c->setDamping(axis, bench::kDriveDamper);
                c->setEquilibriumPoint(axis, 0.0f);
            }
        }
        world.addConstraint(c.get(), true);
        joints.push_back(std::move(c));
    }
    float h = bench::kFixedStep / static_cast<float>(bench::kSubsteps);
    Result r = measure([&](int) {
        for (int k = 0; k < bench::kSubsteps; ++k) {
            world.stepSimulation(h, 1, h);
        }
    });
    for (auto& c : joints) {
        world.removeConstraint(c.get());
    }
    for (auto& b : bodies) {
        world.removeRigidBody(b.get());
    }
    world.removeRigidBody(&floor);
    gContactAddedCallback = nullptr;
    return r;
}

// --- (c) the peer engine ------------------------------------------------------------------------------

nlohmann::json vec(const bench::Vec& v)
{
    return nlohmann::json::array({v.x, v.y, v.z});
}

// The scene for the peer's script, as scene.json in a new folder; returns the folder.
std::string writeScene(const bench::Scene& s)
{
    nlohmann::json j;
    j["steps"] = bench::kSteps;
    j["fixedStep"] = bench::kFixedStep;
    j["substeps"] = bench::kSubsteps;
    j["friction"] = bench::kFriction;
    j["twist"] = bench::kTwist;
    j["swing"] = bench::kSwing;
    j["jointErp"] = bench::kJointErp;
    j["driveSpring"] = bench::kDriveSpring;
    j["driveDamper"] = bench::kDriveDamper;
    const char* shapes[] = {"box", "sphere", "capsule"};
    for (const bench::Body& b : s.bodies) {
        j["bodies"].push_back({{"shape", shapes[b.shape]},
                               {"size", vec(b.size)},
                               {"axis", b.axis},
                               {"position", vec(b.position)},
                               {"mass", b.mass},
                               {"ragdoll", b.ragdoll}});
    }
    for (const bench::Joint& k : s.joints) {
        j["joints"].push_back({{"child", k.child}, {"parent", k.parent}, {"anchor", vec(k.anchor)}});
    }
    for (const bench::Vec& v : s.floorVertices) {
        j["floorVertices"].push_back(vec(v));
    }
    j["floorTriangles"] = s.floorTriangles;
    // Godot keeps logs beside where it runs: a folder of its own, removed afterwards.
    char folder[] = "/tmp/handhold-physics-bench-XXXXXX";
    if (!mkdtemp(folder)) {
        return {};
    }
    std::string path = std::string(folder) + "/scene.json";
    std::ofstream out(path);
    out << j.dump();
    return out.good() ? std::string(folder) : std::string{};
}

double runPeer(const bench::Scene& s)
{
    std::string folder = writeScene(s);
    if (folder.empty()) {
        return -1.0;
    }
    std::string fps = std::to_string(static_cast<int>(std::lround(bench::kSubsteps / bench::kFixedStep)));
    std::string command = "cd " + folder + " && godot3-server --no-window --fixed-fps " + fps +
                          " -s " HANDHOLD_PEER_SCRIPT " -- scene.json 2>/dev/null";
    double ms = -1.0;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char line[512];
        while (std::fgets(line, sizeof(line), pipe)) {
            std::sscanf(line, "peer ms per step %lf", &ms);
        }
        pclose(pipe);
    }
    std::filesystem::remove_all(folder);
    return ms;
}

} // namespace

int main()
{
    btAlignedAllocSetCustom(bulletAlloc, bulletFree);
    engine::Log::setEcho(false);
    bench::Scene scene = bench::makeScene();
    std::printf("scene: %zu bodies (10 ragdolls of 15, 200 boxes), %zu driven joints, %zu floor triangles\n",
                scene.bodies.size(), scene.joints.size(), scene.floorTriangles.size() / 3);
    std::printf("%d fixed steps of %.0f ms, %d substeps, %d solver iterations\n\n", bench::kSteps,
                bench::kFixedStep * 1000.0f, bench::kSubsteps, bench::kSolverIterations);
    // Three rounds each, alternating; the best round of each counts.
    Result engine{1e9, 0.0};
    Result raw{1e9, 0.0};
    for (int round = 0; round < 3; ++round) {
        Result r = runRaw(scene);
        Result e = runEngine(scene);
        std::printf("round %d: engine %.3f ms/step, raw Bullet %.3f ms/step\n", round + 1, e.msPerStep,
                    r.msPerStep);
        if (e.msPerStep < engine.msPerStep) {
            engine = e;
        }
        if (r.msPerStep < raw.msPerStep) {
            raw = r;
        }
    }
    std::printf(
        "\n(a) engine module   %.3f ms per step; once warm, per step: %.2f allocations, %.2f in Bullet\n",
        engine.msPerStep, engine.allocationsPerStep, engine.bulletAllocationsPerStep);
    std::printf(
        "(b) raw Bullet      %.3f ms per step; once warm, per step: %.2f allocations, %.2f in Bullet\n",
        raw.msPerStep, raw.allocationsPerStep, raw.bulletAllocationsPerStep);
    std::printf("    ratio (a)/(b)   %.3f  (target: at most 1.15)\n", engine.msPerStep / raw.msPerStep);
    if (std::system("command -v godot3-server > /dev/null 2>&1") == 0) {
        double peer = runPeer(scene);
        if (peer > 0.0) {
            std::printf(
                "(c) godot3-server   %.3f ms per step (%d of its steps of %.0f ms each; its frame overhead "
                "included)\n",
                peer, bench::kSubsteps, 1000.0f * bench::kFixedStep / bench::kSubsteps);
        } else {
            std::printf("(c) godot3-server   did not report a figure\n");
        }
    } else {
        std::printf("(c) godot3-server   not installed (apt-get install godot3-server)\n");
    }
    return 0;
}
