/*
 * Lends the main camera to a zone's viewpoint while the player is inside and flies it back
 * afterwards. Entering starts playCameraBegin and leaving starts playCameraEnd, each after
 * stopping the zone's running routines. The statics lender_ and returning_ say which zone is in
 * charge of the camera, and the saved rig parent passes from one lender to the next. onDisable
 * reads both statics to decide whether this zone must put the camera back at once.
 */
#include "game/level/VoVideoTrigger.h"

#include "character/camera/ThirdCamera2.h"
#include "engine/core/Object.h"
#include "engine/core/Type.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/ui/CanvasGroup.h"
#include "foundation/easing/TimeEquation.h"
#include "game/level/LevelTriggers.h"
#include "game/level/VoSpotLight.h"
#include "game/screens/VoMainPanel.h"

REGISTER_TYPE(VoVideoTrigger);

void VoVideoTrigger::reflect(engine::Type<VoVideoTrigger>& type)
{
    type.base<Quel::TriggerBehaviour>()
        .field("videoDefaultPos", &VoVideoTrigger::videoDefaultPos)
        .field("cameraParent", &VoVideoTrigger::cameraParent)
        .method("stop", &VoVideoTrigger::stop)
        .method("playCameraBegin", &VoVideoTrigger::playCameraBegin)
        .method("playCameraEnd", &VoVideoTrigger::playCameraEnd);
}

engine::Camera* VoVideoTrigger::mainCamera()
{
    ThirdCamera2* rig = ThirdCamera2::singleton();
    // The rig's camera comes first; the engine's main camera stands in when there is no rig or the
    // rig has none.
    return rig && rig->mainCamera() ? rig->mainCamera() : engine::Camera::main();
}

engine::CanvasGroup* VoVideoTrigger::display()
{
    VoMainPanel* hud = VoMainPanel::singleton();
    return hud ? hud->getComponent<engine::CanvasGroup>() : nullptr;
}

void VoVideoTrigger::awake()
{
    TriggerBehaviour::awake();
    // Only the camera component is disabled: its transform is still read as the flight's target.
    if (auto* viewpoint = object().getComponentInChildren<engine::Camera>(true)) {
        viewpoint->setEnabled(false);
    }
    if (auto* light = object().getComponentInChildren<engine::Light>(true)) {
        light->object().setActive(false);
    }
    if (engine::Object* video = object().find("video")) {
        video->setActive(false);
        // The resting place is saved before the lift. A screen placed at local y 1 keeps
        // videoDefaultPos.y = 1 and waits at y 6.
        videoDefaultPos = video->transform().localPosition();
        video->transform().setLocalPosition(videoDefaultPos + engine::Vector3(0.0f, kVideoLift, 0.0f));
    }
}

void VoVideoTrigger::onDisable()
{
    TriggerBehaviour::onDisable();
    // A zone that neither holds nor returns the camera must leave it alone, since another zone may
    // be using it.
    if (lender_.get() == this || returning_.get() == this) {
        giveCameraBack();
    }
}

