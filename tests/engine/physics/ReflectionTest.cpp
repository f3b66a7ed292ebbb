/*
 * Sets components through the type registry, as a scene file would, and checks that the simulation
 * uses the values and refuses harmful ones. addFromFile finds a type by name, adds it and writes
 * its fields from JSON, and read fetches a field back the same way. The later tests give bodies,
 * joints and colliders values that are not finite or are too large. They then step on to show that
 * the refusal was logged and the body still moves or hangs as before.
 */
#include "PhysicsFixture.h"

#include "engine/core/TypeInfo.h"
#include "engine/physics/Joint.h"
#include "engine/physics/MeshCollider.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

using namespace engine;
using nlohmann::json;

namespace {

// No references in these fields.
struct NoRefs : RefResolver {
    Instance* resolve(const json&, const TypeInfo*) override { return nullptr; }
};

// What a scene file does: a component by its registered name, then its fields by name.
Component* addFromFile(Object* o, const char* type, const json& fields)
{
    const TypeInfo* info = TypeRegistry::find(type);
    EXPECT_NE(info, nullptr) << type;
    Component* c = o->addComponent(*info);
    NoRefs refs;
    // The library's json objects keep their keys sorted, so fields are set in alphabetical order
    // and not in the order of the text.
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const FieldInfo* f = info->field(it.key());
        EXPECT_NE(f, nullptr) << type << "." << it.key();
        // A field may be declared in a base type, so the component's pointer is first turned into
        // one to the declaring type. The test of f is needed because EXPECT_NE does not stop the
        // function.
        EXPECT_TRUE(f && f->set(f->declaringType->fromInstance(c), it.value(), refs))
            << type << "." << it.key();
    }
    return c;
}

json read(Component* c, const char* field)
{
    // Looks the field up in the component's actual type, so a plain Component pointer is enough.
    const FieldInfo* f = c->type()->field(field);
    return f->get(f->declaringType->fromInstance(c));
}

using ReflectionTest = PhysicsFixture;

TEST_F(ReflectionTest, SceneFilesSetEveryPartByName)
{
    Object* floor = Object::create("floor");
    // The corners are ordered so that the triangles face up: the first two edges, (0, 0, 20) and
    // (20, 0, 20), have the cross product (0, 400, 0).
    addFromFile(floor, "engine.MeshCollider", json::parse(R"({"triangles": [0, 1, 2, 0, 2, 3],
                                "vertices": [[-10, 0, -10], [-10, 0, 10], [10, 0, 10], [10, 0, -10]]})"));
    Object* crate = Object::create("crate");
    crate->transform().setPosition({0.0f, 3.0f, 0.0f});
    addFromFile(
        crate, "engine.BoxCollider",
        json::parse(
            R"({"size": [1, 2, 1], "material": {"bounciness": 0.25, "frictionCombine": "Maximum"}})"));
    // The short name finds the same type as "engine.RigidBody" further down.
    Component* body = addFromFile(
        crate, "RigidBody", json::parse(R"({"mass": 4, "constraints": "FreezeRotation", "drag": 0.5})"));
    // The crate's underside starts 2 m up and lands after about 0.64 s, which leaves over a second
    // to settle.
    step(100);
    auto* rb = static_cast<RigidBody*>(body);
    EXPECT_EQ(rb->mass(), 4.0f);
    EXPECT_EQ(rb->constraints(), kFreezeRotation);
    EXPECT_EQ(read(body, "constraints"), "FreezeRotation");
    EXPECT_EQ(crate->getComponent<BoxCollider>()->material.frictionCombine, PhysicMaterialCombine::Maximum);
    EXPECT_NEAR(crate->transform().position().y, 1.0f, 0.02f); // resting on the mesh floor on its 2 m side

    Object* weight = Object::create("weight");
    weight->transform().setPosition({5.0f, 5.0f, 0.0f});
    addFromFile(weight, "engine.SphereCollider", json::parse(R"({"radius": 0.5})"));
    addFromFile(weight, "engine.RigidBody", json::object());
    Component* joint = addFromFile(
        weight, "engine.Joint",
        json::parse(R"({"xMotion": "Locked", "yMotion": "Locked", "zMotion": "Locked", "anchor": [0, 1, 0],
                        "breakForce": 1000, "angularXDrive": {"positionSpring": 10}})"));
    step(20);
    EXPECT_NEAR(weight->transform().position().y, 5.0f, 0.01f);
    // The joint carries a body of the default 1 kg, so the force along y is about 9.81 N, far
    // below the breaking force of 1000.
    EXPECT_NEAR(read(joint, "currentForce")[1].get<float>(), 9.81f, 0.5f);
    EXPECT_EQ(static_cast<Joint*>(joint)->angularXDrive.positionSpring, 10.0f);
}

