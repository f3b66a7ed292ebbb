/*
 * Advances a controller's layered state machines over time and writes the resulting bone rotations
 * to a skeleton. Parameter setters and play or cross-fade calls leave values and one pending
 * request per layer; update then steps the layers in order, evaluates the pose and runs inverse
 * kinematics on top. The controller supplies the immutable graph, while values_ and layers_ hold
 * the running state and share its indexes, so both are rebuilt when another controller is taken
 * up. State times are counted in loops and fade times in seconds, with conversions through the
 * state's current length.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/anim/TwoBoneIK.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/MathQuaternion.h"
#include "engine/core/Transform.h"
#include "engine/core/Type.h"
#include "engine/core/World.h"

#include <cmath>

namespace engine {

REGISTER_TYPE(engine::Animator);

namespace {

// Transitions end once this close to their duration, so that n frames of 1/n seconds end on the nth.
constexpr float kTimeEpsilon = 1e-5f;

// Indexed by the value of HumanBone: bindSkeleton walks this list in order and boneTransform looks
// up by enumerator, so the order here must follow the enum.
constexpr const char* kHumanBoneNames[] = {
    "Hips",     "Spine", "Chest",  "Head",  "LUpperArm", "LForearm", "LHand", "RUpperArm",
    "RForearm", "RHand", "LThigh", "LShin", "LFoot",     "RThigh",   "RShin", "RFoot",
};
constexpr int kHumanBoneCount = static_cast<int>(sizeof(kHumanBoneNames) / sizeof(kHumanBoneNames[0]));
// Compares counts only; two swapped names would still compile.
static_assert(kHumanBoneCount == static_cast<int>(HumanBone::RightFoot) + 1);

const char* typeText(AnimatorParameterType type)
{
    switch (type) {
    case AnimatorParameterType::Float:
        return "float";
    case AnimatorParameterType::Int:
        return "int";
    case AnimatorParameterType::Bool:
        return "bool";
    case AnimatorParameterType::Trigger:
        return "trigger";
    }
    return "?";
}

// The two motions of a 1D blend around `value` and how far from the first to the second (b is -1
// when one motion plays alone).
struct BlendPick {
    int a = -1;
    int b = -1;
    // Share of b in the mix, from 0 (all a) to 1 (all b).
    float t = 0.0f;
};

// Expects thresholds in ascending order. With thresholds 0, 2 and 6, a value of 3 gives {1, 2,
// 0.25}; values at or beyond either end play the end motion alone. An empty blend yields a = -1,
// which callers avoid by testing state.blend first, since they index with a unchecked.
BlendPick pick(const AnimatorState& state, float value)
{
    const auto& m = state.blend;
    const int n = static_cast<int>(m.size());
    if (n == 0) {
        return {};
    }
    if (value <= m.front().threshold) {
        return {0, -1, 0.0f};
    }
    if (value >= m.back().threshold) {
        return {n - 1, -1, 0.0f};
    }
    for (int i = 0; i + 1 < n; ++i) {
        float lo = m[static_cast<std::size_t>(i)].threshold;
        float hi = m[static_cast<std::size_t>(i + 1)].threshold;
        if (value >= lo && value <= hi) {
            // Equal thresholds would divide by zero, so they take the first motion. A value
            // exactly on an inner threshold matches the lower pair first, with t = 1.
            return {i, i + 1, hi > lo ? (value - lo) / (hi - lo) : 0.0f};
        }
    }
    // Reached when no comparison holds, as with a NaN value.
    return {n - 1, -1, 0.0f};
}

float clipLength(const Ref<AnimationClip>& clip)
{
    // A state without a clip counts as one second long, so its time still advances and exit times
    // can still be met.
    return clip ? clip->length() : 1.0f;
}

} // namespace

// The running state of one layer, at the same index as its definition in the controller.
struct Animator::Layer {
    // Set by the first step, which enters the default state.
    bool entered = false;
    Playing current;
    Playing next; ///< state -1 when in no transition
    // Seconds into the fade, scaled by the animator's speed but not by the speeds of the states.
    float elapsed = 0.0f;
    float duration = 0.0f;
    // Holds one request at most: a later one overwrites it, and stepLayer takes it out.
    std::optional<Request> request;
    // Starts from the controller's value; layer 0 ignores it and counts as 1.
    float weight = 1.0f;
    /// After a cut-short transition, the pose reached then stands in for the current state.
    bool frozen = false;
    // lastPose is the layer's own result from its latest evaluation, before its weight is applied;
    // frozenPose is the copy kept when a fade is cut short.
    Skeleton::Pose frozenPose, lastPose;
    Skeleton::Mask frozenMask, lastMask;
    std::vector<std::unique_ptr<StateMachineBehaviour>> layerBehaviours;
    // The outer index is the state's index in the layer.
    std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> stateBehaviours;
};

// Constructor and destructor are defined here because destroying the unique_ptr<Layer> elements
// needs the complete Layer type, which the header only declares.
Animator::Animator() = default;
Animator::~Animator() = default;

void Animator::reflect(Type<Animator>& type)
{
    using A = Animator;
    // The casts below select the overloads that take a state name rather than a hash.
    type.field("controller", &A::controller)
        .property("speed", &A::speed, &A::setSpeed)
        .method("getFloat", &A::getFloat)
        .method("setFloat", &A::setFloat)
        .method("getInteger", &A::getInteger)
        .method("setInteger", &A::setInteger)
        .method("getBool", &A::getBool)
        .method("setBool", &A::setBool)
        .method("setTrigger", &A::setTrigger)
        .method("resetTrigger", &A::resetTrigger)
        .method("play", static_cast<void (A::*)(const std::string&, int, float)>(&A::play))
        .method("crossFade", static_cast<void (A::*)(const std::string&, float, int, float)>(&A::crossFade))
        .method("crossFadeInFixedTime",
                static_cast<void (A::*)(const std::string&, float, int, float)>(&A::crossFadeInFixedTime))
        .method("isInTransition", &A::isInTransition);
}

void Animator::onEnable()
{
    World::current().service<AnimationSystem>().add(*this);
}

void Animator::onDisable()
{
    // The world or its animation system may already be gone when a component is disabled, so both
    // are looked up with a null check.
    if (World* w = World::currentOrNull()) {
        if (auto* system = w->findService<AnimationSystem>()) {
            system->remove(*this);
        }
    }
}

// --- controller -----------------------------------------------------------------------------------

void Animator::takeUpController()
{
    const AnimatorController* c = controller.get();
    // The id is compared as well as the address, because a new controller can be allocated where a
    // destroyed one used to be.
    if (c == taken_ && (!c || c->id() == takenId_)) {
        return;
    }
    taken_ = c;
    takenId_ = c ? c->id() : InstanceId{};
    // Dropping the layers also destroys their behaviours, pending requests and fades; a null
    // controller leaves the animator empty.
    values_.clear();
    layers_.clear();
    if (!c) {
        return;
    }
    // One float per parameter, whatever its type, in the controller's order; the index from
    // parameterIndex is used directly on this list.
    for (const AnimatorParameter& p : c->parameters()) {
        values_.push_back(p.defaultValue);
    }
    for (const AnimatorLayer& def : c->layers()) {
        auto layer = std::make_unique<Layer>();
        layer->weight = def.weight;
        for (const std::string& name : def.behaviours) {
            // A name that yields no behaviour is skipped.
            if (auto b = StateMachineBehaviour::create(name)) {
                // For a behaviour of the whole layer, this holds the layer's name.
                b->stateName_ = def.name;
                layer->layerBehaviours.push_back(std::move(b));
            }
        }
        for (const AnimatorState& state : def.states) {
            // Added even for a state without behaviours, so that the list index stays equal to the
            // state index.
            auto& list = layer->stateBehaviours.emplace_back();
            for (const std::string& name : state.behaviours) {
                if (auto b = StateMachineBehaviour::create(name)) {
                    b->stateName_ = state.name;
                    list.push_back(std::move(b));
                }
            }
        }
        layers_.push_back(std::move(layer));
    }
}

bool Animator::ready() const
{
    // Const queries come through here too, so a newly assigned controller is set up on first use
    // and its parameters can be set before the first update. The cast is needed because that setup
    // changes members.
    const_cast<Animator*>(this)->takeUpController();
    return taken_ != nullptr;
}

// --- parameters -----------------------------------------------------------------------------------

int Animator::parameter(std::string_view name, AnimatorParameterType type, const char* what) const
{
    // Common lookup for the parameter accessors: returns an index valid in values_, or -1 after
    // logging, on which setters do nothing and getters return zero or false.
    if (!ready()) {
        Log::warning(std::string("Animator has no controller  ") + what + "=" + std::string(name), this);
        return -1;
    }
    int index = taken_->parameterIndex(name);
    if (index < 0) {
        Log::warning("Animator parameter does not exist  parameter=" + std::string(name), this);
        return -1;
    }
    const AnimatorParameter& p = taken_->parameters()[static_cast<std::size_t>(index)];
    // Types must match exactly; there is no conversion, so setFloat on an int parameter is
    // refused.
    if (p.type != type) {
        Log::warning("Animator parameter is a " + std::string(typeText(p.type)) + ", not a " +
                         typeText(type) + "  parameter=" + p.name,
                     this);
        return -1;
    }
    return index;
}

float Animator::getFloat(const std::string& name) const
{
    int i = parameter(name, AnimatorParameterType::Float, "parameter");
    return i < 0 ? 0.0f : values_[static_cast<std::size_t>(i)];
}

void Animator::setFloat(const std::string& name, float value)
{
    if (int i = parameter(name, AnimatorParameterType::Float, "parameter"); i >= 0) {
        values_[static_cast<std::size_t>(i)] = value;
    }
}

int Animator::getInteger(const std::string& name) const
{
    int i = parameter(name, AnimatorParameterType::Int, "parameter");
    return i < 0 ? 0 : static_cast<int>(values_[static_cast<std::size_t>(i)]);
}

void Animator::setInteger(const std::string& name, int value)
{
    if (int i = parameter(name, AnimatorParameterType::Int, "parameter"); i >= 0) {
        // Stored as a float, which represents integers exactly up to 16777216 in magnitude.
        values_[static_cast<std::size_t>(i)] = static_cast<float>(value);
    }
}

bool Animator::getBool(const std::string& name) const
{
    // A trigger reads as the bool it is until a transition takes it.
    bool trigger = ready() && [&] {
        // Finds out the type first, since parameter() accepts one type only. An unknown name falls
        // through as Bool and gets its warning there.
        int t = taken_->parameterIndex(name);
        return t >= 0 &&
               taken_->parameters()[static_cast<std::size_t>(t)].type == AnimatorParameterType::Trigger;
    }();
    int i =
        parameter(name, trigger ? AnimatorParameterType::Trigger : AnimatorParameterType::Bool, "parameter");
    return i >= 0 && values_[static_cast<std::size_t>(i)] != 0.0f;
}

void Animator::setBool(const std::string& name, bool value)
{
    if (int i = parameter(name, AnimatorParameterType::Bool, "parameter"); i >= 0) {
        values_[static_cast<std::size_t>(i)] = value ? 1.0f : 0.0f;
    }
}

void Animator::setTrigger(const std::string& name)
{
    if (int i = parameter(name, AnimatorParameterType::Trigger, "parameter"); i >= 0) {
        values_[static_cast<std::size_t>(i)] = 1.0f;
    }
}

void Animator::resetTrigger(const std::string& name)
{
    if (int i = parameter(name, AnimatorParameterType::Trigger, "parameter"); i >= 0) {
        values_[static_cast<std::size_t>(i)] = 0.0f;
    }
}

// --- layers and states ----------------------------------------------------------------------------

int Animator::layerCount() const
{
    // Bounds checks against this count do double duty: a layer index that passes also implies that
    // taken_ is set and that layers_ matches it.
    return ready() ? static_cast<int>(layers_.size()) : 0;
}

std::string Animator::getLayerName(int layer) const
{
    if (layer < 0 || layer >= layerCount()) {
        return {};
    }
    return taken_->layers()[static_cast<std::size_t>(layer)].name;
}

int Animator::getLayerIndex(const std::string& name) const
{
    // The first layer wins when names repeat.
    for (int i = 0; i < layerCount(); ++i) {
        if (taken_->layers()[static_cast<std::size_t>(i)].name == name) {
            return i;
        }
    }
    return -1;
}

float Animator::getLayerWeight(int layer) const
{
    if (layer < 0 || layer >= layerCount()) {
        return 0.0f;
    }
    return layer == 0 ? 1.0f : layers_[static_cast<std::size_t>(layer)]->weight;
}

void Animator::setLayerWeight(int layer, float weight)
{
    // Layer 0 is the base and stays at full weight, so requests for it are ignored, as are indexes
    // out of range.
    if (layer > 0 && layer < layerCount()) {
        layers_[static_cast<std::size_t>(layer)]->weight = math::clamp01(weight);
    }
}

float Animator::stateLength(int layer, int state) const
{
    // Indexes must be valid; callers check them. A blend's length mixes its two motions' lengths,
    // as both run on the same normalised time: clips of 1 s and 2 s at t = 0.25 give 1.25 s. The
    // length therefore changes with the blend parameter.
    const AnimatorState& s =
        taken_->layers()[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)];
    if (!s.blend.empty()) {
        BlendPick p = pick(s, values_[static_cast<std::size_t>(s.blendParameter)]);
        float a = clipLength(s.blend[static_cast<std::size_t>(p.a)].clip);
        return p.b < 0 ? a : math::lerp(a, clipLength(s.blend[static_cast<std::size_t>(p.b)].clip), p.t);
    }
    return clipLength(s.clip);
}

AnimatorStateInfo Animator::info(int layer, const Playing& p) const
{
    AnimatorStateInfo out;
    if (p.state < 0) {
        return out;
    }
    const AnimatorState& s =
        taken_->layers()[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(p.state)];
    out.fullPathHash = s.fullPathHash;
    out.shortNameHash = s.nameHash;
    out.normalizedTime = p.time;
    out.length = stateLength(layer, p.state);
    out.speed = s.speed;
    // The first motion answers for the whole blend.
    const Ref<AnimationClip>& clip = s.blend.empty() ? s.clip : s.blend.front().clip;
    out.loop = clip && clip->isLooping();
    return out;
}

AnimatorStateInfo Animator::getCurrentAnimatorStateInfo(int layer) const
{
    if (layer < 0 || layer >= layerCount()) {
        return {};
    }
    return info(layer, layers_[static_cast<std::size_t>(layer)]->current);
}

AnimatorStateInfo Animator::getNextAnimatorStateInfo(int layer) const
{
    if (layer < 0 || layer >= layerCount()) {
        return {};
    }
    return info(layer, layers_[static_cast<std::size_t>(layer)]->next);
}

bool Animator::isInTransition(int layer) const
{
    return layer >= 0 && layer < layerCount() && layers_[static_cast<std::size_t>(layer)]->next.state >= 0;
}

bool Animator::hasState(int layer, int stateHash) const
{
    return ready() && taken_->stateIndex(layer, stateHash) >= 0;
}

// Both references are in and out: state must come in as -1, because the search loop and the
// failure test read it, and a negative layer is replaced by the one found.
bool Animator::resolve(int hash, int& layer, int& state, std::string_view shown) const
{
    if (ready()) {
        if (layer >= 0) {
            state = taken_->stateIndex(layer, hash);
        } else {
            // Searches layers from the lowest up and stops at the first that has the state.
            for (int i = 0; i < layerCount() && state < 0; ++i) {
                state = taken_->stateIndex(i, hash);
                layer = state >= 0 ? i : -1;
            }
        }
    }
    if (state < 0) {
        Log::warning("Animator state not found  state=" + std::string(shown) +
                         "  layer=" + std::to_string(layer),
                     this);
        return false;
    }
    return true;
}

void Animator::request(int hash, std::string_view shown, int layer, Request r)
{
    int state = -1;
    if (resolve(hash, layer, state, shown)) {
        r.state = state;
        // Replaces the whole request, so nothing of an earlier one in the same frame survives.
        layers_[static_cast<std::size_t>(layer)]->request = r;
    }
}

void Animator::play(const std::string& state, int layer, float normalizedTime)
{
    // The fields in order are state, fade, fixedDuration, duration, fixedOffset and offset;
    // request() fills in the state once it is resolved.
    request(stableHash(state), state, layer, Request{-1, false, false, 0.0f, false, normalizedTime});
}

void Animator::play(int stateHash, int layer, float normalizedTime)
{
    request(stateHash, std::to_string(stateHash), layer,
            Request{-1, false, false, 0.0f, false, normalizedTime});
}

void Animator::crossFade(const std::string& state, float normalizedDuration, int layer,
                         float normalizedTimeOffset)
{
    // Duration and offset stay shares here; stepLayer converts the duration when it starts the
    // fade, using the length the state has then.
    request(stableHash(state), state, layer,
            Request{-1, true, false, normalizedDuration, false, normalizedTimeOffset});
}

void Animator::crossFade(int stateHash, float normalizedDuration, int layer, float normalizedTimeOffset)
{
    request(stateHash, std::to_string(stateHash), layer,
            Request{-1, true, false, normalizedDuration, false, normalizedTimeOffset});
}

void Animator::crossFadeInFixedTime(const std::string& state, float seconds, int layer, float offsetSeconds)
{
    // Both flags are set: the duration is used as it is, and the offset is divided by the state's
    // length when the fade starts.
    request(stableHash(state), state, layer, Request{-1, true, true, seconds, true, offsetSeconds});
}

void Animator::crossFadeInFixedTime(int stateHash, float seconds, int layer, float offsetSeconds)
{
    request(stateHash, std::to_string(stateHash), layer,
            Request{-1, true, true, seconds, true, offsetSeconds});
}

// --- the state machine ----------------------------------------------------------------------------

void Animator::enter(int index, int state)
{
    Layer& L = *layers_[static_cast<std::size_t>(index)];
    // During a fade the entered state sits in next; after an immediate switch it is already in
    // current. Callers must therefore place the state before calling this.
    const Playing& p = L.next.state == state ? L.next : L.current;
    // Copied before the callbacks run, so they are all told the same state info.
    const AnimatorStateInfo entered = info(index, p);
    // The lists do not change while they are called: a new controller is taken up at the next update.
    for (auto& b : L.layerBehaviours) {
        guarded(b.get(), [&] { b->onStateEnter(*this, entered, index); });
    }
    for (auto& b : L.stateBehaviours[static_cast<std::size_t>(state)]) {
        guarded(b.get(), [&] { b->onStateEnter(*this, entered, index); });
    }
}

// Begins a fade of the layer into a state, with seconds already scaled to real duration and offset
// in loops.
void Animator::startTransition(int index, int state, float seconds, float offset)
{
    Layer& L = *layers_[static_cast<std::size_t>(index)];
    // Already fading: only two sides can be blended, so the mix reached so far is frozen as the
    // outgoing side. The former target becomes current to keep its time running, but the frozen
    // pose is what gets shown.
    if (L.next.state >= 0) {
        L.frozen = true;
        L.frozenPose = L.lastPose;
        L.frozenMask = L.lastMask;
        L.current = L.next;
    } else {
        L.frozen = false;
    }
    L.next = Playing{state, offset};
    L.elapsed = 0.0f;
    L.duration = seconds;
    // Zero, negative and NaN durations switch at once, without a fade to divide by.
    if (!(seconds > 0.0f)) {
        L.current = L.next;
        L.next = Playing{};
        L.frozen = false;
    }
    // Comes last, because enter reads the slots set above.
    enter(index, state);
}

// Tests a transition against the step about to be made: advance is what from.time will gain, not
// yet added. Every condition must hold; with no conditions and no exit time the transition is
// taken at once.
bool Animator::transitionHolds(const AnimatorTransition& t, const Playing& from, float advance) const
{
    for (const AnimatorCondition& c : t.conditions) {
        float v = values_[static_cast<std::size_t>(c.parameter)];
        bool ok = false;
        switch (c.mode) {
        case AnimatorConditionMode::If:
            ok = v != 0.0f;
            break;
        case AnimatorConditionMode::IfNot:
            ok = v == 0.0f;
            break;
        case AnimatorConditionMode::Greater:
            ok = v > c.threshold;
            break;
        case AnimatorConditionMode::Less:
            ok = v < c.threshold;
            break;
        case AnimatorConditionMode::Equals:
            ok = v == c.threshold;
            break;
        case AnimatorConditionMode::NotEqual:
            ok = v != c.threshold;
            break;
        }
        if (!ok) {
            return false;
        }
    }
    if (t.hasExitTime) {
        float n0 = from.time;
        float n1 = from.time + advance;
        // With exitTime 0.9, a step from 1.85 to 1.95 gives floor(1.05) = 1 over floor(0.95) = 0,
        // so it is met; a step from 1.95 to 2.05 gives 1 and 1, so it waits for the next loop.
        if (t.exitTime < 1.0f) {
            // Met in every loop: some k + exitTime lies within (n0, n1].
            return std::floor(n1 - t.exitTime) > std::floor(n0 - t.exitTime);
        }
        // An exit time of 1 or more is a point to pass once: from then on it stays met.
        return n1 >= t.exitTime;
    }
    return true;
}

// Clears just the triggers this transition tested. The values are shared between layers, which
// step in order, so a trigger taken by a lower layer is no longer set for those above.
void Animator::consumeTriggers(const AnimatorTransition& t)
{
    for (const AnimatorCondition& c : t.conditions) {
        if (taken_->parameters()[static_cast<std::size_t>(c.parameter)].type ==
            AnimatorParameterType::Trigger) {
            values_[static_cast<std::size_t>(c.parameter)] = 0.0f;
        }
    }
}

void Animator::stepLayer(int index, float dt)
{
    const AnimatorLayer& def = taken_->layers()[static_cast<std::size_t>(index)];
    Layer& L = *layers_[static_cast<std::size_t>(index)];
    // Without states there is no default state to enter or index.
    if (def.states.empty()) {
        return;
    }
    // Taken before any callback runs: what callbacks ask for in this update counts for the next.
    std::optional<Request> pending = L.request;
    L.request.reset();
    // This happens even when a request is pending, so the default state's behaviours hear of their
    // entry before the requested state's do.
    if (!L.entered) {
        L.entered = true;
        L.current = Playing{def.defaultState, 0.0f};
        enter(index, def.defaultState);
    }
    const float rate = dt * speed_;
    // Loops gained in this step: 0.02 s at state speed 2 in a state of 0.8 s gives 0.05.
    auto advanceOf = [&](const Playing& p) {
        return rate * def.states[static_cast<std::size_t>(p.state)].speed / stateLength(index, p.state);
    };

    // A pending request takes the place of the controller's transitions for this step.
    if (pending) {
        const Request r = *pending;
        // A plain play restarts the state even if it is already current, and drops a running fade.
        if (!r.fade) {
            L.current = Playing{r.state, r.offset};
            L.next = Playing{};
            L.frozen = false;
            enter(index, r.state);
        } else if (L.next.state != r.state) {
            float length = stateLength(index, r.state);
            // A share refers to the length of the state being entered: 0.25 of 2 s fades for 0.5
            // s. An offset of 0.5 s into that state becomes 0.25.
            float seconds = r.fixedDuration ? r.duration : r.duration * length;
            float offset = r.fixedOffset ? r.offset / length : r.offset;
            startTransition(index, r.state, seconds, offset);
        }
    } else if (L.next.state < 0) {
        const float advance = advanceOf(L.current);
        const AnimatorTransition* taken = nullptr;
        // Transitions from any state come before the state's own, and the first that holds in list
        // order wins.
        for (const AnimatorTransition& t : def.anyStateTransitions) {
            // Skips the state already playing, which would otherwise restart on each step while
            // the condition stays true.
            if (t.destination != L.current.state && transitionHolds(t, L.current, advance)) {
                taken = &t;
                break;
            }
        }
        if (!taken) {
            for (const AnimatorTransition& t :
                 def.states[static_cast<std::size_t>(L.current.state)].transitions) {
                if (transitionHolds(t, L.current, advance)) {
                    taken = &t;
                    break;
                }
            }
        }
        if (taken) {
            // Here a share refers to the state being left, unlike in a cross-fade request.
            float seconds = taken->fixedDuration ? taken->duration
                                                 : taken->duration * stateLength(index, L.current.state);
            // Consumed before the new state is entered, so a trigger set again by an onStateEnter
            // callback is kept.
            consumeTriggers(*taken);
            startTransition(index, taken->destination, seconds, taken->offset);
        }
    }

    // Runs after a transition has begun, so the entered state and its fade already gain this
    // step's time.
    L.current.time += advanceOf(L.current);
    if (L.next.state >= 0) {
        L.next.time += advanceOf(L.next);
        L.elapsed += rate;
        if (L.elapsed >= L.duration - kTimeEpsilon) {
            L.current = L.next;
            L.next = Playing{};
            L.frozen = false;
        }
    }
}

// --- the pose -------------------------------------------------------------------------------------

void Animator::bindSkeleton()
{
    // Pose and mask entries below are indexed by skeleton bone; humanBones_ maps each role to such
    // an index.
    skeleton_.bind(object(), false);
    humanBones_.clear();
    for (const char* name : kHumanBoneNames) {
        humanBones_.push_back(skeleton_.indexOf(name));
    }
    std::size_t n = skeleton_.size();
    pose_.assign(n, Quaternion{});
    scratchA_.assign(n, Quaternion{});
    scratchB_.assign(n, Quaternion{});
    keyed_.assign(n, 0);
    keyedB_.assign(n, 0);
}

Transform* Animator::boneTransform(HumanBone bone)
{
    // Binds on demand, so behaviours can ask for bones before the first pose is evaluated.
    if (!skeleton_.isBound()) {
        bindSkeleton();
    }
    return skeleton_.bone(humanBones_[static_cast<std::size_t>(bone)]);
}

// Samples one state over base, the pose of the layers below. Bones that no motion keys keep their
// base rotation and stay unmarked in keyed, so the caller can leave them alone.
void Animator::samplePlaying(int layer, const Playing& p, const Skeleton::Pose& base, Skeleton::Pose& out,
                             Skeleton::Mask& keyed)
{
    out = base;
    std::fill(keyed.begin(), keyed.end(), uint8_t{0});
    const AnimatorState& s =
        taken_->layers()[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(p.state)];
    if (s.blend.empty()) {
        if (s.clip) {
            // Turns loops into seconds without wrapping: time 1.5 in a clip of 2 s asks for 3 s.
            skeleton_.sample(*s.clip, p.time * s.clip->length(), out, keyed);
        }
        return;
    }
    BlendPick b = pick(s, values_[static_cast<std::size_t>(s.blendParameter)]);
    const Ref<AnimationClip>& first = s.blend[static_cast<std::size_t>(b.a)].clip;
    if (first) {
        skeleton_.sample(*first, p.time * first->length(), out, keyed);
    }
    if (b.b < 0) {
        return;
    }
    const Ref<AnimationClip>& second = s.blend[static_cast<std::size_t>(b.b)].clip;
    // Without a second clip the first stays at full strength instead of fading toward the base.
    if (!second) {
        return;
    }
    // The second motion samples into a pose of its own, from the same base, then the two blend.
    blendPose_ = base;
    blendKeyed_.assign(keyed.size(), 0);
    skeleton_.sample(*second, p.time * second->length(), blendPose_, blendKeyed_);
    for (std::size_t i = 0; i < out.size(); ++i) {
        // A bone keyed by one motion only blends with the base rotation the other one left there.
        if (keyed[i] | blendKeyed_[i]) {
            out[i] = math::slerp(out[i], blendPose_[i], b.t);
            keyed[i] = 1;
        }
    }
}

void Animator::evaluatePose()
{
    // Starting from the rest pose each time keeps last frame's motion and IK corrections from
    // piling up.
    pose_ = skeleton_.restPose();
    for (std::size_t li = 0; li < layers_.size(); ++li) {
        Layer& L = *layers_[li];
        const int index = static_cast<int>(li);
        const float weight = li == 0 ? 1.0f : L.weight;
        // A layer without weight is not sampled, but stepLayer still advances its states.
        if (L.current.state < 0 || !(weight > 0.0f)) {
            continue;
        }
        if (L.frozen) {
            scratchA_ = L.frozenPose;
            keyed_ = L.frozenMask;
        } else {
            samplePlaying(index, L.current, pose_, scratchA_, keyed_);
        }
        if (L.next.state >= 0) {
            samplePlaying(index, L.next, pose_, scratchB_, keyedB_);
            // A fade 0.1 s into 0.4 s gives 0.25.
            float t = L.duration > 0.0f ? math::clamp01(L.elapsed / L.duration) : 1.0f;
            for (std::size_t i = 0; i < scratchA_.size(); ++i) {
                if (keyed_[i] | keyedB_[i]) {
                    scratchA_[i] = math::slerp(scratchA_[i], scratchB_[i], t);
                    keyed_[i] = 1;
                }
            }
        }
        // Stored before the weight is applied: a frozen pose goes through the weighting below
        // again, and would otherwise be weighted twice.
        L.lastPose = scratchA_;
        L.lastMask = keyed_;
        for (std::size_t i = 0; i < pose_.size(); ++i) {
            if (keyed_[i]) {
                // Layer 0 replaces the rest pose; higher layers pull their keyed bones from the
                // result so far toward their own by their weight.
                pose_[i] = li == 0 ? scratchA_[i] : math::slerp(pose_[i], scratchA_[i], weight);
            }
        }
    }
    skeleton_.apply(pose_);
}

// --- inverse kinematics ---------------------------------------------------------------------------

void Animator::setIKPosition(AvatarIKGoal goal, const Vector3& position)
{
    goals_[static_cast<int>(goal)].position = position;
}

void Animator::setIKPositionWeight(AvatarIKGoal goal, float weight)
{
    goals_[static_cast<int>(goal)].positionWeight = math::clamp01(weight);
}

void Animator::setIKRotation(AvatarIKGoal goal, const Quaternion& rotation)
{
    // Slerp in runIK expects unit quaternions.
    goals_[static_cast<int>(goal)].rotation = glm::normalize(rotation);
}

void Animator::setIKRotationWeight(AvatarIKGoal goal, float weight)
{
    goals_[static_cast<int>(goal)].rotationWeight = math::clamp01(weight);
}

Vector3 Animator::getIKPosition(AvatarIKGoal goal) const
{
    return goals_[static_cast<int>(goal)].position;
}

float Animator::getIKPositionWeight(AvatarIKGoal goal) const
{
    return goals_[static_cast<int>(goal)].positionWeight;
}

Quaternion Animator::getIKRotation(AvatarIKGoal goal) const
{
    return goals_[static_cast<int>(goal)].rotation;
}

float Animator::getIKRotationWeight(AvatarIKGoal goal) const
{
    return goals_[static_cast<int>(goal)].rotationWeight;
}

void Animator::setLookAtPosition(const Vector3& position)
{
    lookAtPosition_ = position;
}

void Animator::setLookAtWeight(float weight)
{
    lookAtWeight_ = math::clamp01(weight);
}

// Gathers goals from the listeners for each IK layer, then solves once with whatever values stand
// at the end. With no IK layer, goals have no effect.
void Animator::runIK()
{
    const auto& defs = taken_->layers();
    bool any = std::any_of(defs.begin(), defs.end(), [](const AnimatorLayer& l) { return l.ikPass; });
    if (!any) {
        return;
    }
    // Weights last for one pass and must be set again in each callback round; positions and
    // rotations persist.
    for (Goal& g : goals_) {
        g.positionWeight = 0.0f;
        g.rotationWeight = 0.0f;
    }
    lookAtWeight_ = 0.0f;

    std::vector<Ref<Component>>& listeners = ikListeners_;
    // Collected before calling out, since callbacks may change the object's components; each entry
    // is checked again just before its call.
    listeners.clear();
    for (std::size_t i = 0; i < object().componentCount(); ++i) {
        Component* c = object().component(i);
        if (dynamic_cast<IAnimatorIK*>(c)) {
            listeners.emplace_back(c);
        }
    }
    for (std::size_t li = 0; li < defs.size(); ++li) {
        if (!defs[li].ikPass) {
            continue;
        }
        for (const Ref<Component>& ref : listeners) {
            Component* c = ref.get();
            if (c && c->isActiveAndEnabled()) {
                guarded(c, [&] { dynamic_cast<IAnimatorIK*>(c)->onAnimatorIK(static_cast<int>(li)); });
            }
        }
    }

    // Rows match goals_ by index, so the values of AvatarIKGoal must keep left at 0 and right at
    // 1.
    static constexpr HumanBone kArms[2][3] = {
        {HumanBone::LeftUpperArm, HumanBone::LeftLowerArm, HumanBone::LeftHand},
        {HumanBone::RightUpperArm, HumanBone::RightLowerArm, HumanBone::RightHand},
    };
    for (int side = 0; side < 2; ++side) {
        const Goal& g = goals_[side];
        Transform* upper = boneTransform(kArms[side][0]);
        Transform* lower = boneTransform(kArms[side][1]);
        Transform* hand = boneTransform(kArms[side][2]);
        if (!upper || !lower || !hand) {
            continue;
        }
        if (g.positionWeight > 0.0f) {
            // A straight arm bends its forearm toward the upper arm's forward.
            solveTwoBoneIK(*upper, *lower, *hand, g.position, g.positionWeight,
                           math::forward(upper->rotation()));
        }
        // Done after the reach, because turning the arm bones would carry the hand away from a
        // rotation set earlier.
        if (g.rotationWeight > 0.0f) {
            hand->setRotation(math::slerp(hand->rotation(), g.rotation, g.rotationWeight));
        }
    }
    if (lookAtWeight_ > 0.0f) {
        if (Transform* head = boneTransform(HumanBone::Head)) {
            Quaternion turn = math::fromToRotation(head->forward(), lookAtPosition_ - head->position());
            // Slerp from identity takes a share of the turn: weight 0.5 of a 60 degree turn is 30.
            // The turn is in world space, so it multiplies from the left.
            head->setRotation(math::slerp(Quaternion{}, turn, lookAtWeight_) * head->rotation());
        }
    }
}

// --- the frame ------------------------------------------------------------------------------------

void Animator::update(float deltaSeconds)
{
    takeUpController();
    if (!taken_) {
        return;
    }
    // Every layer steps before the pose is evaluated, so parameters changed by callbacks count in
    // the blends of this same frame.
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        stepLayer(static_cast<int>(i), deltaSeconds);
    }
    if (!skeleton_.isBound()) {
        bindSkeleton();
    }
    evaluatePose();
    // Needs the animated pose already applied, as it reads the bones' world transforms and
    // corrects them.
    runIK();
}

} // namespace engine
