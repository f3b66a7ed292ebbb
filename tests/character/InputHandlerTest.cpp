// The player's stick and button handlers: the two-hand stick, the move stick's glide, the jump's
// launch window and the camera controller's taps and turns.
#include "ClimberFixture.h"

#include "character/camera/VoCameraController.h"
#include "character/hands/VoTwoHandInput.h"
#include "character/ragdoll/RagState.h"
#include "engine/render/Camera.h"

using namespace climber_test;

class Handlers : public ClimberFixture {
protected:
    Handlers()
    {
        // The pitch starts at 30 degrees, the angle the view returns to once the two-hand stick is
        // released.
        cameraRoot = engine::Object::create("cameraRoot");
        cameraRoot->transform().setLocalEulerAngles(Vector3(30.0f, 0.0f, 0.0f));
        controller = cameraRoot->addComponent<VoCameraController>();
        twoHand = root->find("actor/twoHand")->getComponent<VoTwoHandInput>();
    }
    // Signed pitch in degrees: an Euler angle read as 350 comes out as -10, so the tests can
    // compare angles across zero.
    float pitch() const { return engine::math::deltaAngle(0.0f, cameraRoot->transform().localEulerAngles().x); }

    engine::Object* cameraRoot = nullptr;
    VoCameraController* controller = nullptr;
    VoTwoHandInput* twoHand = nullptr;
};

TEST_F(Handlers, TwoHandStickDrivesTheFlaggedHandsAndTiltsTheView)
{
    ASSERT_TRUE(twoHand);
    step();
    twoHand->onBegin();
    EXPECT_TRUE(twoHand->playing);
    EXPECT_TRUE(hand(0).byTowHandInput && hand(1).byTowHandInput);
    // The last pass skips the step, so the checks see the state right after the 16th stick call.
    for (int i = 0; i < 16; ++i) {
        twoHand->onDirection(Vector2(0.0f, 1.0f));
        if (i < 15) {
            step();
        }
    }
    // Toward 15 degrees at 30 a second: 16 frames of 1/64 s take 7.5 degrees off 30.
    EXPECT_NEAR(pitch(), 22.5f, 1e-3f);
    // The weight grows by 2.5 a second while the stick is held: 16 frames of 1/64 s give 0.625.
    EXPECT_NEAR(hand(1).weight, 16.0f / 64.0f * 2.5f, 1e-5f);
    // The left stick touched on its own stops following the two-hand stick.
    hand(0).onBegin();
    const float leftWeight = hand(0).weight;
    // The stick is reversed, yet the right hand's weight still grows: the weight depends on
    // holding the stick, not on where it points.
    twoHand->onDirection(Vector2(0.0f, -1.0f));
    EXPECT_EQ(hand(0).weight, leftWeight);
    EXPECT_GT(hand(1).weight, 16.0f / 64.0f * 2.5f);
    // A value that is neither zero nor the current weight, so that the check after onEnd can tell
    // a hand left alone from one that was reset.
    hand(0).weight = 0.5f;
    twoHand->onEnd(Vector2(0.0f));
    EXPECT_FALSE(twoHand->playing);
    EXPECT_EQ(hand(1).weight, 0.0f) << "the flagged right hand lets go";
    EXPECT_EQ(hand(0).weight, 0.5f) << "the left one is its own stick's";
    for (int i = 0; i < 64 * 3; ++i) {
        step();
    }
    EXPECT_NEAR(pitch(), 30.0f, 1e-3f) << "back to 30 degrees";
}

TEST_F(Handlers, ReleasedMoveStickGlidesToAStopInAFifthOfASecond)
{
    actor->animator()->setEnabled(false);
    move->onBegin();
    // No step runs between the push and the release, so the glide starts from a direction of
    // length exactly 1.
    move->onDirection(Vector2(0.0f, 1.0f));
    move->onEnd(Vector2(0.0f));
    std::vector<float> lengths;
    for (int i = 0; i < 16; ++i) {
        step();
        lengths.push_back(engine::math::length(actor->move->direction));
    }
    // 5 a second: 0.078125 a frame of 1/64 s, from 1 down to 0 in the 13th frame.
    EXPECT_NEAR(lengths[0], 1.0f - 0.078125f, 1e-5f);
    // After 12 frames 1 - 12 x 0.078125 = 0.0625 is left. The 13th would overshoot to about
    // -0.016, so the glide must stop at exactly 0 instead of reversing.
    EXPECT_EQ(lengths[12], 0.0f);
    EXPECT_GT(lengths[11], 0.0f);
    EXPECT_EQ(actor->move->directionM, 0.0f);
    move->onBegin();
    move->onDirection(Vector2(0.0f, 1.0f));
    move->onEnd(Vector2(0.0f));
    // Two frames take the length to about 0.84, so the stick is touched again in the middle of a
    // glide.
    step(2);
    move->onBegin();
    const Vector3 held = actor->move->direction;
    step(4);
    EXPECT_EQ(actor->move->direction, held) << "touching the stick again stops the glide";
}

