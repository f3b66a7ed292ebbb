/*
 * Drives the camera rig from scripts that look up the registered ThirdCamera2 and its target anew
 * on each call. In lateUpdate one controller moves its transform after the target and keeps the
 * zoom in front of blocking geometry, while another turns its transform toward the target's
 * forward. Both stand still unless the rig exists, reports playing and has a target. The velocity
 * fields carry the damping from frame to frame, so they have to outlive a single update.
 */
#include "character/camera/CameraControllers.h"

#include "character/actor/Blend.h"
#include "character/camera/ThirdCamera2.h"
#include "engine/core/Log.h"
#include "engine/core/MathQuaternion.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/render/Camera.h"
#include "foundation/easing/TimeEquation.h"
#include "foundation/helpers/PhysicsEx.h"

REGISTER_TYPE(Quel::CameraController);
REGISTER_TYPE(CameraSmoothMove);
REGISTER_TYPE(CameraDirectionFollow);
REGISTER_TYPE(CameraTrigger2);

using engine::Vector3;

namespace Quel {

void CameraController::reflect(engine::Type<CameraController>& type)
{
    type.property("deltaTime", &CameraController::deltaTime).property("isAppPlaying", &CameraController::isAppPlaying);
}

ThirdCamera2* CameraController::thirdCamera() const
{
    return ThirdCamera2::singleton();
}

engine::Transform* CameraController::thirdCameraT() const
{
    return ThirdCamera2::singletonT();
}

engine::Transform* CameraController::target() const
{
    // A missing rig and a rig without a target both come back as null, so the lateUpdate methods
    // need to test one pointer.
    ThirdCamera2* rig = thirdCamera();
    return rig ? rig->targetT() : nullptr;
}

float CameraController::deltaTime() const
{
    return engine::Time::unscaledDeltaTime();
}

bool CameraController::isAppPlaying() const
{
    ThirdCamera2* rig = thirdCamera();
    return rig && rig->isAppPlaying();
}

} // namespace Quel

void CameraSmoothMove::reflect(engine::Type<CameraSmoothMove>& type)
{
    // These strings are an interface: the fall state reaches the blend by its method name, so a
    // renamed string would break that link without a compile error.
    type.base<Quel::CameraController>()
        .field("moveSmoothTime", &CameraSmoothMove::moveSmoothTime)
        .field("defaultMoveSmoothTime", &CameraSmoothMove::defaultMoveSmoothTime)
        .field("zoomSmoothTime", &CameraSmoothMove::zoomSmoothTime)
        .field("collisionTestEnable", &CameraSmoothMove::collisionTestEnable)
        .field("zoomTarget", &CameraSmoothMove::zoomTarget)
        .method("onToSmoothTime", &CameraSmoothMove::onToSmoothTime)
        .method("resetSmoothTime", &CameraSmoothMove::resetSmoothTime)
        .method("collisionTest", &CameraSmoothMove::collisionTest);
}

void CameraSmoothMove::awake()
{
    // Captured before a blend can change moveSmoothTime, because resetSmoothTime returns to this
    // value.
    defaultMoveSmoothTime = moveSmoothTime;
    engine::Object* z = object().find("zoomTarget");
    // Accepts a direct child only. Without one zoomTarget is null, and both the copy in start and
    // the collision test are skipped.
    zoomTarget = z && z->parent() == &object() ? z : nullptr;
}

void CameraSmoothMove::start()
{
    // The rig's "zoom" is known once its creation step ran, which may come after this one in a batch.
    ThirdCamera2* rig = thirdCamera();
    // From here on zoomTarget marks the resting place, while collisionTest moves the zoom itself.
    if (zoomTarget && rig && rig->zoomT()) {
        zoomTarget->transform().setLocalPosition(rig->zoomT()->localPosition());
    }
}

void CameraSmoothMove::lateUpdate()
{
    engine::Transform* t = target();
    if (!isAppPlaying() || !t) {
        return;
    }
    const Vector3 goal = t->position();
    if (moveSmoothTime <= 0.0f) {
        transform().setPosition(goal);
    } else {
        transform().setPosition(
            engine::math::smoothDamp(transform().position(), goal, moveVelocity, moveSmoothTime, deltaTime()));
    }
    // Runs after the move because the ray starts at the new root position and ends at a child that
    // moved along with it.
    collisionTest();
}

