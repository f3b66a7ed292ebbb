/*
 * Builds small scenes from the fixture's sphere, box and ground helpers, advances them in fixed
 * steps and compares poses and velocities with values worked out by hand. A typical test creates
 * objects, configures a RigidBody, calls step and then reads the transform or the body back.
 * Several checks read straight after a call with no step between, which pins down effects that
 * must show at once. Two parameterised suites run one body over a table of forces or explosions.
 * Tolerances leave room for substeps and contact settling; exact equality is kept for values that
 * must come back unchanged.
 */
#include "PhysicsFixture.h"

#include "engine/core/MathQuaternion.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Instantiate.h"

#include <cmath>

using namespace engine;

namespace {

using RigidBodyTest = PhysicsFixture;

TEST_F(RigidBodyTest, FallsAsGravityGivesWithinTheIntegratorsStep)
{
    Object* ball = sphere("ball", {0.0f, 100.0f, 0.0f}, 0.5f, 1.0f);
    step(50);
    double t = seconds();
    float h = Time::fixedDeltaTime() / static_cast<float>(physics().substeps());
    // Bullet integrates velocity first, so it leads the exact curve by g h t / 2.
    double exact = 100.0 - 0.5 * 9.81 * t * t;
    // Fifty steps of 0.02 s make t = 1, so the exact height is 95.095. Adding up the substeps
    // gives a drop of g t (t + h) / 2, which is more than the exact one by the g h t / 2 allowed
    // here; the extra millimetre is for rounding.
    EXPECT_NEAR(ball->transform().position().y, exact, 0.5 * 9.81 * h * t + 1e-3);
    // Velocity grows linearly with time, so the substep length brings no error and the tolerance
    // needs no h term.
    EXPECT_NEAR(ball->getComponent<RigidBody>()->velocity().y, -9.81 * t, 1e-3);
}

TEST_F(RigidBodyTest, ResultingStackStaysPutForTenSeconds)
{
    ground();
    std::vector<Object*> boxes;
    for (int i = 0; i < 5; ++i) {
        // Each centre is one box height above the last, so the boxes start just touching and any
        // movement comes from the solver, not from a drop.
        boxes.push_back(
            box("box" + std::to_string(i), {0.0f, 0.5f + static_cast<float>(i), 0.0f}, Vector3(1.0f), 2.0f));
    }
    step(500);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(
            near3(boxes[i]->transform().position(), {0.0f, 0.5f + static_cast<float>(i), 0.0f}, 0.02f))
            << boxes[i]->name();
    }
}

TEST_F(RigidBodyTest, DragDividesTheSpeedEverySubstep)
{
    Object* o = sphere("puck", {0.0f, 10.0f, 0.0f}, 0.5f, 1.0f);
    auto* body = o->getComponent<RigidBody>();
    body->setUseGravity(false);
    body->setDrag(2.0f);
    body->setVelocity({10.0f, 0.0f, 0.0f});
    step(50);
    int substeps = 50 * physics().substeps();
    float h = 0.02f / static_cast<float>(physics().substeps());
    // Each substep divides the speed by 1 + drag * h. With a single substep of 0.02 s that would
    // be 10 / 1.04^50, about 1.407, while the continuous curve 10 / e^2 gives 1.353, so the
    // tolerance tells the two formulas apart.
    EXPECT_NEAR(body->velocity().x, 10.0 / std::pow(1.0 + 2.0 * h, substeps), 1e-3);
}

struct ForceCase {
    const char* name;
    ForceMode mode;
    float mass;
    Vector3 amount;
    // Must also hold on later steps, since gravity is off and nothing else acts on the body.
    Vector3 velocityAfterOneStep;
};

class ForceModes : public RigidBodyTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModes, ChangeVelocityAsTheirModeSays)
{
    const ForceCase& c = GetParam();
    Object* o = sphere("ball", {0.0f, 10.0f, 0.0f}, 0.5f, c.mass);
    auto* body = o->getComponent<RigidBody>();
    body->setUseGravity(false);
    step();
    body->addForce(c.amount, c.mode);
    step();
    EXPECT_TRUE(near3(body->velocity(), c.velocityAfterOneStep, 1e-4f));
    step(3); // continuous forces act for that one step only
    EXPECT_TRUE(near3(body->velocity(), c.velocityAfterOneStep, 1e-4f));
}

