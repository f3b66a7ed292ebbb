#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Script.h"

#include <string>

namespace engine {
template <class T>
class Type;
}

namespace Quel {

class StateMachineRoot;

/// The code side of one animator state: an object named exactly like the state, at any depth below
/// the `StateMachineRoot`. It answers questions about the animator, forces the animator into its
/// state and drives the animator flag named like it. Its base receivers of "onBeginState" and
/// "onEndState" play and stop the first sound and effect below it; a subclass's receivers take their
/// place and may call these.
class StateNode : public engine::Script {
public:
    /// The animator layer of the state.
    int layer = 0;
    /// The state's full-path hash: of the layer's name, "." and the object's name.
    int vHash = 0;

    StateMachineRoot* stateMachineRoot() const { return stateMachineRoot_.get(); }
    void setStateMachineRoot(StateMachineRoot* root) { stateMachineRoot_ = root; }
    const std::string& stateName() const { return object().name(); }
    int hash() const { return vHash; }
    engine::Animator* animator() const;

    virtual void onBeginState();
    virtual void onEndState();

    /// The first audio source on or below the object, inactive ones included: -1 stops it, any other
    /// index plays it.
    virtual void playAudio(int index);
    /// The first particle effect on or below the object: -1 stops it, any other index activates its
    /// object and plays it.
    virtual void playParticleSystem(int index);
    virtual bool hashEquals(int fullPathHash) const { return fullPathHash == vHash; }

    /// Cross-fades the animator into this state over `transitionDuration` seconds.
    void forcePlay(float transitionDuration = 0.1f);
    void _forcePlay() { forcePlay(0.1f); }
    void doMyTrigger();
    /// Sets the flag named like the node; with `stopTime` above 0 sets it back after that many
    /// seconds of game time (each call on its own).
    void doMyBool(bool v, float stopTime = -1.0f);
    bool getMyBool() const;

    /// The animator's record of this state on the node's layer: the state being faded into when that
    /// is this one, else the current state when that is; else an error and an all-zero record.
    engine::AnimatorStateInfo animatorStateInfo() const;
    /// From the first frame of a fade into this state to the end of the fade out of it.
    bool inThisState() const;
    bool inThisTransition() const;
    /// -1, with "not in this State", when the state is not playing.
    float normalizedTime() const;
    float curNormalizedTime() const;

    static void reflect(engine::Type<StateNode>& type);

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    Routine setMyBoolLaterE(bool v, float stopTime);
    bool isThisState(const engine::AnimatorStateInfo& info) const { return hashEquals(info.fullPathHash); }

    Ref<StateMachineRoot> stateMachineRoot_;
};

/// A node of an actor's state machine, whose root is the actor `TActor` (a `StateMachineRoot`).
template <class TActor>
class StateNodeOf : public StateNode {
public:
    /// The root as a `TActor`; none when the root is of another class.
    TActor* actor() const { return dynamic_cast<TActor*>(stateMachineRoot()); }
};

} // namespace Quel
