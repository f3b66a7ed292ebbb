#pragma once

#include "engine/core/Script.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {
class Animator;
template <class T>
class Type;
} // namespace engine

namespace Quel {

class StateNode;

/// The code side of an animator's state graph. Each state S of layer 0 is played by a `StateNode` on
/// a descendant object named S; the animator sits on a direct child of this object, its states
/// carrying the `StateMachine` behaviour. On each state entry the root sends "onEndState" to the old
/// node's object and below, "onStateChange" to its own object and "onBeginState" to the new node's
/// object and below, each with the node as argument.
class StateMachineRoot : public engine::Script {
public:
    /// The registered nodes by state hash, in registration order; a node is listed while enabled.
    std::vector<std::pair<int, Ref<StateNode>>> states;
    Ref<StateNode> vCurState;
    Ref<StateNode> vLastState;

    /// The state switch for an entered state (its full-path hash).
    void sendStateMessage(int stateHash);
    /// The first node registered under the hash, none when there is none.
    StateNode* getState(int stateHash) const;
    void add(int hash, StateNode* state);
    /// Removes the first pair of that hash and node.
    void remove(int hash, StateNode* state);

    StateNode* curState() const;
    StateNode* lastState() const;
    /// The current node's object name, empty without one.
    std::string curStateName() const;

    engine::Animator* animator() const { return animator_.get(); }
    void setAnimator(engine::Animator* a) { animator_ = a; }

    /// Cross-fades the animator into the state of that name over `transitionDuration` of its length,
    /// starting it at `normalizedTime`.
    void forcePlayState(const std::string& stateName, float transitionDuration, float normalizedTime = 0.0f,
                        int layer = 0);
    float speed() const;
    void setSpeed(float v);

    static void reflect(engine::Type<StateMachineRoot>& type);

protected:
    void awake() override;

private:
    void _stateChange(StateNode* state);

    Ref<engine::Animator> animator_;
};

} // namespace Quel