// Force and Acceleration act over the 0.02 s step: 10 / 2 * 0.02 = 0.1 with the mass, 10 * 0.02 =
// 0.2 without it. Impulse and VelocityChange ignore the step length: 10 / 2 = 5 with the mass, and
// 3 taken as it is.
INSTANTIATE_TEST_SUITE_P(
    All, ForceModes,
    ::testing::Values(
        ForceCase{"force", ForceMode::Force, 2.0f, {10.0f, 0.0f, 0.0f}, {0.1f, 0.0f, 0.0f}},
        ForceCase{"acceleration", ForceMode::Acceleration, 2.0f, {10.0f, 0.0f, 0.0f}, {0.2f, 0.0f, 0.0f}},
        ForceCase{"impulse", ForceMode::Impulse, 2.0f, {10.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f}},
        ForceCase{"velocityChange", ForceMode::VelocityChange, 2.0f, {0.0f, 3.0f, 0.0f}, {0.0f, 3.0f, 0.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RigidBodyTest, ForceAddedOverSeveralFramesWaitsForTheNextStep)
{
    Object* o = sphere("ball", {0.0f, 10.0f, 0.0f}, 0.5f, 1.0f);
    auto* body = o->getComponent<RigidBody>();
    body->setUseGravity(false);
    body->addForce({50.0f, 0.0f, 0.0f});
    body->addForce({50.0f, 0.0f, 0.0f});
    step();
    // The two forces add up to 100 N and act for one whole step on 1 kg: 100 * 0.02 = 2 m/s. If
    // the second call replaced the first, this would be 1 m/s.
    EXPECT_NEAR(body->velocity().x, 100.0f * 0.02f, 1e-4f);
}

struct ExplosionCase {
    const char* name;
    Vector3 bodyAt;
    // Metres by which the explosion's centre is lowered when the direction of the push is worked
    // out.
    float upwards;
    Vector3 velocity; ///< after one impulse of 10 on a 1 kg body, explosion at the origin, radius 4
};

class Explosion : public RigidBodyTest, public ::testing::WithParamInterface<ExplosionCase> {};

TEST_P(Explosion, FallsOffLinearlyToTheRadius)
{
    const ExplosionCase& c = GetParam();
    Object* o = sphere("ball", c.bodyAt, 0.25f, 1.0f);
    auto* body = o->getComponent<RigidBody>();
    body->setUseGravity(false);
    body->addExplosionForce(10.0f, Vector3(0.0f), 4.0f, c.upwards, ForceMode::Impulse);
    // Read without a step, because an impulse has to change the velocity at once.
    EXPECT_TRUE(near3(body->velocity(), c.velocity, 1e-4f));
}

INSTANTIATE_TEST_SUITE_P(
    All, Explosion,
    ::testing::Values(ExplosionCase{"atOneMetre", {1.0f, 0.0f, 0.0f}, 0.0f, {7.5f, 0.0f, 0.0f}},
                      ExplosionCase{"atThreeMetres", {0.0f, 0.0f, -3.0f}, 0.0f, {0.0f, 0.0f, -2.5f}},
                      ExplosionCase{"atTheRadius", {4.0f, 0.0f, 0.0f}, 0.0f, {0.0f, 0.0f, 0.0f}},
                      ExplosionCase{"beyondTheRadius", {5.0f, 0.0f, 0.0f}, 0.0f, {0.0f, 0.0f, 0.0f}},
                      // The lowered centre tilts the push upward; the falloff keeps the true distance.
                      ExplosionCase{"liftedByTheModifier",
                                    {2.0f, 0.0f, 0.0f},
                                    2.0f,
                                    {5.0f * 0.70710678f, 5.0f * 0.70710678f, 0.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RigidBodyTest, KinematicPlatformCarriesWhatStandsOnIt)
{
    Object* platform = box("platform", {0.0f, 1.0f, 0.0f}, {4.0f, 0.2f, 4.0f}, 10.0f);
    auto* mover = platform->getComponent<RigidBody>();
    mover->setKinematic(true);
    // The platform's top is at 1.0 + 0.1 and the crate's bottom at 1.6 - 0.5, both 1.1, so the
    // crate starts in contact.
    Object* crate = box("crate", {0.0f, 1.6f, 0.0f}, Vector3(1.0f), 1.0f);
    crate->getComponent<BoxCollider>()->material.friction = 1.0f;
    // Half a second to settle, so that start holds the resting pose and the later differences come
    // from the ride alone.
    step(25);
    Vector3 start = crate->transform().position();
    for (int i = 1; i <= 50; ++i) {
        mover->movePosition({0.02f * static_cast<float>(i), 1.0f, 0.0f}); // 1 m/s
        step();
    }
    // Fifty moves of 0.02 m bring the platform to exactly 1 m. The crate is expected 0.05 m short
    // of that, since it averages half the platform's speed over the first 0.1 s.
    EXPECT_NEAR(platform->transform().position().x, 1.0f, 1e-5f);
    // Friction takes about 0.1 s to bring the crate up to the platform's speed.
    EXPECT_NEAR(crate->transform().position().x - start.x, 0.95f, 0.03f);
    EXPECT_NEAR(crate->getComponent<RigidBody>()->velocity().x, 1.0f, 0.02f);
    EXPECT_NEAR(crate->transform().position().y, start.y, 0.02f);
}

TEST_F(RigidBodyTest, StaticColliderMovedByItsTransformCarriesToo)
{
    // Without a mass the box gets a collider and no RigidBody, so nothing but the transform tells
    // physics that it moves.
    Object* island = box("island", {0.0f, 1.0f, 0.0f}, {4.0f, 0.2f, 4.0f});
    Object* crate = box("crate", {0.0f, 1.6f, 0.0f}, Vector3(1.0f), 1.0f);
    crate->getComponent<BoxCollider>()->material.friction = 1.0f;
    step(25);
    Vector3 start = crate->transform().position();
    for (int i = 1; i <= 50; ++i) {
        island->transform().setPosition({0.0f, 1.0f, 0.02f * static_cast<float>(i)});
        step();
    }
    EXPECT_NEAR(crate->transform().position().z - start.z, 0.95f, 0.03f);
    // The contact has to see the island moving at 0.02 m per 0.02 s step. If each new position
    // were a plain teleport, the surface would slide away under the crate and leave it near rest.
    EXPECT_NEAR(crate->getComponent<RigidBody>()->velocity().z, 1.0f, 0.02f);
}

TEST_F(RigidBodyTest, AddingABodyMakesTheObjectsStaticColliderItsOwn)
{
    ground();
    Object* o = box("crate", {0.0f, 3.0f, 0.0f}, Vector3(1.0f));
    step();
    auto* collider = o->getComponent<BoxCollider>();
    EXPECT_EQ(collider->attachedRigidbody(), nullptr);
    auto* body = o->addComponent<RigidBody>();
    // The collider changes owner as soon as the body is added, with no step between. It had
    // already been through a step as a static collider, so it has to leave that role.
    EXPECT_EQ(collider->attachedRigidbody(), body);
    step(100);
    EXPECT_NEAR(o->transform().position().y, 0.5f, 0.02f);
    // The ground is in the world too and is not counted; a crate registered twice would make this
    // 2.
    EXPECT_EQ(physics().bodyCount(), 1u);
}

TEST_F(RigidBodyTest, ChildCollidersMakeOneCompoundBody)
{
    ground();
    Object* root = Object::create("dumbbell");
    root->transform().setPosition({0.0f, 2.0f, 0.0f});
    // Positions given to box are in world space even with a parent, and a mass of 0 leaves the
    // child without a body of its own. The halves therefore lie at -1 and 1 either side of the
    // root, which puts the shared centre of mass at the root's origin.
    box("left", {-1.0f, 2.0f, 0.0f}, Vector3(0.5f), 0.0f, root);
    box("right", {1.0f, 2.0f, 0.0f}, Vector3(0.5f), 0.0f, root);
    auto* body = root->addComponent<RigidBody>();
    step(100);
    EXPECT_EQ(root->find("left")->getComponent<BoxCollider>()->attachedRigidbody(), body);
    EXPECT_NEAR(root->find("left")->transform().position().y, 0.25f, 0.02f);
    EXPECT_NEAR(root->find("right")->transform().position().y, 0.25f, 0.02f);
    EXPECT_TRUE(near3(body->centerOfMass(), Vector3(0.0f), 1e-5f));
}

TEST_F(RigidBodyTest, ACopyKeepsTheCentreOfMassItsOriginalHad)
{
    // Originals built inactive, as a template is, so their bodies have never met a world: one whose
    // centre comes from its off-centre collider, one whose centre was chosen.
    auto original = [](const char* name) {
        Object* o = Object::create(name);
        o->setActive(false);
        auto* c = o->addComponent<BoxCollider>();
        c->size = Vector3(0.5f);
        c->center = Vector3(0.0f, 1.0f, 0.0f);
        o->addComponent<RigidBody>()->setUseGravity(false);
        return o;
    };
    Object* derived = original("derived");
    Object* chosen = original("chosen");
    chosen->getComponent<RigidBody>()->setCenterOfMass(Vector3(0.5f, 0.0f, 0.0f));
    // The copies are made and switched on before the first step. Each must carry over whether its
    // centre was chosen or still follows the collider: the first ends at the collider's (0, 1, 0),
    // the second keeps (0.5, 0, 0) although its collider is the same.
    Object* copies[] = {instantiate(*derived), instantiate(*chosen)};
    for (Object* copy : copies) {
        copy->setActive(true);
    }
    step();
    EXPECT_TRUE(near3(copies[0]->getComponent<RigidBody>()->centerOfMass(), Vector3(0.0f, 1.0f, 0.0f), 1e-5f));
    EXPECT_TRUE(near3(copies[1]->getComponent<RigidBody>()->centerOfMass(), Vector3(0.5f, 0.0f, 0.0f), 1e-5f));
}

TEST_F(RigidBodyTest, ColliderMovedUnderABodyBecomesPartOfIt)
{
    ground();
    Object* crate = box("crate", {0.0f, 2.0f, 0.0f}, Vector3(1.0f), 1.0f);
    Object* handle = box("handle", {0.0f, 2.75f, 0.0f}, Vector3(0.5f));
    // One step with the handle as a separate static collider, resting on the crate's top at 2.5,
    // so that the new parent has to change a collider already in use.
    step();
    handle->setParent(crate);
    // Reparenting keeps the world pose, so the handle stays 0.75 above the crate's centre: the
    // crate comes to rest at 0.5 and the handle at 1.25.
    step(100);
    EXPECT_EQ(handle->getComponent<BoxCollider>()->attachedRigidbody(), crate->getComponent<RigidBody>());
    EXPECT_NEAR(handle->transform().position().y, 1.25f, 0.02f); // fell with the crate
    handle->setParent(nullptr);
    float z = handle->transform().position().z;
    crate->getComponent<RigidBody>()->addForce({0.0f, 0.0f, 5.0f}, ForceMode::VelocityChange);
    step(20);
    EXPECT_NEAR(handle->transform().position().z, z, 1e-5f); // static again, left behind
}

TEST_F(RigidBodyTest, SettingVelocityWakesASleepingBody)
{
    ground();
    Object* o = box("crate", {0.0f, 0.5f, 0.0f}, Vector3(1.0f), 1.0f);
    auto* body = o->getComponent<RigidBody>();
    step(200);
    // Asserted, because waking proves nothing if the body never slept. 200 steps are 4 s.
    ASSERT_TRUE(body->isSleeping());
    body->setVelocity({0.0f, 5.0f, 0.0f});
    EXPECT_FALSE(body->isSleeping());
    step();
    // One step at 5 m/s lifts the crate by nearly 0.1 m, so 0.55 is passed only if the velocity
    // acted in this very step.
    EXPECT_GT(o->transform().position().y, 0.55f);
}

TEST_F(RigidBodyTest, ZeroSleepThresholdKeepsABodyAwake)
{
    ground();
    // The control: it shows that 200 steps are enough for a body with the default threshold, so
    // the other one is awake because of its zero.
    auto* dozy = box("dozy", {0.0f, 0.5f, 0.0f}, Vector3(1.0f), 1.0f)->getComponent<RigidBody>();
    auto* driven = box("driven", {3.0f, 0.5f, 0.0f}, Vector3(1.0f), 1.0f)->getComponent<RigidBody>();
    driven->setSleepThreshold(0.0f);
    step(200);
    EXPECT_TRUE(dozy->isSleeping());
    EXPECT_FALSE(driven->isSleeping());
    driven->setSleepThreshold(0.32f);
    step(200);
    EXPECT_TRUE(driven->isSleeping());
}

TEST_F(RigidBodyTest, FrozenAxesStayPut)
{
    Object* o = sphere("bead", {0.0f, 5.0f, 0.0f}, 0.5f, 1.0f);
    auto* body = o->getComponent<RigidBody>();
    body->setConstraints(kFreezePositionY | kFreezeRotation);
    body->addForce({0.0f, 0.0f, 3.0f}, ForceMode::VelocityChange);
    body->addTorque({5.0f, 0.0f, 0.0f}, ForceMode::VelocityChange);
    step(10);
    EXPECT_NEAR(o->transform().position().y, 5.0f, 1e-5f);
    // 3 m/s over 10 steps is 0.6 m; the limit of 0.5 leaves room for losses and still shows that
    // the z axis is free.
    EXPECT_GT(o->transform().position().z, 0.5f);
    EXPECT_TRUE(near3(body->angularVelocity(), Vector3(0.0f), 1e-6f));
}

TEST_F(RigidBodyTest, PositionSetOnAChildReadsBackExactly)
{
    Object* parent = Object::create("rig");
    parent->transform().setPosition({0.3f, 1.7f, -2.1f});
    parent->transform().setRotation(math::euler(10.0f, 33.0f, 5.0f));
    Object* o = box("limb", {1.1f, 2.3f, 0.7f}, Vector3(0.3f), 1.0f, parent);
    auto* body = o->getComponent<RigidBody>();
    step();
    Vector3 p = body->position();
    // Moving away first makes the second call a real change, not a repeat of the current position.
    body->setPosition(p - Vector3(0.123f, 0.0f, 0.456f));
    body->setPosition(p);
    // Compared exactly. Going to the parent's rotated local space and back may round the last
    // bits, so the position read must not depend on that round trip.
    EXPECT_EQ(body->position(), p);
}

TEST_F(RigidBodyTest, SweepFindsTheWallAndLeavesPositionAndLayerExact)
{
    box("wall", {3.0f, 1.0f, 0.0f}, {0.2f, 2.0f, 2.0f});
    Object* parent = Object::create("mainActor");
    parent->transform().setPosition({0.1f, 0.2f, 0.3f});
    Object* actor = box("actor", {0.0f, 1.0f, 0.0f}, Vector3(1.0f), 60.0f, parent);
    actor->setLayer(Layers::nameToLayer("actorIAC"));
    auto* body = actor->getComponent<RigidBody>();
    body->setUseGravity(false);
    step();
    Vector3 before = body->position();
    int layerBefore = actor->layer();

    // The way the actor tests a move: as another layer, from two moves back, then all put back.
    Vector3 move{0.5f, 0.0f, 0.0f};
    actor->setLayer(Layers::nameToLayer("actor"));
    body->setPosition(before - move * 2.0f);
    RaycastHit hit;
    bool found = body->sweepTest(move, hit, math::length(move) * 3.0f);
    body->setPosition(before);
    actor->setLayer(layerBefore);

    EXPECT_FALSE(found); // 2.4 m to the wall face, the sweep covers 1.5 m
    // No step has run since the body was put back, so the sweep must start from the restored pose.
    // The distance is in metres, not in lengths of move: with move 0.5 long, those would give 4.8
    // here.
    found = body->sweepTest(move, hit, 10.0f);
    ASSERT_TRUE(found);
    EXPECT_EQ(hit.object()->name(), "wall");
    EXPECT_NEAR(hit.distance, 2.4f, 0.02f); // from the face at x 0.5 to the wall at 2.9
    EXPECT_TRUE(near3(hit.normal, {-1.0f, 0.0f, 0.0f}, 1e-3f));
    EXPECT_EQ(body->position(), before);
    EXPECT_EQ(actor->layer(), layerBefore);
}

TEST_F(RigidBodyTest, SweepAllIsSortedAndSkipsTheBodyItself)
{
    box("near", {2.0f, 0.0f, 0.0f}, Vector3(0.5f));
    box("far", {5.0f, 0.0f, 0.0f}, Vector3(0.5f));
    // Spans z 0.4 to 1.4 and so overlaps the swept body by 0.1 from the start. Such a hit is
    // reported at distance 0 with a zero point, and sorts first.
    box("touching", {0.0f, 0.0f, 0.9f}, Vector3(1.0f));
    Object* o = box("self", {0.0f, 0.0f, 0.0f}, Vector3(1.0f), 1.0f);
    box("child", {0.0f, 0.0f, -0.4f}, Vector3(0.2f), 0.0f, o);
    auto hits = o->getComponent<RigidBody>()->sweepTestAll({1.0f, 0.0f, 0.0f}, 10.0f);
    // The child box lies inside the sweep but belongs to the same body, so it is left out along
    // with the body's own collider.
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].object()->name(), "touching");
    EXPECT_EQ(hits[0].distance, 0.0f);
    EXPECT_EQ(hits[0].point, Vector3(0.0f));
    EXPECT_EQ(hits[1].object()->name(), "near");
    // From the body's face at 0.5 to the near box's face at 1.75.
    EXPECT_NEAR(hits[1].distance, 1.25f, 0.02f);
    EXPECT_EQ(hits[2].object()->name(), "far");
}

} // namespace

namespace {

TEST_F(RigidBodyTest, InertiaComesFromTheShapeAndStaysWhereItWasSet)
{
    Object* o = box("block", {0.0f, 5.0f, 0.0f}, {1.0f, 2.0f, 3.0f}, 12.0f);
    auto* body = o->getComponent<RigidBody>();
    // A solid box: m (b^2 + c^2) / 12 about each axis.
    EXPECT_TRUE(near3(body->inertiaTensor(), {13.0f, 10.0f, 5.0f}, 1e-3f));
    // An inertia derived from the shape scales with the mass, so doubling the mass doubles every
    // axis.
    body->setMass(24.0f);
    EXPECT_TRUE(near3(body->inertiaTensor(), {26.0f, 20.0f, 10.0f}, 1e-3f));
    body->setInertiaTensor({30.0f, 30.0f, 30.0f});
    // Once set by hand, the inertia no longer follows the mass.
    body->setMass(6.0f);
    EXPECT_TRUE(near3(body->inertiaTensor(), {30.0f, 30.0f, 30.0f}, 1e-5f));
    // It turns as heavily as set: a torque impulse of 30 gives 1 radian a second.
    body->setUseGravity(false);
    body->addTorque({30.0f, 0.0f, 0.0f}, ForceMode::Impulse);
    EXPECT_NEAR(body->angularVelocity().x, 1.0f, 1e-4f);
    body->resetInertiaTensor();
    // Back to the shape's inertia at the current mass of 6 kg, which is half of the first values
    // for 12 kg.
    EXPECT_TRUE(near3(body->inertiaTensor(), {6.5f, 5.0f, 2.5f}, 1e-3f));
}

TEST_F(RigidBodyTest, SubstepHooksReadTheSimulationsPoseOfThatMoment)
{
    Object* o = sphere("ball", {0.0f, 10.0f, 0.0f}, 0.5f, 1.0f);
    auto* body = o->getComponent<RigidBody>();
    body->setUseGravity(false);
    body->setVelocity({1.0f, 0.0f, 0.0f});
    std::vector<float> seen;
    physics().addSubstepHook([&](float) { seen.push_back(body->position().x); });
    step();
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(physics().substeps()));
    float h = Time::fixedDeltaTime() / static_cast<float>(physics().substeps());
    for (std::size_t i = 0; i < seen.size(); ++i) {
        // The hook runs before its substep moves the body: the first reading is 0 and the last is
        // one h short of the full step. The pose must be the simulation's own, as it advances
        // within the step.
        EXPECT_NEAR(seen[i], h * static_cast<float>(i), 1e-5f) << "substep " << i;
    }
    EXPECT_NEAR(o->transform().position().x, Time::fixedDeltaTime(), 1e-5f);
}

} // namespace
