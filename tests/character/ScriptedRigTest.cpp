// The player's actor, states and hands frame by frame on a scripted rig: the shipped climber with
// every rig body kinematic, so bodies stay where a test puts them, with the real animator.
#include "ClimberFixture.h"

#include "character/actor/CharacterLayers.h"
#include "character/camera/ThirdCamera2.h"
#include "foundation/helpers/PhysicsEx.h"
#include "character/ragdoll/RagState.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Type.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"

using namespace climber_test;

namespace {

/// Stands in for the camera rig's smoothing: keeps the messages the fall state sends.
class CameraMessages : public engine::Script {
public:
    std::vector<std::string> got;
    // The value is cut to five characters, so 0.001 arrives as "0.001000" and is kept as "0.001".
    // The tests compare whole strings and depend on this form.
    void onToSmoothTime(float st) { got.push_back("onToSmoothTime " + std::to_string(st).substr(0, 5)); }
    void resetSmoothTime() { got.push_back("resetSmoothTime"); }
    static void reflect(engine::Type<CameraMessages>& type)
    {
        type.method("onToSmoothTime", &CameraMessages::onToSmoothTime)
            .method("resetSmoothTime", &CameraMessages::resetSmoothTime);
    }
};

} // namespace

REGISTER_TYPE(CameraMessages);

// Tests place bodies with put, set stiffness with pin, and then step or call the actor directly. A
// kinematic body is not moved by gravity or contacts, so the positions a test sets are the ones
// the code under test reads.
class ScriptedRig : public ClimberFixture {
protected:
    ScriptedRig()
    {
        for (engine::Muscle& m : rig->muscles) {
            m.body->setKinematic(true);
        }
        // The states' stiffness tables would overwrite the weights a test sets.
        for (RagState* t : root->getComponentsInChildren<RagState>(true)) {
            // Destroyed at once and not at the end of a frame, so no table is left when the
            // constructor steps.
            engine::destroyImmediate(t);
        }
        step();
    }
    void put(int i, Vector3 p) { body(i).transform().setPosition(p); }
    void pin(int i, float w) { rig->muscles[static_cast<std::size_t>(i)].pinWeight = w; }
};

TEST_F(ScriptedRig, GroundRaysFromTheLowerLegsThenFromTheTrunkWhenSlack)
{
    struct Case {
        const char* what;
        bool floorUnderFeet;
        bool ledgeUnder11;
        bool sunk;
        float spinePin;
        bool ground;
    };
    // Box tops lie at y = 0. The ledge spans x from 0.05 to 1.05, so it is under body 11 at 0.1
    // but not under body 9 at -0.1. The mud reaches from y = -0.2 to 0.2, so both lower legs at
    // 0.08 start inside it. The two lying cases differ in the spine's pin weight alone: 0.3 lets
    // the trunk count, 0.5 does not.
    const Case cases[] = {
        {"both feet on the floor", true, false, false, 1.0f, true},
        {"body 9 off the edge, 11 on the ledge", false, true, false, 1.0f, true},
        {"lying, trunk over the floor, slack", false, false, false, 0.3f, true},
        {"lying, trunk over the floor, spine at 0.5", false, false, false, 0.5f, false},
        {"feet sunk into the ground", false, false, true, 1.0f, false},
    };
    // The fixture's own ground would answer the rays in the cases that expect none.
    ground->setActive(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<engine::Object*> made;
        put(9, Vector3(-0.1f, 0.08f, 0.0f));
        put(11, Vector3(0.1f, 0.08f, 0.0f));
        put(1, Vector3(3.0f, 0.3f, 0.0f));
        put(2, Vector3(3.4f, 0.3f, 0.0f));
        if (c.floorUnderFeet) {
            made.push_back(box("floor", Vector3(0.0f, -0.5f, 0.0f), Vector3(1.0f, 1.0f, 1.0f)));
        }
        if (c.ledgeUnder11) {
            made.push_back(box("ledge", Vector3(0.55f, -0.5f, 0.0f), Vector3(1.0f, 1.0f, 1.0f)));
        }
        if (c.sunk) {
            made.push_back(box("mud", Vector3(0.0f, 0.0f, 0.0f), Vector3(1.0f, 0.4f, 1.0f)));
        }
        // Present in every case under bodies 1 and 2, so the feet cases also show that a firm
        // trunk over a floor is not enough: the sunk case has this floor and still expects false.
        made.push_back(box("far floor", Vector3(3.2f, -0.5f, 0.0f), Vector3(1.0f, 1.0f, 1.0f)));
        pin(1, c.spinePin);
        EXPECT_EQ(actor->groundTest(0.4f), c.ground);
        EXPECT_EQ(actor->groundCollider() != nullptr, c.ground);
        // Gone before the next case builds its own boxes, which would otherwise overlap these.
        for (engine::Object* o : made) {
            engine::destroyImmediate(o);
        }
    }
}

