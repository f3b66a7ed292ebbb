// The shipped camera rig (assets/resources/camera/rig.json) and its controller.
#include "ClimberFixture.h"

#include "character/camera/CameraControllers.h"
#include "character/camera/ThirdCamera2.h"
#include "character/camera/VoCameraController.h"
#include "engine/physics/Physics.h"

using namespace climber_test;

class CameraRig : public PhysicsFixture {
protected:
    CameraRig()
    {
        target = engine::Object::create("Head");
        rigRoot = engine::instantiate(*engine::Resources::loadTemplate("camera/rig"));
        rig = rigRoot->getComponent<ThirdCamera2>();
        smooth = rigRoot->getComponent<CameraSmoothMove>();
        // Set before the first step, so the rig already has its target when it first updates.
        rig->target = target;
        step();
    }
    // Some tests set the time scale to 0. Restoring it here also covers a test that stops at a
    // failed assertion.
    ~CameraRig() override { engine::Time::setTimeScale(1.0f); }

    engine::Object* target = nullptr;
    engine::Object* rigRoot = nullptr;
    ThirdCamera2* rig = nullptr;
    CameraSmoothMove* smooth = nullptr;
};

TEST_F(CameraRig, FindsItsPartsAndTheMainCamera)
{
    EXPECT_TRUE(rig->mainCamera());
    EXPECT_TRUE(rig->isMainCameraInThis());
    ASSERT_TRUE(rig->zoomT());
    ASSERT_TRUE(rig->shakeT());
    EXPECT_EQ(rig->defaultZoomDistance(), Vector3(0.0f, 0.3f, -3.6f));
    EXPECT_EQ(smooth->zoomTarget->transform().localPosition(), rig->defaultZoomDistance());
    EXPECT_NEAR(rig->defaultRootAngleX(), 18.0f, 1e-3f);
    EXPECT_TRUE(errors().empty());
}

TEST_F(CameraRig, FollowsTheTargetAlsoWhilePaused)
{
    engine::Time::setTimeScale(0.0f);
    target->transform().setPosition(Vector3(2.0f, 0.0f, 0.0f));
    step(64);
    EXPECT_NEAR(rig->rootPosition().x, 2.0f, 0.06f) << "a second of 0.35 s smoothing on unscaled time";
    smooth->moveSmoothTime = 0.0f;
    target->transform().setPosition(Vector3(3.0f, 1.0f, -1.0f));
    step();
    EXPECT_EQ(rig->rootPosition(), Vector3(3.0f, 1.0f, -1.0f)) << "no smoothing sits on the target";
}

TEST_F(CameraRig, AWallPullsTheZoomInAtOnceAndItEasesBackOut)
{
    // Keeps the root on the target, so only the zoom moves in this test.
    smooth->moveSmoothTime = 0.0f;
    step();
    engine::Object* wall = box("wall", Vector3(0.0f, 1.0f, -2.0f), Vector3(4.0f, 4.0f, 0.2f));
    step();
    engine::RaycastHit hit;
    // Repeats the query from the root to the undisturbed zoom target to work out where the camera
    // should be: 0.25 from the hit point along the zoom target's forward.
    ASSERT_TRUE(engine::Physics::raycast(rig->rootPosition(),
                                         smooth->zoomTarget->transform().position() - rig->rootPosition(), hit,
                                         engine::math::distance(smooth->zoomTarget->transform().position(), rig->rootPosition())));
    const Vector3 want = hit.point + smooth->zoomTarget->transform().forward() * 0.25f;
    EXPECT_LT(engine::math::distance(rig->zoomT()->position(), want), 1e-4f);
    engine::destroyImmediate(wall);
    // Four frames must catch the zoom on its way, neither still pulled in nor already home; 128
    // frames, two seconds, are enough to settle.
    step(4);
    EXPECT_LT(engine::math::length(rig->curZoomDistance() - rig->defaultZoomDistance()), 3.0f);
    EXPECT_GT(engine::math::length(rig->curZoomDistance() - rig->defaultZoomDistance()), 0.1f) << "eases, not jumps";
    step(128);
    EXPECT_LT(engine::math::length(rig->curZoomDistance() - rig->defaultZoomDistance()), 0.01f);

    // With the test switched off, the same wall must leave the zoom exactly where it is.
    smooth->collisionTestEnable = false;
    box("wall", Vector3(0.0f, 1.0f, -2.0f), Vector3(4.0f, 4.0f, 0.2f));
    const Vector3 before = rig->curZoomDistance();
    step(4);
    EXPECT_EQ(rig->curZoomDistance(), before);
}

