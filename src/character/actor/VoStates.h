#pragma once

#include "character/actor/ActorStates.h"
#include "foundation/core/IButtonHandler.h"
#include "foundation/core/IJoystickHandler.h"

class VoActor;
class VoTwoHandInput;

/// The player's fall state, which includes hanging from a grip and climbing: the root follows the
/// chest; with no grip, after 0.2 s it lands on ground found within a distance growing to 0.5 m,
/// and after 8 s of free fall it respawns. It tightens the camera's follow while falling.
class VoFall : public Quel::Actor::FallOf<VoActor> {
public:
    /// Newtons of grip force above which a standing player is pulled into the fall.
    float jointForceToFall = 2000.0f;
    float groundTestDistance = 0.5f;

    /// Both hands climbing, or a hand's grip force above `force`.
    bool fallTest(float force);
    bool fallTest() override { return fallTest(jointForceToFall); }
    engine::Routine onBeginStateE() override;
    void onEndState() override;
    engine::Routine stateEnumerator() override;
    engine::Routine onToSmoothTimeE();

    static void reflect(engine::Type<VoFall>& type);

protected:
    void awake() override;

private:
    void sendToCamera(const char* message, const engine::Value& argument = {});
};

/// The player's idle state: the root settles on the ground and re-centres over the hips, or follows
/// the chest while the body is limp; leaves for fall or jump.
class VoIdle : public Quel::Actor::IdleOf<VoActor> {
public:
    engine::Routine stateEnumerator() override;
    static void reflect(engine::Type<VoIdle>& type);
};

/// The player's jump state and the jump button's handler: launches the root with the run velocity
/// plus an upward push, applies gravity in the air, lands with "jumpEnd" and hands over to the fall.
class VoJump : public Quel::Actor::JumpOf<VoActor>, public Quel::IButtonHandler {
public:
    static constexpr float maxGravityVelocity = 10.0f;
    static constexpr float maxGravityVelocitySqr = 100.0f;

    Ref<VoTwoHandInput> twoHandInput;
    engine::Vector3 gravityVelocity{0.0f};
    float jumpUpVelocity = 3.5f; ///< Metres a second up; 0.25 is added at creation.
    float turnVelocity = 1.0f;   ///< Degrees a frame after the launch window.
    float timeToFall = 1.0f;     ///< Seconds airborne before the jump becomes a fall.
    engine::Vector3 _curVelocity{0.0f};
    float jointForceToFall = 500.0f; ///< Newtons of grip force that pull an airborne player into the fall.

    std::string buttonName() const override { return {}; }
    void onDown(engine::Vector2 pos) override;
    void onUp(engine::Vector2 pos) override;
    void onEnter() override;
    void onExit() override;
    /// Walked off an edge: the body stands and no ground lies within 0.4 m.
    bool enter();
    /// The body's offset test: hips or spine further from their targets than allowed at `fallTime`.
    bool fallTest(float fallTime);
    engine::Routine onBeginStateE();
    void onEndState() override;

    static void reflect(engine::Type<VoJump>& type);

protected:
    void awake() override;

private:
    bool twoHandPlaying() const;
    engine::Routine fallTestE();
    engine::Routine velocityE();
    engine::Routine movementE();
};

/// The player's move state: slides the root over the ground at a speed scaled by how firmly the body
/// stands, deflected by walls, settling on the ground, re-centring on the hips, tethered to a heavy
/// grip; footsteps every 0.35 s.
class VoMove : public Quel::Actor::MoveOf<VoActor> {
public:
    static constexpr float maxDistanceInGrab = 0.75f;

    /// 0 while standing on what a hand holds, else the hips' pin weight cubed.
    float scale() const;
    /// One frame of movement.
    void move();
    void playAudio(int index) override {}
    engine::Routine onBeginStateE();
    void onEndState() override;

    static void reflect(engine::Type<VoMove>& type);

protected:
    void awake() override;

private:
    engine::Routine footstepE();
    engine::Routine movementE();
    engine::Routine handE();
};

/// The floating move joystick's handler, on the move state's object: the stick, turned into a world
/// direction by the camera, walks and faces the actor; a release glides to a stop in 0.2 s.
class VoMoveInputHandler : public engine::Script, public Quel::IJoystickHandler {
public:
    Ref<VoActor> actor;
    engine::Vector3 direction{0.0f};

    std::string joystickName() const override { return object().name(); }
    void onBegin() override;
    void onEnd(engine::Vector2 pos) override;
    void onDirection(engine::Vector2 v) override;

    static void reflect(engine::Type<VoMoveInputHandler>& type);

protected:
    void awake() override;

private:
    engine::Routine glideE();
};