TEST_F(ScriptedRig, HardHitsSparkAtTheContactAndRigOnRigNever)
{
    auto* playHit = body(9).object().getComponent<VoActor::__VoPlayHit>();
    ASSERT_TRUE(playHit);
    engine::Object* rock = box("rock", Vector3(5.0f, 0.0f, 0.0f), Vector3(1.0f));
    engine::Collision c;
    c.collider = rock->getComponent<engine::Collider>();
    c.contacts.push_back(engine::ContactPoint{Vector3(1.0f, 2.0f, 3.0f), Vector3(0.0f, 0.0f, -1.0f), 0.0f, {}, {}});
    struct Case {
        float impulse;
        bool onRig;
        int sparks;
    };
    // The limit itself gives no spark and 0.01 above it gives one, so the comparison is strict.
    // The middle case is hard enough and fails on the layer alone.
    for (Case k : {Case{VoActor::kHitImpulse, false, 0}, Case{VoActor::kHitImpulse + 0.01f, true, 0},
                   Case{VoActor::kHitImpulse + 0.01f, false, 1}}) {
        rock->setLayer(engine::Layers::nameToLayer(k.onRig ? "Ragrig" : "Default"));
        c.impulse = Vector3(0.0f, k.impulse, 0.0f);
        // Particles of earlier cases may still be alive, so the difference is what counts.
        const int before = actor->hitPS->particleCount();
        // Hands the collision straight to the script, so the impulse is exactly the one written
        // here and no physics step is involved.
        engine::ScriptNotices::collisionEnter(*playHit, c);
        EXPECT_EQ(actor->hitPS->particleCount() - before, k.sparks) << k.impulse << " " << k.onRig;
    }
    // The last case is the one that sparks, so the sound source now sits at its contact point and
    // faces along the contact normal.
    EXPECT_EQ(actor->hitAS->transform().position(), Vector3(1.0f, 2.0f, 3.0f));
    EXPECT_NEAR(engine::math::dot(actor->hitAS->transform().forward(), Vector3(0.0f, 0.0f, -1.0f)), 1.0f, 1e-5f);
}

TEST_F(ScriptedRig, HandQueriesAboutWhatTheHandsHold)
{
    EXPECT_EQ(actor->grabPosition(), actor->transform().position()) << "no grip: the actor itself";
    EXPECT_EQ(actor->grabJointForce(0), 0.0f);
    engine::RigidBody* light = crate("light", Vector3(3.0f, 0.5f, 0.0f), 0.3f, 5.0f);
    hand(1).setGrabCollider(light->getComponent<engine::Collider>());
    EXPECT_EQ(actor->grabPosition(), hand(1).handRBTarget()->position());
    EXPECT_TRUE(actor->grabColliderByAnyHand());
    EXPECT_FALSE(actor->grabColliderByTowHand());
    EXPECT_FALSE(actor->grabBigColliders()) << "5 kg is not big";
    // The limit is strict: 5.0 kg is not big and 5.1 kg is. The mass then drops to 1 kg, so that
    // only being kinematic can make the body big.
    light->setMass(5.1f);
    EXPECT_TRUE(actor->grabBigColliders());
    light->setMass(1.0f);
    light->setKinematic(true);
    EXPECT_TRUE(actor->grabBigColliders()) << "a kinematic body is";
    hand(0).setGrabCollider(light->getComponent<engine::Collider>());
    // Both hands hold the same collider here, yet the answer is false while its body is kinematic
    // and turns true once it is dynamic.
    EXPECT_FALSE(actor->grabTheSameRB());
    light->setKinematic(false);
    EXPECT_TRUE(actor->grabTheSameRB());
    EXPECT_EQ(actor->grabJointForce(1), 0.0f) << "held without a joint";
}

TEST_F(ScriptedRig, TeleportMovesTheWholeFigureByOneRigidMove)
{
    std::vector<Vector3> before;
    for (const engine::Muscle& m : rig->muscles) {
        // Kept relative to the actor, so the check after the move compares offsets and not places.
        // No step runs in between: the bodies must have moved when teleport returns.
        before.push_back(m.body->position() - actor->transform().position());
    }
    actor->teleport(Vector3(4.0f, 2.0f, -3.0f));
    EXPECT_EQ(actor->transform().position(), Vector3(4.0f, 2.0f, -3.0f));
    for (std::size_t i = 0; i < rig->muscles.size(); ++i) {
        EXPECT_LT(engine::math::distance(rig->muscles[i].body->position() - actor->transform().position(), before[i]), 1e-4f);
    }
}