TEST_F(CameraRig, FallMessagesTightenTheFollowAndRelaxIt)
{
    rigRoot->sendMessage("onToSmoothTime", engine::Value(0.001f));
    // The change runs evenly over one second: 32 of 64 frames give the mean of 0.35 and 0.001,
    // about 0.1755, and the next 32 land on the exact end value.
    step(32);
    EXPECT_NEAR(smooth->moveSmoothTime, (0.35f + 0.001f) * 0.5f, 1e-3f);
    step(32);
    EXPECT_EQ(smooth->moveSmoothTime, 0.001f);
    rigRoot->sendMessage("resetSmoothTime");
    step(64);
    EXPECT_EQ(smooth->moveSmoothTime, 0.35f);
    // With nothing to change, starting the reset gives an empty handle.
    EXPECT_EQ(engine::RoutineHandle{}, smooth->startRoutine(smooth->resetSmoothTime())) << "already at its default";
}

TEST_F(CameraRig, DirectionFollowRestsOnAnUnmovedTargetAtTimeScaleZero)
{
    auto* follow = rigRoot->addComponent<CameraDirectionFollow>();
    // Gives the follow a heading to turn to, so a rig that stays put does so because the target
    // has not moved.
    target->transform().setRotation(engine::math::euler(0.0f, 90.0f, 0.0f));
    engine::Time::setTimeScale(0.0f);
    const engine::Quaternion before = rig->rootRotation();
    step(8);
    EXPECT_EQ(rig->rootRotation(), before);
    target->transform().setPosition(Vector3(0.001f, 0.0f, 0.0f));
    step();
    EXPECT_NE(rig->rootRotation(), before) << "any movement counts while paused";
    (void)follow;
}

TEST(CameraController, ClampsPitchAndTurnsByTheDrag)
{
    struct Case {
        float in, out;
    };
    // Angles past 180 count as negative before the limits of -45 and 80 apply: 350 becomes -10,
    // and 300 becomes -60 and is held at -45.
    for (Case c : {Case{350.0f, -10.0f}, Case{100.0f, 80.0f}, Case{300.0f, -45.0f}, Case{30.0f, 30.0f}}) {
        EXPECT_FLOAT_EQ(VoCameraController::clampAngleX(c.in), c.out) << c.in;
    }
}

TEST_F(CameraRig, TapThresholdAndDragTurn)
{
    auto* c = rigRoot->getComponent<VoCameraController>();
    ASSERT_EQ(VoCameraController::singleton(), c);
    const float yaw = rigRoot->transform().localEulerAngles().y;
    // A drag of 0.05 turns the rig 20 degrees, which is 400 degrees per unit.
    c->updateFPS(Vector2(0.05f, 0.0f));
    EXPECT_NEAR(rigRoot->transform().localEulerAngles().y, yaw + 20.0f, 1e-3f);

    engine::Object* handler = engine::Object::create("camera");
    auto* fps = handler->addComponent<VoFPSCameraInputHandler>();
    struct Case {
        float drag;
        bool tap;
    };
    // The two drags lie just either side of kTap. Each starts with onBegin and a zero direction,
    // so the distance in dis comes from the second call alone.
    for (Case k : {Case{0.009f, true}, Case{0.011f, false}}) {
        fps->onBegin();
        fps->onDirection(Vector2(0.0f));
        fps->onDirection(Vector2(k.drag, 0.0f));
        EXPECT_EQ(fps->dis < VoFPSCameraInputHandler::kTap, k.tap) << k.drag;
    }
}
