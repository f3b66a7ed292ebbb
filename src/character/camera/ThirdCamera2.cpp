/*
 * Holds the camera rig as nested transforms: the root follows a target, its "zoom" child sets the
 * camera's offset, and "shake" below that takes short disturbances. Because each motion has its
 * own level, they add up without overwriting one another. The awake step finds and normalises
 * these children and must run before the accessors give useful values. Later calls tolerate a
 * missing child or main camera.
 */
#include "character/camera/ThirdCamera2.h"

#include "engine/core/Log.h"
#include "engine/core/MathQuaternion.h"
#include "engine/core/Type.h"
#include "engine/render/Camera.h"
#include "foundation/core/QuelGame.h"
#include "foundation/easing/TimeEquation.h"

REGISTER_TYPE(ThirdCamera2);

using engine::Vector3;

void ThirdCamera2::reflect(engine::Type<ThirdCamera2>& type)
{
    type.field("target", &ThirdCamera2::target)
        .property("defaultRootAngleX", &ThirdCamera2::defaultRootAngleX, &ThirdCamera2::setDefaultRootAngleX)
        .property("defaultZoomDistance", &ThirdCamera2::defaultZoomDistance, &ThirdCamera2::setDefaultZoomDistance)
        .property("curZoomDistance", &ThirdCamera2::curZoomDistance, &ThirdCamera2::setCurZoomDistance)
        .property("rootPosition", &ThirdCamera2::rootPosition, &ThirdCamera2::setRootPosition)
        .property("rootForward", &ThirdCamera2::rootForward)
        .property("fieldOfView", &ThirdCamera2::fieldOfView, &ThirdCamera2::setFieldOfView)
        .property("isMainCameraInThis", &ThirdCamera2::isMainCameraInThis)
        .property("isAppPlaying", &ThirdCamera2::isAppPlaying)
        .property("defaultMask", &ThirdCamera2::defaultMask)
        .method("stopShakeLoop", &ThirdCamera2::stopShakeLoop)
        .creationOrder(-30);
}

void ThirdCamera2::awake()
{
    Singleton::awake();
    _mainCamera = engine::Camera::main();
    if (!_mainCamera) {
        // The rig is created before the cameras of its batch: its own main camera is not listed yet.
        for (engine::Camera* c : object().getComponentsInChildren<engine::Camera>(false)) {
            // The first camera with this tag wins.
            if (c->object().compareTag("MainCamera")) {
                _mainCamera = c;
                break;
            }
        }
    }
    // The rig carries on without a main camera: fieldOfView then reads 0 and setting it has no
    // effect.
    if (!_mainCamera) {
        engine::Log::error("Camera.main == null", this);
    }
    defaultRootAngleX_ = transform().localEulerAngles().x;
    engine::Object* zoom = object().find("zoom");
    // A deeper object that happens to be named "zoom" is rejected, since the offsets below are
    // meant relative to the root.
    zoomT_ = zoom && zoom->parent() == &object() ? zoom : nullptr;
    if (zoomT_) {
        // With identity rotation and unit scale, the local position is all that "zoom" adds to the
        // root.
        zoomT_->transform().setLocalRotation(engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
        zoomT_->transform().setLocalScale(Vector3(1.0f));
        // Recorded before collisionTest moves the zoom, which later eases back to it. It is a full
        // offset and not a length: a child placed at (0, 1, -4) gives exactly that vector.
        defaultZoomDistance_ = zoomT_->transform().localPosition();
        engine::Object* shake = zoomT_->find("shake");
        // Searched for below "zoom", so a rig without "zoom" has no shake object either.
        shakeT_ = shake && shake->parent() == zoomT_.get() ? shake : nullptr;
    }
    if (shakeT_) {
        shakeT_->transform().setLocalPosition(Vector3(0.0f));
        shakeT_->transform().setLocalRotation(engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
        shakeT_->transform().setLocalScale(Vector3(1.0f));
    }
}

engine::Transform* ThirdCamera2::zoomT() const
{
    return zoomT_ ? &zoomT_->transform() : nullptr;
}

void ThirdCamera2::setZoomT(engine::Transform* t)
{
    zoomT_ = t ? &t->object() : nullptr;
}

engine::Transform* ThirdCamera2::shakeT() const
{
    return shakeT_ ? &shakeT_->transform() : nullptr;
}

void ThirdCamera2::setShakeT(engine::Transform* t)
{
    shakeT_ = t ? &t->object() : nullptr;
}

Vector3 ThirdCamera2::curZoomDistance() const
{
    // Zero stands for a missing zoom as well as for one placed at the root.
    return zoomT_ ? zoomT_->transform().localPosition() : Vector3(0.0f);
}

void ThirdCamera2::setCurZoomDistance(Vector3 v)
{
    if (zoomT_) {
        zoomT_->transform().setLocalPosition(v);
    }
}

void ThirdCamera2::setTarget(engine::Transform* t, bool setPosition)
{
    target = t ? &t->object() : nullptr;
    // With setPosition the root jumps to the target at once; without it the root stays where it is
    // and is left to the follow controller. A null target clears the reference and moves nothing.
    if (t && setPosition) {
        transform().setPosition(t->position());
    }
}

float ThirdCamera2::fieldOfView() const
{
    return _mainCamera ? _mainCamera->fieldOfView : 0.0f;
}

void ThirdCamera2::setFieldOfView(float v)
{
    if (_mainCamera) {
        _mainCamera->fieldOfView = v;
    }
}

bool ThirdCamera2::isMainCameraInThis() const
{
    // Climbs from the main camera to a ThirdCamera2 above it; without a main camera the answer is
    // false.
    return _mainCamera && _mainCamera->object().getComponentInParent<ThirdCamera2>(true);
}

bool ThirdCamera2::isAppPlaying() const
{
    // A scene without the game's lifecycle object (a test ground) counts as playing.
    const Quel::QuelGame* game = Quel::QuelGame::singleton();
    return !game || game->isPlaying();
}

void ThirdCamera2::playShake(float time, float delay, Vector3 offset)
{
    // Returns at once; the delay and the motion run in the routine over later frames.
    startRoutine(playShakeE(time, delay, offset));
}

engine::Routine ThirdCamera2::playShakeE(float time, float delay, Vector3 offset)
{
    // The delay passes before the first offset is written, so "shake" stays put until then.
    co_await engine::seconds(delay);
    // The shake moves "shake" (reset to zero at creation for this), not the root: moving the root
    // would teleport the whole rig away from its target.
    for (float v : Quel::TimeEquation().outElastic().play(time)) {
        if (engine::Transform* s = shakeT()) {
            // The elastic curve overshoots 1, so the lerp must be unclamped to swing past the rest
            // position. With an offset of 0.2 on x, v = 0 gives 0.2, v = 1.1 gives -0.02 and v = 1
            // gives 0.
            s->setLocalPosition(engine::math::lerpUnclamped(offset, Vector3(0.0f), v));
        }
        // Waits outside the test, so a rig without "shake" still runs through the given time, only
        // without motion.
        co_await engine::nextFrame();
    }
}

void ThirdCamera2::playZoom(float, float, int, float, float, int, Vector3, bool)
{
    engine::Log::error("//todo...");
}

void ThirdCamera2::playShakeLoop(float, Vector3)
{
    engine::Log::error("//todo...");
}

void ThirdCamera2::stopShakeLoop(float)
{
    engine::Log::error("//todo...");
}