// Steps are 1/64 s, so the 0.1 s delay is 6.4 steps: after 6 steps nothing may have been sent,
// after 8 the message must be there.
TEST_F(ScriptedRig, FallTellsTheCameraOnceAndOnlyForThePlayer)
{
    engine::Object* camera = engine::Object::create("cameraRig");
    camera->addComponent<ThirdCamera2>();
    auto* spy = camera->addComponent<CameraMessages>();
    // Free: told at once; the end relaxes it.
    actor->fall->forcePlay();
    step(4);
    EXPECT_EQ(state(), "fall");
    EXPECT_EQ(spy->got, std::vector<std::string>{"onToSmoothTime 0.001"});
    actor->idle->forcePlay();
    step(2);
    ASSERT_FALSE(spy->got.empty());
    EXPECT_EQ(spy->got.back(), "resetSmoothTime");
    spy->got.clear();
    // Holding at entry: told 0.1 s after the last grip goes, once.
    engine::RigidBody* bar = crate("bar", Vector3(3.0f, 0.5f, 0.0f), 0.3f, 1.0f);
    hand(0).setGrabCollider(bar->getComponent<engine::Collider>());
    actor->fall->forcePlay();
    // 20 steps are about 0.31 s, well over the delay, so the time does not run while a hand still
    // holds.
    step(20);
    EXPECT_TRUE(spy->got.empty());
    hand(0).setGrabCollider(nullptr);
    step(6);
    EXPECT_TRUE(spy->got.empty()) << "0.1 s has not passed";
    step(2);
    EXPECT_EQ(spy->got, std::vector<std::string>{"onToSmoothTime 0.001"});
    // Another second of falling with free hands must not send the message again.
    step(64);
    EXPECT_EQ(std::count(spy->got.begin(), spy->got.end(), "onToSmoothTime 0.001"), 1);
    // Ending before the delayed message: the reset goes, the delayed message never.
    actor->idle->forcePlay();
    step(2);
    spy->got.clear();
    hand(0).setGrabCollider(bar->getComponent<engine::Collider>());
    actor->fall->forcePlay();
    step(4);
    actor->idle->forcePlay();
    step(2);
    // The grip goes only after the fall has ended. The half second that follows would be long
    // enough for a delayed message that was still pending.
    hand(0).setGrabCollider(nullptr);
    step(32);
    EXPECT_EQ(spy->got, std::vector<std::string>{"resetSmoothTime"});
    // Another actor's fall tells nobody.
    spy->got.clear();
    // The root's name is all that changes, so it is what tells the player's fall from another's.
    root->setName("someoneElse");
    actor->fall->forcePlay();
    step(4);
    actor->idle->forcePlay();
    step(4);
    EXPECT_TRUE(spy->got.empty());
}

TEST_F(ScriptedRig, LimpIdleFollowsTheChestAndAFirmOneSettles)
{
    step(4);
    ASSERT_EQ(state(), "idle");
    // At pin weight 0 the actor takes the place of body 2 within one step, height included. A
    // weight of 0.001 already counts as firm: the actor then sinks the 0.3 m in about 0.3 s, and
    // 64 steps leave time to spare.
    pin(0, 0.0f);
    put(2, Vector3(0.5f, 0.3f, 0.25f));
    step();
    EXPECT_EQ(actor->transform().position(), Vector3(0.5f, 0.3f, 0.25f));
    pin(0, 0.001f);
    step(64);
    EXPECT_NEAR(actor->transform().position().y, 0.0f, 1e-3f) << "settles at a metre a second";
}

TEST_F(ScriptedRig, AWeakBodyEntersTheJumpButDoesNotLeaveTheGround)
{
    struct Case {
        float pin;
        float up;
    };
    // Both cases reach the jump state; only the upward speed depends on the pin weight of muscle
    // 0. At 0.6 it is 3.75, at 0.4 it is 0.
    for (Case c : {Case{0.6f, 3.75f}, Case{0.4f, 0.0f}}) {
        SCOPED_TRACE(c.pin);
        // Each case starts again from idle, and the weight is changed only after these steps, so
        // the second jump begins like the first.
        actor->idle->forcePlay();
        step(8);
        pin(0, c.pin);
        jump->onDown(Vector2(0.0f));
        step(3);
        EXPECT_EQ(state(), "jump");
        EXPECT_NEAR(jump->_curVelocity.y, c.up, 1e-5f);
        // Ends the press, so that the next case's onDown is a new one.
        jump->onUp(Vector2(0.0f));
    }
}

