#pragma once

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorIK.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/StableHash.h"
#include "engine/core/Component.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class StateMachineBehaviour;
template <class T>
class Type;

/// What an animator reports of a state playing on one of its layers. All zero for no state.
struct AnimatorStateInfo {
    int fullPathHash = 0;  ///< stableHash("LayerName.StateName")
    int shortNameHash = 0; ///< stableHash("StateName")
    /// Loops played plus the share of the current one: it keeps growing past 1, also for a state
    /// whose motion does not loop (which then holds its last pose).
    float normalizedTime = 0.0f;
    float length = 0.0f; ///< Seconds of one loop at speed 1.
    float speed = 0.0f;  ///< The state's own speed.
    bool loop = false;

    /// Whether `name` is the state's short name or its "LayerName.StateName".
    bool isName(std::string_view name) const
    {
        int h = stableHash(name);
        return h == shortNameHash || h == fullPathHash;
    }
};

/// The skeleton bones the animator knows by role (for the inverse-kinematics pass), found by name
/// below its object: Hips, Spine, Chest, Head, LUpperArm, LForearm, LHand, RUpperArm, RForearm,
/// RHand, LThigh, LShin, LFoot, RThigh, RShin, RFoot.
enum class HumanBone {
    Hips,
    Spine,
    Chest,
    Head,
    LeftUpperArm,
    LeftLowerArm,
    LeftHand,
    RightUpperArm,
    RightLowerArm,
    RightHand,
    LeftUpperLeg,
    LeftLowerLeg,
    LeftFoot,
    RightUpperLeg,
    RightLowerLeg,
    RightFoot,
};

/// Plays a controller's state machines on the skeleton below its object, once a frame in the
/// frame's animation step: each layer runs its transitions and cross-fades, the layers' motions are
/// sampled and blended into the whole pose of the skeleton (every bone's local rotation, each frame
/// anew: a bone that no motion keys gets its bound rotation back), then the inverse-kinematics pass
/// calls the IAnimatorIK components on this object once per IK layer and meets the goals they set.
/// The animator never moves its own object (no root motion).
///
/// Timing: a layer enters its default state on the animator's first update. Play and cross-fade
/// requests take effect at the next update (the last request of a frame for a layer wins, so asking
/// twice is asking once); the transition begins there, and the entered state's behaviours hear of it
/// at once. Transitions out of a state are not looked at while it is being faded into, and a
/// transition in progress is not cut short by another of the controller's; a play or cross-fade
/// request does cut it short, fading on from the pose it had reached.
///
/// A missing state, parameter or bone is logged as a warning and changes nothing.
class Animator final : public Component {
public:
    /// The graph this animator plays. A different one is taken up at the next update, from its
    /// default states, with its parameters' defaults.
    Ref<AnimatorController> controller;

    Animator();
    ~Animator() override;

    static int stringToHash(std::string_view name) { return stableHash(name); }

