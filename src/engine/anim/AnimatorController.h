#pragma once

#include "engine/anim/AnimationClip.h"
#include "engine/core/Ref.h"
#include "engine/scene/Resource.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    int nameHash = 0;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultValue = 0.0f; ///< For ints and bools too: 0 is false.
};

/// How a condition tests its parameter: a bool or trigger is set (If) or not (IfNot); a number is
/// above, below, equal to or not equal to the threshold (Equals and NotEqual for ints).
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int parameter = -1; ///< Index in the controller's parameters.
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
};

/// A way out of a state (or out of any state) into `destination`, taken when all its conditions
/// hold and, with an exit time, once the state's normalised time passes it.
struct AnimatorTransition {
    int destination = -1; ///< Index of a state of the same layer.
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    /// Normalised time of the source state; below 1 it is met once in every loop.
    float exitTime = 1.0f;
    /// Seconds when fixed, else a share of the source state's length.
    bool fixedDuration = true;
    float duration = 0.25f;
    /// Normalised time at which the destination starts.
    float offset = 0.0f;
};

/// One motion of a 1D blend: its clip plays fully at `threshold` of the blend parameter.
struct BlendMotion {
    Ref<AnimationClip> clip;
    float threshold = 0.0f;
};

struct AnimatorState {
    std::string name;
    int nameHash = 0;     ///< Stable hash of the name.
    int fullPathHash = 0; ///< Stable hash of "LayerName.StateName".
    float speed = 1.0f;   ///< Playback speed of the state; may be negative.
    /// The motion: one clip, or a 1D blend of clips on a float parameter (thresholds ascending).
    /// A state with neither holds its layer's base pose and lasts one second.
    Ref<AnimationClip> clip;
    int blendParameter = -1;
    std::vector<BlendMotion> blend;
    /// Registered StateMachineBehaviour class names, in call order.
    std::vector<std::string> behaviours;
    std::vector<AnimatorTransition> transitions;
};

struct AnimatorLayer {
    std::string name;
    /// 0..1: how much the layer overrides the layers below it, for the bones its motions key
    /// (layer 0 always counts fully).
    float weight = 1.0f;
    /// Whether the inverse-kinematics pass runs for this layer.
    bool ikPass = false;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    /// Transitions from whatever state plays; never into the state that already plays.
    std::vector<AnimatorTransition> anyStateTransitions;
    /// Behaviours called for every state of the layer, before the state's own.
    std::vector<std::string> behaviours;
};

/// An animator's graph: parameters, layers, states, transitions. Read from a ".controller.json"
/// resource (format in docs/architecture.md, "Animation") and shared by every animator that plays it.
class AnimatorController final : public Resource {
public:
    AnimatorController() = default;

    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorLayer>& layers() const { return layers_; }
    /// -1 when there is none of that name.
    int parameterIndex(std::string_view name) const;
    /// The state of a layer whose full-path hash or short-name hash is `hash`; -1 when none.
    int stateIndex(int layer, int hash) const;

    /// Reads a controller file; nullptr, logged with `origin`, when it is not one. Parts that do not
    /// fit (a transition to a missing state, a condition on a missing parameter, an unknown
    /// behaviour) are logged and left out.
    static std::unique_ptr<AnimatorController> fromJson(const nlohmann::json& doc, const std::string& origin);

private:
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorLayer> layers_;
};

} // namespace engine
