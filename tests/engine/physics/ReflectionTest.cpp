#include "PhysicsFixture.h"

#include "engine/core/TypeInfo.h"
#include "engine/physics/Joint.h"
#include "engine/physics/MeshCollider.h"

#include <nlohmann/json.hpp>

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
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        const FieldInfo* f = info->field(it.key());
        EXPECT_NE(f, nullptr) << type << "." << it.key();
        EXPECT_TRUE(f && f->set(f->declaringType->fromInstance(c), it.value(), refs))
            << type << "." << it.key();
    }
    return c;
}

json read(Component* c, const char* field)
{
    const FieldInfo* f = c->type()->field(field);
    return f->get(f->declaringType->fromInstance(c));
}

using ReflectionTest = PhysicsFixture;

TEST_F(ReflectionTest, SceneFilesSetEveryPartByName)
{
    Object* floor = Object::create("floor");
    addFromFile(floor, "engine.MeshCollider", json::parse(R"({"triangles": [0, 1, 2, 0, 2, 3],
                                "vertices": [[-10, 0, -10], [-10, 0, 10], [10, 0, 10], [10, 0, -10]]})"));
    Object* crate = Object::create("crate");
    crate->transform().setPosition({0.0f, 3.0f, 0.0f});
    addFromFile(
        crate, "engine.BoxCollider",
        json::parse(
            R"({"size": [1, 2, 1], "material": {"bounciness": 0.25, "frictionCombine": "Maximum"}})"));
    Component* body = addFromFile(
        crate, "RigidBody", json::parse(R"({"mass": 4, "constraints": "FreezeRotation", "drag": 0.5})"));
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
    EXPECT_NEAR(read(joint, "currentForce")[1].get<float>(), 9.81f, 0.5f);
    EXPECT_EQ(static_cast<Joint*>(joint)->angularXDrive.positionSpring, 10.0f);
}

} // namespace
