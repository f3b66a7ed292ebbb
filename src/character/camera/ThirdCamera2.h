#pragma once

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "foundation/core/Singleton.h"

namespace engine {
class Camera;
}

/// The third-person camera rig's root, on the boot scene: children "zoom" (the camera's distance from
/// the root) with its child "shake" and the camera below, and "zoomTarget" (the zoom's resting place,
/// kept by `CameraSmoothMove`). The controllers on the root follow `target`, the ragdoll's "Head".
class ThirdCamera2 : public Quel::Singleton<ThirdCamera2> {
public:
    /// What the rig follows; none until the player's actor sets it.
    Ref<engine::Object> target;

    engine::Camera* mainCamera() const { return _mainCamera.get(); }
    float defaultRootAngleX() const { return defaultRootAngleX_; }
    void setDefaultRootAngleX(float v) { defaultRootAngleX_ = v; }
    engine::Transform* zoomT() const;
    void setZoomT(engine::Transform* t);
    engine::Transform* shakeT() const;
    void setShakeT(engine::Transform* t);
    engine::Vector3 defaultZoomDistance() const { return defaultZoomDistance_; }
    void setDefaultZoomDistance(engine::Vector3 v) { defaultZoomDistance_ = v; }
    /// "zoom"'s local position.
    engine::Vector3 curZoomDistance() const;
    void setCurZoomDistance(engine::Vector3 v);

    engine::Transform* targetT() const { return target ? &target->transform() : nullptr; }
    void setTarget(engine::Transform* t, bool setPosition);
    engine::Vector3 rootPosition() const { return transform().position(); }
    void setRootPosition(engine::Vector3 p) { transform().setPosition(p); }
    engine::Quaternion rootRotation() const { return transform().rotation(); }
    void setRootRotation(engine::Quaternion q) { transform().setRotation(q); }
    engine::Vector3 rootForward() const { return transform().forward(); }
    float fieldOfView() const;
    void setFieldOfView(float v);
    bool isMainCameraInThis() const;
    bool isAppPlaying() const;
    int defaultMask() const { return 1; }

    /// Nothing in the game shakes the rig; these are kept for levels that may.
    void playShake(float time, float delay, engine::Vector3 offset);
    void playShake(float time, float delay, float shakeOffset)
    {
        playShake(time, delay, engine::Vector3(0.0f, shakeOffset, 0.0f));
    }
    Routine playShakeE(float time, float delay, engine::Vector3 offset);
    /// Not built: each logs "//todo..." and does nothing else.
    void playZoom(float delay, float beginTime, int beginEquation, float floatingTime, float endTime,
                  int endEquation, engine::Vector3 zoomDistance, bool cameraLocal);
    void playShakeLoop(float time, engine::Vector3 offset);
    void playShakeLoop(float time, float offset) { playShakeLoop(time, engine::Vector3(0.0f, offset, 0.0f)); }
    void stopShakeLoop(float time);

    static void reflect(engine::Type<ThirdCamera2>& type);

protected:
    void awake() override;

private:
    Ref<engine::Camera> _mainCamera;
    float defaultRootAngleX_ = 0.0f;
    Ref<engine::Object> zoomT_;
    Ref<engine::Object> shakeT_;
    engine::Vector3 defaultZoomDistance_{0.0f};
};
