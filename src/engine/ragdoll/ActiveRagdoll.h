#pragma once

#include "engine/core/Component.h"
#include "engine/ragdoll/Drives.h"
#include "engine/ragdoll/Muscle.h"

#include <functional>
#include <vector>

namespace engine {

class RagdollSystem;
template <class T>
class Type;

/// An active ragdoll: bodies that follow an animated pose with adjustable strength. Each muscle's
/// body is pulled toward its target's pose by two drives, each scaled by its weight (the muscle's
/// times the rig's), before every physics substep:
/// - the pin drive: a world-space spring and damper on the body's position and rotation, clamped
///   to a few g;
/// - the muscle drive: a spring in joint space toward the target's rotation relative to its
///   parent's target, a quaternion, damped on the relative spin and limited by the muscle's torque.
///
/// The targets are read once a frame, in the animation phase after the animators: first the read
/// listeners run (they may bend targets and push bodies), then the targets' poses are taken for the
/// frame's drives.
///
/// At creation the rig steadies itself: parent and child masses are brought within 0.8..1.2 of each
/// other (keeping the total), parents' inertia is raised toward their children's, jointed pairs do
/// not collide, bodies do not sleep. Every body's speed is clamped before each substep and after
/// each fixed step.
class ActiveRagdoll final : public Component {
public:
    /// The animated root the targets hang below (the actor): teleport moves it with the bodies.
    Ref<Object> targetRoot;
    /// In rig order; scene data, so it is there before any creation step.
    std::vector<Muscle> muscles;
    /// 0..1, multiplying every muscle's weights.
    float pinWeight = 1.0f;
    float muscleWeight = 1.0f;
    /// The pin drive: spring frequency (radians per second), damping ratio, and the most it
    /// accelerates a body, in g.
    float pinFrequency = 15.0f;
    float pinDamping = 1.0f;
    float pinMaxAcceleration = 3.0f;
    /// The muscle drive: spring frequency (radians per second) and damping ratio. Explicit drives
    /// stay stable up to about 0.4 / substep (40 at two substeps of 0.01 s).
    float muscleFrequency = 20.0f;
    float muscleDamping = 1.0f;
    /// Metres per second and radians per second no body goes beyond.
    float maxSpeed = 20.0f;
    float maxSpin = 60.0f;

    ActiveRagdoll();
    ~ActiveRagdoll() override;

    /// The muscle's target minus its body, world metres, as of the last read of the pose.
    Vector3 positionOffset(int muscle) const;

    /// Calls `callback` each time the rig reads the animated pose, while `owner` lives.
    int addReadListener(Component& owner, std::function<void()> callback);
    void removeReadListener(int id);

    /// Moves the target root to `position` and `rotation`, and every body by the same rigid move
    /// (or, with `moveToTarget`, onto its target), with all velocities cleared.
    void teleport(const Vector3& position, const Quaternion& rotation, bool moveToTarget = false);

    /// Times a body's speed or spin was clamped: instability shows up here.
    int clampCount() const { return clampCount_; }

    static void reflect(Type<ActiveRagdoll>& type);

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    friend class RagdollSystem;

    struct Live {
        int parent = -1;
        Vector3 targetPosition{0.0f};
        Quaternion targetRotation{1.0f, 0.0f, 0.0f, 0.0f};
        Quaternion relativeTarget{1.0f, 0.0f, 0.0f, 0.0f};
        /// How fast the target moved and turned between the last two reads.
        Vector3 targetVelocity{0.0f};
        Vector3 targetSpin{0.0f};
        float reducedInertia = 0.0f;
    };
    struct State {
        bool valid = false;
        Vector3 position{0.0f};
        Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vector3 velocity{0.0f};
        Vector3 spin{0.0f};
        Vector3 velocityChange{0.0f};
        Vector3 spinChange{0.0f};
        Vector3 torque{0.0f};
    };
    struct Listener {
        int id;
        Ref<Component> owner;
        std::function<void()> callback;
    };

    void steady();
    /// Takes the targets' poses; `seconds` since the last take gives their velocities (0: none).
    void takeTargets(float seconds);
    /// The frame's read: listeners, then the targets.
    void readPose();
    /// Both drives for a substep of `h` seconds.
    void drive(float h);
    void clampSpeeds();

    std::vector<Live> live_;
    std::vector<State> states_;
    std::vector<Listener> listeners_;
    std::vector<Listener> calling_;
    int nextListener_ = 1;
    int clampCount_ = 0;
};

} // namespace engine