// Values that would poison the simulation are refused wherever they come from, and the body goes on
// working: by code and by name (a scene file or the runner's set).
TEST_F(ReflectionTest, NonFiniteOrHugeValuesAreRefusedAndTheBodyStaysUsable)
{
    // Each row holds two separate refusals, one by name and one by code. They need not concern the
    // same field.
    struct Case {
        const char* field;
        const char* json;
        void (*byCode)(RigidBody&);
    };
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Static because a lambda can become a plain function pointer only if it captures nothing, and
    // statics can be used without a capture.
    static float sInf = inf;
    static float sNan = nan;
    // 1e39 is beyond the largest float, about 3.4e38. 1e20 does fit in one, so there the size
    // itself has to be refused.
    const Case cases[] = {
        {"velocity", "[1e39, 0, 0]", [](RigidBody& b) { b.setVelocity({sInf, 0.0f, 0.0f}); }},
        {"velocity", "[1e20, 0, 0]", [](RigidBody& b) { b.setVelocity({0.0f, sNan, 0.0f}); }},
        {"angularVelocity", "[0, 1e39, 0]", [](RigidBody& b) { b.addTorque({sNan, 0.0f, 0.0f}); }},
        {"mass", "1e39", [](RigidBody& b) { b.addForce({0.0f, sInf, 0.0f}, ForceMode::Impulse); }},
        {"drag", "1e39", [](RigidBody& b) { b.setPosition({sNan, 0.0f, 0.0f}); }},
        {"centerOfMass", "[1e39, 0, 0]", [](RigidBody& b) { b.setRotation(Quaternion(sNan, 0.0f, 0.0f, 0.0f)); }},
        {"sleepThreshold", "1e39", [](RigidBody& b) { b.addExplosionForce(sInf, Vector3(0.0f), 10.0f); }},
        {"maxAngularVelocity", "1e39", [](RigidBody& b) { b.setMass(sInf); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        Object* o = Object::create("ball");
        o->transform().setPosition({0.0f, 10.0f, 0.0f});
        o->addComponent<SphereCollider>()->radius = 0.5f;
        auto* body = o->addComponent<RigidBody>();
        step();
        // Drops anything logged so far, so the counts below concern this case alone.
        logged.clear();
        NoRefs refs;
        const FieldInfo* f = body->type()->field(c.field);
        ASSERT_NE(f, nullptr);
        // By name: the reader refuses what no float holds (and logs it with the file); the body
        // refuses the rest itself, with its own entry.
        bool taken = f->set(f->declaringType->fromInstance(body), json::parse(c.json), refs);
        // Either the reader says no, or the value reaches the body and exactly one entry tells of
        // it.
        EXPECT_TRUE(!taken || logged.size() == 1u) << "taken without a word";
        std::size_t before = logged.size();
        c.byCode(*body);
        // One entry per refused call: none would hide the mistake, and two would repeat it.
        EXPECT_EQ(logged.size(), before + 1u);
        step(5);
        EXPECT_TRUE(std::isfinite(body->velocity().y));
        EXPECT_TRUE(std::isfinite(o->transform().position().y));
        EXPECT_EQ(body->mass(), 1.0f);
        // Still a body: it takes a sane velocity and moves by it.
        body->setVelocity({2.0f, 0.0f, 0.0f});
        step(10);
        // Ten steps of 0.02 s at 2 m/s make 0.4 m from x = 0, so earlier refusals left no sideways
        // motion behind.
        EXPECT_NEAR(o->transform().position().x, 0.4f, 0.01f);
        EXPECT_EQ(read(body, "velocity")[0].get<float>(), body->velocity().x);
        destroyImmediate(o);
    }
}

TEST_F(ReflectionTest, JointAndColliderValuesThatAreNotFiniteAreRefused)
{
    Object* weight = Object::create("weight");
    weight->transform().setPosition({0.0f, 5.0f, 0.0f});
    auto* collider = weight->addComponent<SphereCollider>();
    collider->radius = 0.5f;
    weight->addComponent<RigidBody>();
    auto* joint = weight->addComponent<Joint>();
    joint->anchor = {0.0f, 1.0f, 0.0f};
    joint->xMotion = joint->yMotion = joint->zMotion = JointMotion::Locked;
    // Lets the joint and the collider run with good values first, as these are what the refusal
    // goes back to.
    step(5);
    logged.clear();
    // Public fields are written directly, with no setter to object, so the bad values are only
    // found in the steps that follow.
    joint->anchor.x = std::numeric_limits<float>::quiet_NaN();
    joint->slerpDrive.positionSpring = std::numeric_limits<float>::infinity();
    collider->radius = std::numeric_limits<float>::quiet_NaN();
    step(50);
    // Three entries after 50 steps: each value is put back when it is found and so is not reported
    // again.
    EXPECT_EQ(logged.size(), 3u);
    EXPECT_EQ(joint->anchor, Vector3(0.0f, 1.0f, 0.0f)); // put back as it was
    EXPECT_EQ(joint->slerpDrive.positionSpring, 0.0f);
    EXPECT_EQ(collider->radius, 0.5f);
    EXPECT_NEAR(weight->transform().position().y, 5.0f, 0.01f); // still held
    EXPECT_TRUE(std::isfinite(joint->currentForce().y));
}

} // namespace
