/*
 * Puts the player into a trigger zone and checks that the main camera leaves its rig for the
 * zone's viewpoint, that the video object comes on and that the main panel fades. The fixture
 * notes the camera, its parent and the panel's CanvasGroup before the zone is entered, and
 * expectCameraHome compares with them afterwards. One test ends the stay by moving the player out,
 * the other by unloading the level around him.
 */
#include "game/GameFixture.h"

#include "character/camera/ThirdCamera2.h"
#include "engine/core/MathQuaternion.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "game/level/VoVideoTrigger.h"
#include "game/screens/VoMainPanel.h"

using namespace engine;

namespace {

const char* const kShowcase = R"(
    {"name": "showcase", "position": [0, 3.5, 10], "components": [{"type": "BoxCollider", "fields": {"size": [4, 4, 4]}}, "VoVideoTrigger"],
     "children": [
        {"name": "viewpoint", "position": [3, 2, -4], "rotation": [15, -30, 0], "components": ["Camera"]},
        {"name": "light", "components": ["Light"]},
        {"name": "video", "position": [0, 2, 3]}]})";

} // namespace

class VoVideoTriggerTest : public GameFixture {
protected:
    VoVideoTriggerTest()
    {
        boot({level(false, true, kShowcase), level(false)}, kHudUi);
        playLevel(1);
        runUntil([&] { return app->gaming() && levelIn() && !app->inTransition(); });
        // ASSERT_TRUE cannot be used in a constructor, so a wait that runs out here does not stop
        // the test.
        runUntil([&] { return app->mainActor->transform().position().y < 4.0f; }, 6.0);
        camera = ThirdCamera2::singleton()->mainCamera();
        rigParent = camera->object().parent();
        group = VoMainPanel::singleton()->getComponent<CanvasGroup>();
    }
    // The box is 4 high around y 3.5, spanning 1.5 to 5.5, so the actor lands inside at y 2.5. In
    // z it spans 8 to 12, which puts the z 0 used by leave() outside.
    void enter() { app->mainActor->teleport(inLevel("showcase")->transform().position() + Vector3(0, -1.0f, 0)); }
    void leave() { app->mainActor->teleport({0, 3, 0}); }
    void expectCameraHome(const char* what)
    {
        EXPECT_EQ(camera->object().parent(), rigParent) << what;
        // Home means the old parent and a zero local pose, so the rig alone decides where the
        // camera stands.
        EXPECT_LT(math::length(camera->transform().localPosition()), 1e-4f) << what;
        EXPECT_LT(math::angle(camera->transform().localRotation(), Quaternion(1, 0, 0, 0)), 0.01f) << what;
        EXPECT_EQ(group->alpha(), 1.0f) << what;
    }

    Camera* camera = nullptr;
    Object* rigParent = nullptr;
    CanvasGroup* group = nullptr;
};

TEST_F(VoVideoTriggerTest, TheCameraIsLentToTheViewpointWhileThePlayerStaysAndComesBack)
{
    Ref<Object> video = inLevel("showcase/video");
    const Transform& viewpoint = inLevel("showcase/viewpoint")->transform();
    EXPECT_FALSE(video->activeSelf());
    EXPECT_EQ(video->transform().localPosition(), Vector3(0, 7, 3)) << "hidden 5 m above its place";

    enter();
    step(2 * kSecond + 4);
    // Without a parent the camera no longer follows the rig, and its pose can be compared with the
    // viewpoint in world space.
    EXPECT_EQ(camera->object().parent(), nullptr);
    EXPECT_LT(math::distance(camera->transform().position(), viewpoint.position()), 1e-3f);
    EXPECT_TRUE(video->activeSelf());
    EXPECT_EQ(video->transform().localPosition(), Vector3(0, 2, 3));
    EXPECT_EQ(group->alpha(), 0.0f) << "the display fades out";
    step(10 * kSecond);
    EXPECT_EQ(group->alpha(), 1.0f) << "and back after 8 s, while the camera stays";
    EXPECT_EQ(camera->object().parent(), nullptr);

    leave();
    step(2 * kSecond + 4);
    expectCameraHome("after leaving");
    EXPECT_FALSE(video->activeSelf());
    EXPECT_TRUE(gameErrors().empty());
}

TEST_F(VoVideoTriggerTest, AZoneUnloadedWhileItHoldsTheCameraGivesItBack)
{
    enter();
    step(kSecond);
    // The unload proves something only if the camera is away and the fade has begun, so both are
    // asserted first.
    ASSERT_EQ(camera->object().parent(), nullptr);
    ASSERT_LT(group->alpha(), 1.0f);
    // The pause screen's exit: the level goes while the player is inside.
    screen->startRoutine(app->unloadSceneE(true));
    ASSERT_TRUE(runUntil([&] { return !levelIn(); }));
    expectCameraHome("after the unload");
    // Stepping on would show a routine left over from the zone that still moved the camera or
    // faded the panel.
    step(3 * kSecond);
    expectCameraHome("and it stays");
}
