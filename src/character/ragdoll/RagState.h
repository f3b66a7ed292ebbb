#pragma once

#include "engine/core/Script.h"

#include <string>
#include <vector>

namespace engine {
class ActiveRagdoll;
}

class VoActor;

/// A movement state's authored stiffness: target pin and muscle weights, one entry per rig muscle in
/// rig order, applied when the state begins (at once, or blended over `time` seconds). It sits on a
/// state object, or below it, and hears the state machine's "onBeginState" and "onEndState".
class RagState : public engine::Script {
public:
    struct Muscie {
        /// The muscle's target's name; empty: skip this entry (the muscle keeps its weights).
        std::string name;
        float pinWeight = 1.0f;    ///< 0..1
        float muscleWeight = 1.0f; ///< 0..1
        float begin_pinWeight = 0.0f;
        float begin_muscleWeight = 0.0f;
        static void reflect(engine::Type<Muscie>& type);
    };

    Ref<VoActor> actor;
    /// 0: at once; above 0: blend over this many seconds; below 0: do nothing.
    float time = 0.5f;
    std::vector<Muscie> muscies;

    engine::ActiveRagdoll* ragrig() const;

    virtual Routine onBeginState();
    virtual void onEndState();
    /// The blend from the rig's current weights to the table's, one step a frame of scaled time.
    virtual Routine stateEnumerator();
    /// Editor tool: one entry per rig muscle, named after its target, with its current weights.
    void initMuscies();

    static void reflect(engine::Type<RagState>& type);

protected:
    void awake() override;
    /// The entries that address a rig muscle; a longer table is reported once and cut to the rig.
    std::size_t usable() const;

private:
    mutable bool reportedLength_ = false;
};

/// The fall state's table: applied at once; a free fall flails with growing random forces and spin
/// and gains air drag; a hanging body swings with the move stick.
class RagFall : public RagState {
public:
    float randomForce = 25.0f;  ///< Newtons, reached at 10 a second.
    float randomTorque = 50.0f; ///< Newton-metres, the spin's target.

    Routine onBeginState() override;
    void onEndState() override;

    static void reflect(engine::Type<RagFall>& type);

protected:
    void awake() override;

private:
    Routine dragE();
    Routine flailE();
    void clearDrag();
};

/// The jump state's table, blended.
class RagJump : public RagState {
public:
    static void reflect(engine::Type<RagJump>& type);
};
