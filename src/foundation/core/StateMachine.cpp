/*
 * Passes animator state changes on to a StateMachineRoot found on the parent of the animator's
 * object. Only entering a state is forwarded; nested state machines are merely logged.
 */
#include "foundation/core/StateMachine.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "foundation/core/StateMachineRoot.h"

REGISTER_STATE_MACHINE_BEHAVIOUR(Quel::StateMachine);

namespace Quel {

void StateMachine::onStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state,
                                int layerIndex)
{
    // Only the direct parent is searched: a root on the animator's own object or further up is not
    // found, and the state change is then logged and dropped.
    engine::Object* parent = animator.object().parent();
    StateMachineRoot* root = parent ? parent->getComponent<StateMachineRoot>() : nullptr;
    if (!root) {
        engine::Log::error("stateMachineRoot == null", &animator);
        return;
    }
    // The hash is all the root receives; the layer index is not passed on.
    root->sendStateMessage(state.fullPathHash);
}

void StateMachine::onStateMachineEnter(engine::Animator& animator, int stateMachinePathHash)
{
    engine::Log::error(textForm() + ".OnStateMachineEnter", this);
}

void StateMachine::onStateMachineExit(engine::Animator& animator, int stateMachinePathHash)
{
    engine::Log::error(textForm() + ".OnStateMachineExit", this);
}

} // namespace Quel