struct LatePressCase {
    int pressAt; ///< frames after the jump state began; -1: never
    // The largest upward velocity expected over the 20 frames watched; 0 if the press never comes
    // or comes too late.
    float up;
};

class LatePress : public Handlers, public testing::WithParamInterface<LatePressCase> {};

// The window is 0.2 s: 13 steps of 1/64 s from the entry frame; a press counts once less than 0.1 s
// of it is left (from the 7th step on), and a press held from earlier counts then.
TEST_P(LatePress, InTheLaunchWindowJumpsHigher)
{
    const LatePressCase c = GetParam();
    for (RagState* t : root->getComponentsInChildren<RagState>(true)) {
        engine::destroyImmediate(t);
    }
    ground->setActive(false);
    step(2);
    // The idle state finds nothing below and walks off its edge into the jump.
    for (int f = 0; f < 16 && state() != "jump"; ++f) {
        step();
    }
    ASSERT_EQ(state(), "jump");
    EXPECT_EQ(jump->_curVelocity.y, 0.0f) << "no push for walking off";
    float up = 0.0f;
    // The entry frame was the window's first step, so the step in pass f is its step f + 2. A
    // press at 11 lands on the 13th and last step and still counts; one at 12 lands on the 14th
    // and does not. A press at 2 comes early but is never released, so it counts once the later
    // part of the window begins.
    for (int f = 0; f < 20; ++f) {
        if (f == c.pressAt) {
            jump->onDown(Vector2(0.0f));
        }
        step();
        // The maximum is kept because gravity lowers the velocity again after the push.
        up = std::max(up, jump->_curVelocity.y);
    }
    EXPECT_NEAR(up, c.up, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Frames, LatePress,
                         testing::Values(LatePressCase{-1, 0.0f}, LatePressCase{2, 3.75f * 1.25f},
                                         LatePressCase{9, 3.75f * 1.25f}, LatePressCase{11, 3.75f * 1.25f},
                                         LatePressCase{12, 0.0f}));

TEST_F(Handlers, TapOnAWallTurnsTheViewAndTheClimberToFaceIt)
{
    engine::Object* eye = engine::Object::create("eye", cameraRoot);
    eye->setTag("MainCamera");
    auto* cam = eye->addComponent<engine::Camera>();
    cameraRoot->transform().setPosition(Vector3(0.0f, 1.5f, 0.0f));
    cameraRoot->transform().setLocalEulerAngles(Vector3(0.0f, 0.0f, 0.0f));
    engine::Object* wall = box("wall", Vector3(0.0f, 1.5f, 5.0f), Vector3(10.0f, 10.0f, 0.2f));
    wall->transform().setRotation(engine::math::euler(0.0f, 30.0f, 0.0f));
    step();
    // The wall's forward points away from the camera, so its negation is the normal of the face
    // that the tap hits. Facing the wall means looking along -normal, a yaw of 30 degrees here.
    const Vector3 normal = -wall->transform().forward();
    // A tap is given in screen coordinates, so the wall's centre is projected through the camera
    // first; its depth is dropped in the call below.
    const Vector3 centre = cam->worldToScreenPoint(Vector3(0.0f, 1.5f, 5.0f));
    controller->direction(Vector3(centre.x, centre.y, 0.0f));
    step(70);
    // A dot product within 0.001 of 1 allows an error of about 2.6 degrees.
    EXPECT_NEAR(engine::math::dot(cameraRoot->transform().forward(), -normal), 1.0f, 1e-3f);
    EXPECT_NEAR(engine::math::dot(engine::math::forward(actor->move->faceDirection), -normal), 1.0f, 1e-3f);
    // A floor under the finger turns nothing.
    wall->transform().setRotation(engine::math::euler(-90.0f, 0.0f, 0.0f));
    const engine::Quaternion before = cameraRoot->transform().rotation();
    controller->direction(Vector3(centre.x, centre.y, 0.0f));
    step(70);
    EXPECT_EQ(cameraRoot->transform().rotation(), before);
}

TEST_F(Handlers, TurnStickPitchesEightTimesFasterDownward)
{
    cameraRoot->transform().setLocalEulerAngles(Vector3(0.0f, 0.0f, 0.0f));
    for (int i = 0; i < 6; ++i) {
        step();
        controller->updateAngle(Vector2(0.0f, -1.0f));
    }
    // 400 degrees a second: 6.25 a frame.
    EXPECT_NEAR(pitch(), 37.5f, 1e-3f);
    // Twelve more frames would add 75 degrees and reach 112.5, so the limit of 80 is what stops
    // the pitch.
    for (int i = 0; i < 12; ++i) {
        step();
        controller->updateAngle(Vector2(0.0f, -1.0f));
    }
    EXPECT_NEAR(pitch(), 80.0f, 1e-3f) << "clamped";
    const float yaw = cameraRoot->transform().localEulerAngles().y;
    step();
    controller->updateAngle(Vector2(1.0f, 0.0f));
    const float stepYaw = engine::math::deltaAngle(yaw, cameraRoot->transform().localEulerAngles().y);
    // Yaw turns at 100 degrees a second, which is 1.5625 in one frame.
    EXPECT_NEAR(stepYaw, 100.0f / 64.0f, 1e-3f);
    float last = cameraRoot->transform().localEulerAngles().y;
    // The routine's first turn happens inside this call, before any step, so it is measured
    // straight afterwards: half of 1.5625, about 0.78 degrees.
    controller->startRoutine(controller->endAngleE());
    const float first = engine::math::deltaAngle(last, cameraRoot->transform().localEulerAngles().y);
    last = cameraRoot->transform().localEulerAngles().y;
    for (int i = 0; i < 70; ++i) {
        step();
        const float now = cameraRoot->transform().localEulerAngles().y;
        const float d = engine::math::deltaAngle(last, now);
        // No later frame may turn further than that first one, so the inertia never speeds up.
        EXPECT_LE(d, stepYaw * 0.5f + 1e-4f);
        last = now;
    }
    EXPECT_NEAR(first, stepYaw * 0.5f, 1e-3f) << "the inertia starts at half the last step";
    EXPECT_NEAR(engine::math::deltaAngle(last, cameraRoot->transform().localEulerAngles().y), 0.0f, 1e-4f);
}

TEST_F(Handlers, SpineReflexPullsBothPivotsToTheTargetThenSnapsBack)
{
    engine::Object* target = engine::Object::create("reflexTarget");
    target->transform().setPosition(Vector3(0.0f, 1.0f, 3.0f));
    engine::Object* chest = &body(2).object();
    // The chest is switched off while the reflex is added, so the component has its actor and
    // target before it starts.
    chest->setActive(false);
    auto* reflex = chest->addComponent<VoSpine2Hand>();
    reflex->actor = actor;
    reflex->target = target;
    chest->setActive(true);
    step();
    // Two measures of the same hand: the local position, to check the return to rest, and the
    // world position, to check the distance pulled.
    const Vector3 restL = hand(0).transform().localPosition();
    const Vector3 startL = hand(0).transform().position();
    engine::Collision c;
    engine::Object* wall = box("wall", Vector3(0.0f, 1.0f, 0.5f), Vector3(2.0f, 2.0f, 0.1f));
    c.collider = wall->getComponent<engine::Collider>();
    // The contact is delivered by hand rather than by the physics, so the frame on which the
    // reflex starts is known exactly.
    engine::ScriptNotices::collisionEnter(*reflex, c);
    // The contact itself makes the first move, so eight steps bring the total to nine: 9 x 5 / 64,
    // about 0.70 m.
    step(8);
    // 5 metres a second for 8 frames of 1/64 s (the first at the contact's frame): 0.625 m.
    EXPECT_NEAR(engine::math::distance(hand(0).transform().position(), startL), 9.0f * 5.0f / 64.0f, 0.02f);
    // 18 steps after the contact are about 0.28 s, just past the quarter second for which the pull
    // lasts.
    step(10);
    EXPECT_EQ(hand(0).transform().localPosition(), restL) << "back after a quarter of a second";
    // Touching what a hand holds is no reflex.
    wall->setLayer(engine::Layers::nameToLayer("sceneObjectIAC"));
    // The same wall and contact as before; only the layer differs, now the one a crate has while a
    // hand holds it. Without that exemption, a grab would set off the reflex.
    engine::ScriptNotices::collisionEnter(*reflex, c);
    step(4);
    EXPECT_EQ(hand(0).transform().localPosition(), restL);
}
