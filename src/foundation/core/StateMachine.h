#pragma once

#include "engine/anim/StateMachineBehaviour.h"

namespace Quel {

/// Attached to the states (or the layers) of an animator's controller: tells the
/// `StateMachineRoot` on the animator object's parent of every state entry.
class StateMachine : public engine::StateMachineBehaviour {
public:
    void onStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state,
                      int layerIndex) override;

    /// Sub-state machines are not supported: entering or leaving one is logged.
    void onStateMachineEnter(engine::Animator& animator, int stateMachinePathHash);
    void onStateMachineExit(engine::Animator& animator, int stateMachinePathHash);
};

} // namespace Quel
