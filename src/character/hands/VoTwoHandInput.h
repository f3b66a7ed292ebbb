#pragma once

#include "engine/core/Script.h"
#include "foundation/core/IJoystickHandler.h"

#include <array>

class VoActor;

/// The two-hand joystick's handler, on the actor's child "twoHand": drives both hands with one stick
/// and tilts the camera root down while it does, so the player sees what both hands reach for.
class VoTwoHandInput : public engine::Script, public Quel::IJoystickHandler {
public:
    Ref<VoActor> actor;
    /// The two-hand stick is held.
    bool playing = false;

    std::string joystickName() const override { return object().name(); }
    void onBegin() override;
    void onEnd(engine::Vector2 pos) override;
    void onDirection(engine::Vector2 direction) override;
    /// The camera root's pitch back to 30 degrees, over about 2 s.
    Routine endE();

    static void reflect(engine::Type<VoTwoHandInput>& type);

protected:
    void awake() override;
};

/// On a rig body: when it bumps into something, both arm pivots are pulled toward `target` for a
/// quarter of a second, then snap back.
class VoSpine2Hand : public engine::Script {
public:
    Ref<VoActor> actor;
    Ref<engine::Object> target;
    std::array<engine::Vector3, 2> defaultPositions{};

    static void reflect(engine::Type<VoSpine2Hand>& type);

protected:
    void start() override;
    void onCollisionEnter(const engine::Collision& collision) override;

private:
    Routine reflexE();
};
