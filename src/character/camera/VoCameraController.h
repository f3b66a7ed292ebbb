#pragma once

#include "foundation/core/IButtonHandler.h"
#include "foundation/core/IJoystickHandler.h"
#include "foundation/core/Singleton.h"

/// Turns the camera root it sits on (the camera rig's root): its pitch and yaw are the view's. The
/// input handlers and the two-hand stick find it as the singleton.
class VoCameraController : public Quel::Singleton<VoCameraController> {
public:
    float angleHScale = 100.0f; ///< Degrees a second of yaw at full stick.
    float angleVScale = 50.0f;  ///< Degrees a second of pitch at full stick (8 times that downward).
    engine::Vector2 angleOffset{0.0f}; ///< The last stick step in degrees: x pitch, y yaw.
    float fpsScale = 400.0f;           ///< Degrees of turn per unit of joystick movement.

    void updateAngle(engine::Vector2 direction);
    /// A pitch above 180 taken as negative, clamped to 45 up and 80 down.
    static float clampAngleX(float a);
    void updateFPS(engine::Vector2 d);
    Routine endAngleE();
    void beginAngle() { stopAllRoutines(); }
    void endAngle() { startRoutine(endAngleE()); }
    /// Turns the view and the character to face the wall under the screen point `pos` (pixels).
    void direction(engine::Vector3 pos);
    Routine directionE(engine::Vector3 pos);
    Routine directionE2(engine::Vector3 normal);

    static void reflect(engine::Type<VoCameraController>& type);
};

/// The floating "camera" joystick: a drag turns the view, a tap faces the wall under the finger.
class VoFPSCameraInputHandler : public engine::Script, public Quel::IJoystickHandler {
public:
    /// Joystick movement below this over a whole touch is a tap.
    static constexpr float kTap = 0.01f;
    engine::Vector2 last{0.0f};
    float dis = 0.0f;

    std::string joystickName() const override { return object().name(); }
    void onBegin() override;
    void onEnd(engine::Vector2 pos) override;
    void onDirection(engine::Vector2 direction) override;

    static void reflect(engine::Type<VoFPSCameraInputHandler>& type);
};

/// A turn stick: turns the view at a stick-controlled rate, with inertia after release.
class VoCameraTurnInputHandler : public engine::Script, public Quel::IJoystickHandler {
public:
    std::string joystickName() const override { return object().name(); }
    void onBegin() override;
    void onEnd(engine::Vector2 pos) override;
    void onDirection(engine::Vector2 direction) override;

    static void reflect(engine::Type<VoCameraTurnInputHandler>& type);
};

/// A button that faces the wall under the finger.
class VoCameraDirectInputHandler : public engine::Script, public Quel::IButtonHandler {
public:
    std::string buttonName() const override { return {}; }
    void onDown(engine::Vector2 pos) override;
    void onUp(engine::Vector2) override {}
    void onEnter() override {}
    void onExit() override {}

    static void reflect(engine::Type<VoCameraDirectInputHandler>& type);
};
