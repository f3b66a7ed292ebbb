/*
 * Keeps a list of enabled state nodes by hash and moves a current and a last node along as states
 * are entered. Nodes enter the list through add() and leave it through remove();
 * sendStateMessage() looks up the entered hash there, tells the old node, switches, then tells the
 * new one. The playback calls go straight to the animator found in awake() and leave the node
 * fields alone; without an animator speed() reads 0 and nothing is played.
 */
#include "foundation/core/StateMachineRoot.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "foundation/core/StateNode.h"

#include <algorithm>

REGISTER_TYPE(Quel::StateMachineRoot);

namespace Quel {

void StateMachineRoot::reflect(engine::Type<StateMachineRoot>& type)
{
    type.field("vCurState", &StateMachineRoot::vCurState)
        .field("vLastState", &StateMachineRoot::vLastState)
        .property("curStateName", &StateMachineRoot::curStateName)
        .property("speed", &StateMachineRoot::speed, &StateMachineRoot::setSpeed)
        .method("sendStateMessage", &StateMachineRoot::sendStateMessage)
        .method("forcePlayState", &StateMachineRoot::forcePlayState)
        .method("_stateChange", &StateMachineRoot::_stateChange, engine::Access::Private);
}

void StateMachineRoot::awake()
{
    animator_ = getComponentInChildren<engine::Animator>(false);
    if (!animator_) {
        engine::Log::error("animator == null", this);
    }
}

void StateMachineRoot::sendStateMessage(int stateHash)
{
    StateNode* state = getState(stateHash);
    if (!state) {
        // A state without a node object, or with its node disabled: nothing to switch to.
        engine::Log::error("state == null  stateHash=" + std::to_string(stateHash), this);
        // Returning before any message keeps the old node current: it gets no "onEndState" for an
        // entry that has no node.
        return;
    }
    // The old node is told first, while curState() still returns it. For a layer 0 node, receivers
    // of the two later messages see the new node there and the old one in lastState(). The first
    // entry has no old node and so sends no "onEndState".
    if (StateNode* old = vCurState.get()) {
        old->object().broadcastMessage("onEndState", engine::Value(old),
                                       engine::SendOptions::RequireReceiver);
    }
    _stateChange(state);
    object().sendMessage("onStateChange", engine::Value(state));
    state->object().broadcastMessage("onBeginState", engine::Value(state),
                                     engine::SendOptions::RequireReceiver);
}

void StateMachineRoot::_stateChange(StateNode* state)
{
    if (state->layer != 0) {
        engine::Log::error("//todo...  state.layer != 0", this);
        return;
    }
    // vLastState must take the old node before vCurState is overwritten. Entering the current
    // state again makes both the same node.
    vLastState = vCurState;
    vCurState = state;
}

StateNode* StateMachineRoot::getState(int stateHash) const
{
    auto it = std::find_if(states.begin(), states.end(),
                           [stateHash](const auto& p) { return p.first == stateHash; });
    return it == states.end() ? nullptr : it->second.get();
}

void StateMachineRoot::add(int hash, StateNode* state)
{
    states.emplace_back(hash, state);
}

void StateMachineRoot::remove(int hash, StateNode* state)
{
    auto it = std::find_if(states.begin(), states.end(), [hash, state](const auto& p) {
        // Both must match because nodes can share a hash: with (7, A) and (7, B) listed, removing
        // B leaves A for getState(7).
        return p.first == hash && p.second.get() == state;
    });
    if (it != states.end()) {
        states.erase(it);
    }
}

StateNode* StateMachineRoot::curState() const
{
    return vCurState.get();
}

StateNode* StateMachineRoot::lastState() const
{
    return vLastState.get();
}

std::string StateMachineRoot::curStateName() const
{
    const StateNode* s = vCurState.get();
    return s ? s->object().name() : std::string();
}

void StateMachineRoot::forcePlayState(const std::string& stateName, float transitionDuration,
                                      float normalizedTime, int layer)
{
    if (stateName.empty()) {
        engine::Log::error("stateName.Length == 0", this);
    }
    if (engine::Animator* a = animator_.get()) {
        // The animator takes the layer before the start time, the reverse of this method's own
        // parameters.
        a->crossFade(stateName, transitionDuration, layer, normalizedTime);
    }
}

float StateMachineRoot::speed() const
{
    const engine::Animator* a = animator_.get();
    return a ? a->speed() : 0.0f;
}

void StateMachineRoot::setSpeed(float v)
{
    if (engine::Animator* a = animator_.get()) {
        a->setSpeed(v);
    }
}

} // namespace Quel