// The camera back under the rig at its resting pose, and the display fully shown.
void VoVideoTrigger::giveCameraBack()
{
    lender_ = nullptr;
    returning_ = nullptr;
    // Needs the parent saved by playCameraBegin; without one the camera stays where it is and only
    // the display is restored.
    if (engine::Camera* camera = mainCamera(); camera && cameraParent) {
        camera->object().setParent(cameraParent.get(), true);
        // The same end pose that playCameraEnd flies to, set in one step because no routine is
        // left to finish the flight.
        camera->transform().setLocalPosition(engine::Vector3(0.0f));
        camera->transform().setLocalRotation(engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    }
    cameraParent = nullptr;
    if (engine::CanvasGroup* group = display()) {
        group->setAlpha(1.0f);
    }
}

void VoVideoTrigger::onTriggerEnter(engine::Collider& other)
{
    if (!LevelTriggers::isPlayer(other)) {
        return;
    }
    // The zone left last may still be flying the camera back. It's stopped before this zone
    // starts, or two routines would move the same camera.
    if (lastVideoTrigger && lastVideoTrigger.get() != this) {
        lastVideoTrigger->stop();
    }
    stopAllRoutines();
    startRoutine(playCameraBegin());
    VoSpotLight* spot = VoSpotLight::singleton();
    if (auto* light = object().getComponentInChildren<engine::Light>(true); spot && light) {
        spot->playDirection(light);
    }
}

void VoVideoTrigger::onTriggerExit(engine::Collider& other)
{
    if (!LevelTriggers::isPlayer(other)) {
        return;
    }
    stopAllRoutines();
    startRoutine(playCameraEnd());
    lastVideoTrigger = this;
}

void VoVideoTrigger::stop()
{
    // Stops the flight without restoring the camera or the display; the zone that called this
    // continues from their present state.
    stopAllRoutines();
    if (returning_.get() == this) {
        returning_ = nullptr;
    }
    if (engine::Object* video = object().find("video")) {
        video->setActive(false);
    }
}

engine::Routine VoVideoTrigger::playCameraBegin()
{
    engine::Camera* camera = mainCamera();
    auto* viewpoint = object().getComponentInChildren<engine::Camera>(true);
    engine::Object* video = object().find("video");
    if (!camera || !viewpoint) {
        co_return;
    }
    // One lender: the camera's rig parent is taken over from a zone that still holds it.
    if (lender_ && lender_.get() != this) {
        // The camera has no parent while it is lent, so the rig parent can only come from the zone
        // that saved it.
        cameraParent = lender_->cameraParent;
        lender_->cameraParent = nullptr;
    } else if (lender_.get() != this) {
        // First loan: the camera is still under its rig parent. If this zone is already the
        // lender, neither branch runs and the saved parent stays.
        cameraParent = camera->object().parent();
    }
    lender_ = this;
    returning_ = nullptr;
    // Out of the rig, the camera isn't carried along by the rig's motion, and the flight below can
    // use world positions.
    camera->object().setParent(nullptr, true);
    if (video) {
        video->setActive(true);
    }
    engine::Ref<engine::Object> cameraObject(&camera->object());
    engine::Ref<engine::CanvasGroup> group(display());
    // Start values are read from the present state, so entering during a flight back turns round
    // smoothly. A display caught at alpha 0.4 fades from 0.4, not from 1.
    const engine::Vector3 fromPosition = camera->transform().position();
    const engine::Quaternion fromRotation = camera->transform().rotation();
    const engine::Vector3 toPosition = viewpoint->transform().position();
    const engine::Quaternion toRotation = viewpoint->transform().rotation();
    const engine::Vector3 videoFrom = video ? video->transform().localPosition() : engine::Vector3(0.0f);
    const float alphaFrom = group ? group->alpha() : 1.0f;
    for (float v : Quel::TimeEquation().inOutCubic().play(kFlySeconds)) {
        if (cameraObject) {
            cameraObject->transform().setPositionAndRotation(engine::math::lerp(fromPosition, toPosition, v),
                                                             engine::math::slerp(fromRotation, toRotation, v));
        }
        if (video) {
            video->transform().setLocalPosition(engine::math::lerp(videoFrom, videoDefaultPos, v));
        }
        if (group) {
            group->setAlpha(engine::math::lerp(alphaFrom, 0.0f, v));
        }
        co_await engine::nextFrame();
    }
    co_await engine::seconds(kShowSeconds);
    // An alpha other than 0 after the wait means something else has changed the display meanwhile,
    // so the fade back is left out. The exact comparison relies on the fade above ending at 0.
    if (!group || group->alpha() != 0.0f) {
        co_return;
    }
    // The fade starts from 0, as just checked, so v serves directly as the alpha. The camera stays
    // at the viewpoint until the player leaves.
    for (float v : Quel::TimeEquation().inOutCubic().play(kFadeBackSeconds)) {
        if (group) {
            group->setAlpha(v);
        }
        co_await engine::nextFrame();
    }
}

engine::Routine VoVideoTrigger::playCameraEnd()
{
    engine::Camera* camera = mainCamera();
    engine::Object* video = object().find("video");
    // When another zone has taken the camera over, this one must not pull it back. cameraParent
    // stays set after the return, as giveCameraBack needs it if the zone is disabled during the
    // flight.
    if (camera && lender_.get() == this) {
        camera->object().setParent(cameraParent.get(), true);
        lender_ = nullptr;
    }
    returning_ = this;
    engine::Ref<engine::Object> cameraObject(camera ? &camera->object() : nullptr);
    engine::Ref<engine::CanvasGroup> group(display());
    // Read after the camera is back under its parent: the flight runs in local space and so ends
    // at the rig even if the rig moves meanwhile.
    const engine::Vector3 fromPosition = camera ? camera->transform().localPosition() : engine::Vector3(0.0f);
    const engine::Quaternion fromRotation =
        camera ? camera->transform().localRotation() : engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
    const engine::Vector3 videoFrom = video ? video->transform().localPosition() : engine::Vector3(0.0f);
    // Measured from the resting place and not from the present position, so repeated visits don't
    // raise the screen higher each time.
    const engine::Vector3 videoUp = videoDefaultPos + engine::Vector3(0.0f, kVideoLift, 0.0f);
    const float alphaFrom = group ? group->alpha() : 1.0f;
    for (float v : Quel::TimeEquation().inOutCubic().play(kFlySeconds)) {
        // A camera without a parent is lent to another zone; writing a local pose then would
        // disturb that zone's view.
        if (cameraObject && cameraObject->parent()) {
            cameraObject->transform().setLocalPosition(engine::math::lerp(fromPosition, engine::Vector3(0.0f), v));
            cameraObject->transform().setLocalRotation(
                engine::math::slerp(fromRotation, engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f), v));
        }
        if (video) {
            video->transform().setLocalPosition(engine::math::lerp(videoFrom, videoUp, v));
        }
        if (group) {
            group->setAlpha(engine::math::lerp(alphaFrom, 1.0f, v));
        }
        co_await engine::nextFrame();
    }
    if (video) {
        video->setActive(false);
    }
    // From here on, disabling this zone no longer touches the camera.
    returning_ = nullptr;
}