    /// Multiplies every state's speed and every transition's pace; 1 by default, may be 0.
    float speed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }

    // --- parameters ---

    float getFloat(const std::string& name) const;
    void setFloat(const std::string& name, float value);
    int getInteger(const std::string& name) const;
    void setInteger(const std::string& name, int value);
    /// Also reads a trigger: set until a transition takes it.
    bool getBool(const std::string& name) const;
    void setBool(const std::string& name, bool value);
    /// A trigger stays set until a transition whose conditions use it is taken.
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);

    // --- layers and states ---

    int layerCount() const;
    /// Empty when there is no such layer.
    std::string getLayerName(int layer) const;
    /// -1 when there is none of that name.
    int getLayerIndex(const std::string& name) const;
    float getLayerWeight(int layer) const;
    void setLayerWeight(int layer, float weight);

    AnimatorStateInfo getCurrentAnimatorStateInfo(int layer) const;
    /// The state being faded into; all zero when the layer is in no transition.
    AnimatorStateInfo getNextAnimatorStateInfo(int layer) const;
    bool isInTransition(int layer) const;
    /// `stateHash`: a full-path or short-name hash.
    bool hasState(int layer, int stateHash) const;

    /// Switches to a state at once, at `normalizedTime`. `state`: its name or "LayerName.StateName";
    /// a hash is either one's. `layer` -1: the first layer that has the state.
    void play(const std::string& state, int layer = -1, float normalizedTime = 0.0f);
    void play(int stateHash, int layer = -1, float normalizedTime = 0.0f);
    /// Fades into a state over `normalizedDuration` of that state's length, starting it at
    /// `normalizedTimeOffset`. Fading into the state already being faded into changes nothing.
    void crossFade(const std::string& state, float normalizedDuration, int layer = -1,
                   float normalizedTimeOffset = 0.0f);
    void crossFade(int stateHash, float normalizedDuration, int layer = -1,
                   float normalizedTimeOffset = 0.0f);
    /// The same over `seconds`, starting the state `offsetSeconds` in.
    void crossFadeInFixedTime(const std::string& state, float seconds, int layer = -1,
                              float offsetSeconds = 0.0f);
    void crossFadeInFixedTime(int stateHash, float seconds, int layer = -1, float offsetSeconds = 0.0f);

    // --- inverse kinematics (goals count in the pass in which they are set) ---

    /// World position the hand reaches for, moved there by the position weight (0..1).
    void setIKPosition(AvatarIKGoal goal, const Vector3& position);
    void setIKPositionWeight(AvatarIKGoal goal, float weight);
    /// World rotation the hand turns to, by the rotation weight (0..1).
    void setIKRotation(AvatarIKGoal goal, const Quaternion& rotation);
    void setIKRotationWeight(AvatarIKGoal goal, float weight);
    Vector3 getIKPosition(AvatarIKGoal goal) const;
    float getIKPositionWeight(AvatarIKGoal goal) const;
    Quaternion getIKRotation(AvatarIKGoal goal) const;
    float getIKRotationWeight(AvatarIKGoal goal) const;
    /// The head turns toward a world point by the look-at weight (0..1).
    void setLookAtPosition(const Vector3& position);
    void setLookAtWeight(float weight);

    /// The bone of that role below this object, nullptr when the skeleton has none. Bones are found
    /// on the first update (or the first call of this).
    Transform* boneTransform(HumanBone bone);

    /// Advances by `deltaSeconds` now, as the frame's animation step does with the frame's time.
    void update(float deltaSeconds);

    static void reflect(Type<Animator>& type);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    struct Playing {
        int state = -1;
        float time = 0.0f; ///< normalised
    };
    struct Request {
        int state = -1;
        bool fade = false;
        bool fixedDuration = false;
        float duration = 0.0f; ///< seconds or a share of the state's length
        bool fixedOffset = false;
        float offset = 0.0f; ///< seconds or normalised
    };
    struct Layer;
    struct Goal {
        Vector3 position{0.0f};
        Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
        float positionWeight = 0.0f;
        float rotationWeight = 0.0f;
    };

    void takeUpController();
    bool ready() const;
    int parameter(std::string_view name, AnimatorParameterType type, const char* what) const;
    /// The layer and state a request names; false (logged) when there is none.
    bool resolve(int hash, int& layer, int& state, std::string_view shown) const;
    void request(int hash, std::string_view shown, int layer, Request r);

    float stateLength(int layer, int state) const;
    AnimatorStateInfo info(int layer, const Playing& p) const;
    void stepLayer(int index, float dt);
    void startTransition(int index, int state, float seconds, float offset);
    bool transitionHolds(const AnimatorTransition& t, const Playing& from, float advance) const;
    void consumeTriggers(const AnimatorTransition& t);
    void enter(int index, int state);

    void bindSkeleton();
    void samplePlaying(int layer, const Playing& p, const Skeleton::Pose& base, Skeleton::Pose& out,
                       Skeleton::Mask& keyed);
    void evaluatePose();
    void runIK();

    float speed_ = 1.0f;
    const AnimatorController* taken_ = nullptr; ///< the controller whose parameters and layers are set up
    InstanceId takenId_;
    std::vector<float> values_;
    std::vector<std::unique_ptr<Layer>> layers_;
    Skeleton skeleton_;
    std::vector<int> humanBones_;
    Skeleton::Pose pose_, scratchA_, scratchB_, blendPose_;
    Skeleton::Mask keyed_, keyedB_, blendKeyed_;
    std::vector<Ref<Component>> ikListeners_;
    Goal goals_[2];
    Vector3 lookAtPosition_{0.0f};
    float lookAtWeight_ = 0.0f;
};

} // namespace engine