TEST_F(ScriptedRig, ClimbingAddsMassToTheHeldBodyExactlyWhileItRuns)
{
    engine::RigidBody* ledge = crate("ledge", Vector3(0.0f, 1.0f, 0.6f), 0.3f, 2.0f);
    hand(0).setGrabCollider(ledge->getComponent<engine::Collider>());
    hand(0).createJoint(ledge, Vector3(0.0f, 1.0f, 0.5f));
    EXPECT_EQ(ledge->object().layer(), engine::Layers::nameToLayer("sceneObjectIAC"));
    // The first climb time above 0 adds 25 to the body's 2 kg. The second call finds the climb
    // running and must not add again, or the mass would be 52.
    hand(0).setClimbUpTime(0.25f);
    EXPECT_EQ(ledge->mass(), 27.0f);
    hand(0).setClimbUpTime(0.5f);
    EXPECT_EQ(ledge->mass(), 27.0f);
    // Layer 0 is neither of the two scene object layers, so the check after onEnd shows that the
    // release sets a fixed layer and does not restore a remembered one.
    ledge->object().setLayer(0);
    hand(0).onEnd(Vector2(0.0f));
    EXPECT_EQ(ledge->mass(), 2.0f) << "released while climbing: the mass goes back first";
    EXPECT_EQ(ledge->object().layer(), engine::Layers::nameToLayer("sceneObject")) << "whatever it was before";
    EXPECT_FALSE(hand(0).joint());
}

TEST_F(ScriptedRig, JointHoldsTheTouchedSpotAndLocksTurningOnlyWhereTagged)
{
    engine::Object* ledge = box("ledge", Vector3(0.0f, 1.0f, 0.6f), Vector3(1.0f, 0.2f, 0.2f));
    auto* k = ledge->addComponent<engine::RigidBody>();
    k->setKinematic(true);
    hand(0).createJoint(k, Vector3(0.25f, 1.1f, 0.5f));
    engine::Joint* j = hand(0).joint();
    ASSERT_TRUE(j);
    EXPECT_FALSE(j->autoConfigureConnectedAnchor);
    // The touched point in the ledge's own space: (0.25, 1.1, 0.5) less the centre (0, 1, 0.6) is
    // (0.25, 0.1, -0.1).
    EXPECT_LT(engine::math::distance(j->connectedAnchor, Vector3(0.25f, 0.1f, -0.1f)), 1e-5f);
    EXPECT_EQ(j->anchor, Vector3(-0.35f, 0.0f, 0.0f));
    EXPECT_EQ(j->angularXMotion, engine::JointMotion::Free);
    EXPECT_EQ(ledge->layer(), 0) << "a kinematic body keeps its layer";
    hand(0).onEnd(Vector2(0.0f));
    EXPECT_EQ(ledge->layer(), 0);
    // Set between the two joints: the one made before the tag turns freely, the one made after it
    // is locked.
    ledge->setTag("JointLocked");
    hand(0).createJoint(k, Vector3(0.0f));
    EXPECT_TRUE(hand(0).joint()->autoConfigureConnectedAnchor) << "a zero point keeps the automatic anchor";
    EXPECT_EQ(hand(0).joint()->angularYMotion, engine::JointMotion::Locked);
}

TEST_F(ScriptedRig, SphereCastSkipsTheClimbersOwnBodiesAndJumpsOfOverAMetre)
{
    box("ledge", Vector3(0.0f, 1.0f, 1.0f), Vector3(1.0f, 0.2f, 0.2f));
    engine::Transform* grabPoint = hand(0).handRBTarget();
    // From the shoulder, through its own upper arm and the hand on its forearm, to the ledge.
    body(5).transform().setPosition(Vector3(-0.2f + 0.35f, 1.0f, 0.9f));
    body(5).transform().setRotation(engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    step();
    // Set after the step, so that nothing the hand does in the step can replace it. The path to
    // the grab point is 0.85 m, under the one metre limit.
    hand(0).lastHandPosition = Vector3(-0.2f, 1.0f, 0.05f);
    Vector3 point;
    // A plain cast along the same path checks the setup first: if no rig body came before the
    // ledge, finding the ledge would not prove that the arm was skipped.
    const auto hits = Quel::PhysicsEx::sphereCastAll(hand(0).lastHandPosition, grabPoint->position(), VoHand::kGrabRadius,
                                                     Character::CharacterLayers::grabMask());
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().object()->layer(), engine::Layers::nameToLayer("Ragrig")) << "the path starts in the arm";
    engine::Collider* c = hand(0).sphereCast(point);
    ASSERT_TRUE(c) << "grab point at " << grabPoint->position().x << " " << grabPoint->position().y << " "
                   << grabPoint->position().z;
    EXPECT_EQ(c->object().name(), "ledge");
    EXPECT_NE(point, Vector3(0.0f));
    // The path still ends at the ledge, and at 1.01 m only its length rules it out.
    hand(0).lastHandPosition = grabPoint->position() + Vector3(0.0f, 0.0f, -1.01f);
    EXPECT_FALSE(hand(0).sphereCast(point)) << "the grab point jumped";
}
