#pragma once

#include "engine/core/Script.h"

class ThirdCamera2;

namespace Quel {

/// The base of the camera rig's controllers: the registered rig, its target and the unscaled time.
class CameraController : public engine::Script {
public:
    ThirdCamera2* thirdCamera() const;
    engine::Transform* thirdCameraT() const;
    engine::Transform* target() const;
    /// The unscaled frame time: the rig follows while the game is paused.
    float deltaTime() const;
    bool isAppPlaying() const;

    static void reflect(engine::Type<CameraController>& type);

protected:
    CameraController() = default;
};

} // namespace Quel

/// Moves the rig root after its target with a smoothing time, and pulls the zoom in front of
/// default-layer geometry between the root and the camera's resting place. The fall state tightens
/// the follow with "onToSmoothTime" and relaxes it with "resetSmoothTime".
class CameraSmoothMove : public Quel::CameraController {
public:
    float moveSmoothTime = 0.35f; ///< Seconds; at most 0: the root sits on the target.
    float defaultMoveSmoothTime = 0.35f;
    engine::Vector3 moveVelocity{0.0f};
    Ref<engine::Object> zoomTarget;
    engine::Vector3 zoomVelocity{0.0f};
    float zoomSmoothTime = 0.35f;
    bool collisionTestEnable = true;

    /// Blends `moveSmoothTime` to `st` over 1 s of scaled time.
    Routine onToSmoothTime(float st);
    Routine resetSmoothTime();
    void collisionTest();

    static void reflect(engine::Type<CameraSmoothMove>& type);

protected:
    void awake() override;
    void start() override;
    void lateUpdate() override;

private:
    /// Metres the camera sits in front of what blocks it.
    static constexpr float kWallGap = 0.25f;
};

/// Turns the rig root toward the target's forward while the target moves.
class CameraDirectionFollow : public Quel::CameraController {
public:
    float smoothRotationTime = 1.5f;
    bool updateInMove = true;
    engine::Vector3 currentVelocity{0.0f};
    engine::Vector3 lastPos{0.0f};
    float kSqrEpsilon = 0.01f; ///< Squared metres a second of scaled time below which the target rests.

    static void reflect(engine::Type<CameraDirectionFollow>& type);

protected:
    void lateUpdate() override;
};

/// A level's camera marker: its preview camera does not render in play.
class CameraTrigger2 : public engine::Script {
public:
    ThirdCamera2* thirdCamera() const;
    engine::Transform* thirdCameraT() const;
    void onActorEnter(engine::Script* actor) {}

    static void reflect(engine::Type<CameraTrigger2>& type);

protected:
    void awake() override;
};
