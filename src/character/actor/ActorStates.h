#pragma once

#include "foundation/core/StateNode.h"

namespace Quel::Actor {

class Actor;

/// The fall state. Other states call `enter()` every frame; `forcePlay()` knocks the actor over.
class Fall : public StateNodeOf<Actor> {
public:
    /// Cross-fades into the fall state in 0.1 s.
    void forcePlay() { StateNode::forcePlay(0.1f); }
    /// Whether the actor must fall now; never in the base.
    virtual bool fallTest() { return false; }
    /// When `fallTest()` holds: clears the ground, cross-fades into the fall state, true.
    bool enter();

    /// The by-name "onBeginState": the base receiver, then `stateEnumerator()` as a routine.
    virtual Routine onBeginStateE();
    void onEndState() override;
    /// Until the state ends: wait for ground within 0.5 m, then cross-fade to idle.
    virtual Routine stateEnumerator();

    static void reflect(engine::Type<Fall>& type);

protected:
    void awake() override;
};

/// The idle state: falls when the fall test holds.
class Idle : public StateNodeOf<Actor> {
public:
    void forcePlay() { StateNode::forcePlay(0.1f); }
    /// The by-name "onBeginState": the base receiver, then `stateEnumerator()` as a routine.
    virtual Routine onBeginStateE();
    void onEndState() override;
    virtual Routine stateEnumerator();

    static void reflect(engine::Type<Idle>& type);

protected:
    void awake() override;
};

/// The jump state; the player's adds everything but the registration.
class Jump : public StateNodeOf<Actor> {
public:
    static void reflect(engine::Type<Jump>& type);

protected:
    void awake() override;
};

/// The move state: the move direction, the facing and the horizontal velocity, and the turn toward
/// the facing that runs every frame whatever the state.
class Move : public StateNodeOf<Actor> {
public:
    float velocity = 5.0f;      ///< Metres per second at full stick.
    float turnVelocity = 15.0f; ///< Full turns per second.
    engine::Vector3 direction{0.0f}; ///< World move direction, length 0..1.
    float directionM = 0.0f;         ///< The length of `direction`.
    engine::Quaternion faceDirection{1.0f, 0.0f, 0.0f, 0.0f};

    engine::Vector3 curVelocity() const { return _curVelocity; }

    /// The move input, once a frame while the stick is held: sets the walk blend "move" and gains
    /// speed toward `velocity` x the stick's length in a tenth of a second.
    void setMoveDirection(engine::Vector3 v);
    /// Looks along `v` (world), up the state object's up; a zero or vertical `v` keeps the facing.
    void setFaceDirection(engine::Vector3 v);
    void setFaceDirectionByMove() { setFaceDirection(direction); }
    /// Looks along the main camera's forward, flattened.
    void setFaceDirectionByCamera();
    void onEndState() override;

    static void reflect(engine::Type<Move>& type);

protected:
    void awake() override;
    void update() override;

    engine::Vector3 _curVelocity{0.0f};
};

/// The generic forms: a typed actor for the states of an actor class `TActor`.
template <class TActor>
class FallOf : public Fall {
public:
    TActor* actor() const { return dynamic_cast<TActor*>(stateMachineRoot()); }
};
template <class TActor>
class IdleOf : public Idle {
public:
    TActor* actor() const { return dynamic_cast<TActor*>(stateMachineRoot()); }
};
template <class TActor>
class JumpOf : public Jump {
public:
    TActor* actor() const { return dynamic_cast<TActor*>(stateMachineRoot()); }
};
template <class TActor>
class MoveOf : public Move {
public:
    TActor* actor() const { return dynamic_cast<TActor*>(stateMachineRoot()); }
};

} // namespace Quel::Actor