void CameraSmoothMove::collisionTest()
{
    ThirdCamera2* rig = thirdCamera();
    if (!collisionTestEnable || !rig || !rig->zoomT() || !zoomTarget) {
        return;
    }
    engine::RaycastHit hit;
    const Vector3 rest = zoomTarget->transform().position();
    // A blocked view places the zoom at once, a clear one eases it back over zoomSmoothTime. With
    // the marker 4 m from the root and facing it, a hit at 3 m puts the zoom at 2.75 m.
    if (Quel::PhysicsEx::raycast(transform().position(), rest, hit, rig->defaultMask())) {
        rig->zoomT()->setPosition(hit.point + zoomTarget->transform().forward() * kWallGap);
    } else {
        rig->setCurZoomDistance(engine::math::smoothDamp(rig->curZoomDistance(), rig->defaultZoomDistance(),
                                                         zoomVelocity, zoomSmoothTime, deltaTime()));
    }
}

engine::Routine CameraSmoothMove::onToSmoothTime(float st)
{
    // The start value is held fixed; blending from the changing field would compound the steps.
    const float b = moveSmoothTime;
    for (float v : Quel::TimeEquation().linear().play(1.0f)) {
        moveSmoothTime = Character::blend(b, st, v);
        co_await engine::nextFrame();
    }
}

engine::Routine CameraSmoothMove::resetSmoothTime()
{
    // With no co_await in this body, the comparison runs at the call itself. An unchanged time
    // yields an empty routine.
    if (moveSmoothTime != defaultMoveSmoothTime) {
        return onToSmoothTime(defaultMoveSmoothTime);
    }
    return {};
}

void CameraDirectionFollow::reflect(engine::Type<CameraDirectionFollow>& type)
{
    type.base<Quel::CameraController>()
        .field("smoothRotationTime", &CameraDirectionFollow::smoothRotationTime)
        .field("updateInMove", &CameraDirectionFollow::updateInMove)
        .field("kSqrEpsilon", &CameraDirectionFollow::kSqrEpsilon);
}

void CameraDirectionFollow::lateUpdate()
{
    engine::Transform* t = target();
    if (!isAppPlaying() || !t) {
        return;
    }
    if (updateInMove) {
        // The limit applies to the squared step. At 60 frames a second and normal time scale it is
        // 0.01 / 60, a step of about 1.3 cm or 0.77 m/s.
        const float d2 = engine::math::lengthSquared(t->position() - lastPos);
        // An exactly unmoved target rests too, also at time scale 0 where the threshold is 0.
        const bool still = d2 < kSqrEpsilon * engine::Time::deltaTime() || d2 == 0.0f;
        // Stored before the early return, so the next test measures one frame's step and not the
        // drift summed over resting frames.
        lastPos = t->position();
        if (still) {
            return;
        }
    }
    // Rotation keeps the direction but not the length of the damped vector, so currentVelocity has
    // to carry the motion over to the next frame.
    const Vector3 f = engine::math::smoothDamp(transform().forward(), t->forward(), currentVelocity,
                                               smoothRotationTime, deltaTime());
    // A forward that shrank to nothing or along the target's up gives no rotation: skip the frame.
    if (engine::math::lengthSquared(engine::math::cross(f, t->up())) < 1e-12f) {
        return;
    }
    transform().setRotation(engine::math::lookRotation(f, t->up()));
}

void CameraTrigger2::reflect(engine::Type<CameraTrigger2>& type)
{
    type.method("onActorEnter", &CameraTrigger2::onActorEnter);
}

ThirdCamera2* CameraTrigger2::thirdCamera() const
{
    return ThirdCamera2::singleton();
}

engine::Transform* CameraTrigger2::thirdCameraT() const
{
    return ThirdCamera2::singletonT();
}

void CameraTrigger2::awake()
{
    // Deactivates the camera's whole object, not the component alone. A marker without a preview
    // camera is left as it is.
    if (auto* preview = getComponentInChildren<engine::Camera>(false)) {
        preview->object().setActive(false);
    }
}
