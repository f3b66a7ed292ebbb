/*
 * Builds an animation controller from JSON and looks up its parameters and states by name or hash.
 * A reader registered during static initialization parses the bytes of a ".controller.json"
 * resource and hands the document to fromJson. That reads the parameters first, then for one layer
 * after another its states and last its transitions, since blends and conditions store parameter
 * indices and transitions store state indices. A document unusable as a whole yields nullptr; a
 * smaller part that does not fit is left out or given a default, mostly with a log line.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/anim/StableHash.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/core/Codec.h"
#include "engine/core/Log.h"
#include "engine/scene/Resources.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace engine {

namespace {

using nlohmann::json;

// Typed access to JSON values. The origin is held by reference, so a Reader must not outlive the
// string it was made from.
struct Reader {
    const std::string& origin;

    void error(const std::string& text) const { Log::error("controller: " + text + "  file=" + origin); }

    float number(const json& j, const char* key, float fallback) const
    {
        auto it = j.find(key);
        // A missing key is normal and gives the fallback silently; only a present value that does
        // not fit is logged.
        if (it == j.end()) {
            return fallback;
        }
        if (!numberFits<float>(*it)) {
            error(std::string(key) + " is no number");
            return fallback;
        }
        return it->get<float>();
    }

    bool flag(const json& j, const char* key, bool fallback) const
    {
        auto it = j.find(key);
        if (it == j.end()) {
            return fallback;
        }
        // get<bool> throws on any other JSON type, so the type is tested first. The numbers 0 and
        // 1 do not count as flags and give the fallback.
        if (!it->is_boolean()) {
            error(std::string(key) + " is no true or false");
            return fallback;
        }
        return it->get<bool>();
    }

    // A missing key and a value that is no string both give an empty string, unlogged. The caller
    // decides what that means: a state without a name is reported and skipped, a layer without one
    // gets a numbered name.
    std::string text(const json& j, const char* key) const
    {
        auto it = j.find(key);
        return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
    }

    // The callers store the result as it is, null included, so a state or blend motion stays in
    // the graph even without a clip.
    Ref<AnimationClip> clip(const json& j) const
    {
        if (!j.is_string()) {
            error("clip is no resource name");
            return nullptr;
        }
        return Resources::load<AnimationClip>(j.get<std::string>());
    }

    std::vector<std::string> behaviours(const json& j, const std::string& where) const
    {
        std::vector<std::string> out;
        auto it = j.find("behaviours");
        if (it == j.end()) {
            return out;
        }
        if (!it->is_array()) {
            error("behaviours is no list  at=" + where);
            return out;
        }
        for (const json& b : *it) {
            // A trial create tells whether the name is known; its result is only tested, and the
            // name alone is kept. is_string has to come first because get would throw on another
            // type.
            if (!b.is_string() || !StateMachineBehaviour::create(b.get<std::string>())) {
                error("no such state behaviour  behaviour=" + b.dump() + "  at=" + where);
                continue;
            }
            out.push_back(b.get<std::string>());
        }
        return out;
    }
};

// The match is exact, case included: "Float" gives nullopt, and the caller then skips the
// parameter.
std::optional<AnimatorParameterType> parameterType(const std::string& s)
{
    if (s == "float") {
        return AnimatorParameterType::Float;
    }
    if (s == "int") {
        return AnimatorParameterType::Int;
    }
    if (s == "bool") {
        return AnimatorParameterType::Bool;
    }
    if (s == "trigger") {
        return AnimatorParameterType::Trigger;
    }
    return std::nullopt;
}

// An unknown word gives nullopt instead of a default mode, so a misspelt mode drops its transition
// and does not quietly become If.
std::optional<AnimatorConditionMode> conditionMode(const std::string& s)
{
    static const std::pair<const char*, AnimatorConditionMode> kModes[] = {
        {"if", AnimatorConditionMode::If},           {"ifNot", AnimatorConditionMode::IfNot},
        {"greater", AnimatorConditionMode::Greater}, {"less", AnimatorConditionMode::Less},
        {"equals", AnimatorConditionMode::Equals},   {"notEqual", AnimatorConditionMode::NotEqual},
    };
    for (const auto& [name, mode] : kModes) {
        if (s == name) {
            return mode;
        }
    }
    return std::nullopt;
}

// Tells whether a test makes sense for a parameter type: "greater" fits a float or an int but no
// bool, and "equals" fits an int but no float.
bool modeFits(AnimatorConditionMode mode, AnimatorParameterType type)
{
    bool flag = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
    switch (mode) {
    case AnimatorConditionMode::If:
    case AnimatorConditionMode::IfNot:
        return flag;
    case AnimatorConditionMode::Greater:
    case AnimatorConditionMode::Less:
        return !flag;
    case AnimatorConditionMode::Equals:
    case AnimatorConditionMode::NotEqual:
        return type == AnimatorParameterType::Int;
    }
    // Reached only by a value outside the enumerators.
    return false;
}

} // namespace

int AnimatorController::parameterIndex(std::string_view name) const
{
    int hash = stableHash(name);
    for (std::size_t i = 0; i < parameters_.size(); ++i) {
        // The hash is a cheap filter; the name comparison settles collisions, so two names with
        // the same hash stay distinct.
        if (parameters_[i].nameHash == hash && parameters_[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int AnimatorController::stateIndex(int layer, int hash) const
{
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) {
        return -1;
    }
    const auto& states = layers_[static_cast<std::size_t>(layer)].states;
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].fullPathHash == hash) {
            return static_cast<int>(i);
        }
    }
    // Short names get a pass of their own, after all full paths have failed. In a single pass, an
    // earlier state's short name could hide a later state whose full path has the same hash.
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (states[i].nameHash == hash) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::unique_ptr<AnimatorController> AnimatorController::fromJson(const json& doc, const std::string& origin)
{
    Reader r{origin};
    if (!doc.is_object()) {
        r.error("no JSON object");
        return nullptr;
    }
    auto out = std::make_unique<AnimatorController>();

    if (auto params = doc.find("parameters"); params != doc.end()) {
        // The list may be absent, but one of the wrong type rejects the whole document.
        if (!params->is_array()) {
            r.error("parameters is no list");
            return nullptr;
        }
        for (const json& p : *params) {
            std::string name = p.is_object() ? r.text(p, "name") : std::string();
            auto type = p.is_object() ? parameterType(r.text(p, "type")) : std::nullopt;
            if (name.empty() || !type) {
                r.error(
                    "parameter skipped: it needs a name and a type float, int, bool or trigger  parameter=" +
                    p.dump());
                continue;
            }
            // The first of two equal names wins. This keeps names unique, so a name stands for
            // exactly one index.
            if (out->parameterIndex(name) >= 0) {
                r.error("parameter named twice  parameter=" + name);
                continue;
            }
            // The default is held as a float whatever the type: true becomes 1, the int 7 becomes
            // 7.0, and a missing default is 0.
            float value = 0.0f;
            if (auto d = p.find("default"); d != p.end()) {
                value = d->is_boolean() ? (d->get<bool>() ? 1.0f : 0.0f) : r.number(p, "default", 0.0f);
            }
            out->parameters_.push_back(AnimatorParameter{name, stableHash(name), *type, value});
        }
    }

    auto layers = doc.find("layers");
    if (layers == doc.end() || !layers->is_array() || layers->empty()) {
        r.error("layers is no list of at least one layer");
        return nullptr;
    }

    // Turns the names in a transition into indices. It needs every parameter and all states of the
    // layer to be in place already. If one name cannot be resolved, the whole transition is
    // dropped.
    auto readTransition = [&](const json& t, const AnimatorLayer& layer,
                              const std::string& where) -> std::optional<AnimatorTransition> {
        if (!t.is_object()) {
            r.error("transition is no JSON object  at=" + where);
            return std::nullopt;
        }
        AnimatorTransition tr;
        std::string to = r.text(t, "to");
        // State names are unique and never empty within a layer, so at most one matches, and a
        // missing "to" leaves the destination at -1.
        for (std::size_t i = 0; i < layer.states.size(); ++i) {
            if (layer.states[i].name == to) {
                tr.destination = static_cast<int>(i);
            }
        }
        if (tr.destination < 0) {
            r.error("transition to a missing state  to=" + to + "  at=" + where);
            return std::nullopt;
        }
        // The presence of the key is what switches the exit time on; its value only sets when.
        if (t.contains("exitTime")) {
            tr.hasExitTime = true;
            tr.exitTime = r.number(t, "exitTime", 1.0f);
        }
        tr.fixedDuration = r.flag(t, "fixedDuration", true);
        // The field's own initial value, 0.25, is the fallback. A negative duration is raised to
        // 0.
        tr.duration = std::max(0.0f, r.number(t, "duration", tr.duration));
        tr.offset = r.number(t, "offset", 0.0f);
        if (auto conds = t.find("conditions"); conds != t.end()) {
            if (!conds->is_array()) {
                r.error("conditions is no list  at=" + where);
                return std::nullopt;
            }
            for (const json& c : *conds) {
                AnimatorCondition cond;
                std::string param = c.is_object() ? r.text(c, "parameter") : std::string();
                cond.parameter = out->parameterIndex(param);
                // An entry that is no object has an empty parameter name, which no parameter
                // bears, so it ends here and the reads from c below only see objects. Leaving out
                // just the condition would let the transition fire more readily than the file
                // says, so the whole transition goes.
                if (cond.parameter < 0) {
                    r.error("condition on a missing parameter  parameter=" + param + "  at=" + where);
                    return std::nullopt;
                }
                const auto type = out->parameters_[static_cast<std::size_t>(cond.parameter)].type;
                std::string modeName = r.text(c, "mode");
                // A missing mode means If, which fits only a bool or trigger. A condition on a
                // number must therefore name its mode.
                auto mode =
                    modeName.empty() ? std::optional(AnimatorConditionMode::If) : conditionMode(modeName);
                if (!mode || !modeFits(*mode, type)) {
                    r.error("condition mode does not fit its parameter  mode=" + modeName +
                            "  parameter=" + param + "  at=" + where);
                    return std::nullopt;
                }
                cond.mode = *mode;
                cond.threshold = r.number(c, "threshold", 0.0f);
                tr.conditions.push_back(cond);
            }
        }
        // Without this check, such a transition would have nothing to wait for. An empty
        // conditions list counts as none.
        if (!tr.hasExitTime && tr.conditions.empty()) {
            r.error("transition with neither conditions nor an exit time  at=" + where);
            return std::nullopt;
        }
        return tr;
    };

    for (const json& l : *layers) {
        if (!l.is_object()) {
            r.error("layer is no JSON object");
            continue;
        }
        AnimatorLayer layer;
        layer.name = r.text(l, "name");
        // The number counts the layers kept so far, not the position in the file: if the first
        // entry is skipped, a nameless second one becomes "Layer 0". The name must be settled
        // before the states are read, as it goes into their full-path hashes.
        if (layer.name.empty()) {
            layer.name = "Layer " + std::to_string(out->layers_.size());
        }
        // A weight outside 0..1 is brought to the nearer end: 1.5 becomes 1.
        layer.weight = math::clamp01(r.number(l, "weight", 1.0f));
        layer.ikPass = r.flag(l, "ikPass", false);
        layer.behaviours = r.behaviours(l, layer.name);

        // Stands in for a "states" that is missing or no list, so that the code below simply loops
        // over nothing. The layer is still kept.
        static const json kNoStates = json::array();
        const json* states = &kNoStates;
        if (auto it = l.find("states"); it != l.end() && it->is_array()) {
            states = &*it;
        }
        // States first, so that transitions can name any of them.
        std::vector<const json*> stateDocs;
        for (const json& s : *states) {
            std::string name = s.is_object() ? r.text(s, "name") : std::string();
            if (name.empty()) {
                r.error("state without a name skipped  layer=" + layer.name);
                continue;
            }
            // Transitions and the default state refer to states by name, so a second state of the
            // same name could not be told apart.
            bool twice = std::any_of(layer.states.begin(), layer.states.end(),
                                     [&](const AnimatorState& st) { return st.name == name; });
            if (twice) {
                r.error("state named twice  state=" + name + "  layer=" + layer.name);
                continue;
            }
            AnimatorState st;
            st.name = name;
            st.nameHash = stableHash(name);
            // State "Run" in layer "Base" hashes "Base.Run" here and "Run" above; stateIndex
            // accepts either.
            st.fullPathHash = stableHash(layer.name + "." + name);
            st.speed = r.number(s, "speed", 1.0f);
            std::string where = layer.name + "." + name;
            st.behaviours = r.behaviours(s, where);
            if (auto c = s.find("clip"); c != s.end()) {
                st.clip = r.clip(*c);
            }
            // A blend that fails the checks is only logged: the state stays, with its clip if it
            // has one and blendParameter at -1.
            if (auto b = s.find("blend"); b != s.end()) {
                std::string param = b->is_object() ? r.text(*b, "parameter") : std::string();
                int index = out->parameterIndex(param);
                if (index < 0 ||
                    out->parameters_[static_cast<std::size_t>(index)].type != AnimatorParameterType::Float) {
                    r.error("blend needs a float parameter  parameter=" + param + "  at=" + where);
                } else if (auto m = b->find("motions"); m == b->end() || !m->is_array() || m->empty()) {
                    r.error("blend needs a list of motions  at=" + where);
                } else {
                    st.blendParameter = index;
                    for (const json& motion : *m) {
                        if (!motion.is_object() || !motion.contains("clip")) {
                            r.error("blend motion needs a clip  at=" + where);
                            continue;
                        }
                        st.blend.push_back(
                            BlendMotion{r.clip(motion["clip"]), r.number(motion, "threshold", 0.0f)});
                    }
                    // Brings the thresholds into the ascending order that AnimatorState promises:
                    // 1, 0, 0.5 become 0, 0.5, 1. Being stable, the sort keeps motions of equal
                    // threshold in file order.
                    std::stable_sort(
                        st.blend.begin(), st.blend.end(),
                        [](const BlendMotion& a, const BlendMotion& b) { return a.threshold < b.threshold; });
                }
            }
            layer.states.push_back(std::move(st));
            // Pushed in step with the state, so stateDocs[i] is the source of states[i] even after
            // skips: with entries 0 and 2 kept, states[1] belongs to entry 2. The pointers lead
            // into the document, which does not change meanwhile.
            stateDocs.push_back(&s);
        }
        for (std::size_t i = 0; i < layer.states.size(); ++i) {
            const json& s = *stateDocs[i];
            std::string where = layer.name + "." + layer.states[i].name;
            if (auto ts = s.find("transitions"); ts != s.end()) {
                if (!ts->is_array()) {
                    r.error("transitions is no list  at=" + where);
                    // Only this state loses its transitions; the loop goes on with the next one.
                    continue;
                }
                for (const json& t : *ts) {
                    if (auto tr = readTransition(t, layer, where)) {
                        layer.states[i].transitions.push_back(*tr);
                    }
                }
            }
        }
        if (auto any = l.find("anyState"); any != l.end()) {
            if (!any->is_array()) {
                r.error("anyState is no list  layer=" + layer.name);
            } else {
                for (const json& t : *any) {
                    if (auto tr = readTransition(t, layer, layer.name + ".anyState")) {
                        layer.anyStateTransitions.push_back(*tr);
                    }
                }
            }
        }
        std::string fallback = layer.states.empty() ? std::string() : layer.states.front().name;
        // A "defaultState" that is present but no string gives an empty name, which matches no
        // state and is reported below.
        std::string def = l.contains("defaultState") ? r.text(l, "defaultState") : fallback;
        auto found = std::find_if(layer.states.begin(), layer.states.end(),
                                  [&](const AnimatorState& st) { return st.name == def; });
        if (found == layer.states.end() && !layer.states.empty()) {
            r.error("default state is missing; the first state is the default  state=" + def +
                    "  layer=" + layer.name);
        }
        // A layer without states also gets 0, so check that states is not empty before using this
        // as an index.
        layer.defaultState = found == layer.states.end() ? 0 : static_cast<int>(found - layer.states.begin());
        out->layers_.push_back(std::move(layer));
    }
    // An object is kept as a layer even when it has no states, so this is reached only when no
    // entry was an object.
    if (out->layers_.empty()) {
        r.error("no layer could be read");
        return nullptr;
    }
    return out;
}

namespace {

// The constant exists for its initializer, which registers the reader as a side effect.
[[maybe_unused]] const bool kControllerReader = [] {
    Resources::registerReader<AnimatorController>(
        {".controller.json"},
        [](std::span<const uint8_t> bytes, const std::string&, const std::string& origin) {
            // The last argument turns exceptions off: malformed text gives a discarded value,
            // which is tested next, where a throw would otherwise leave the reader.
            json doc = json::parse(bytes.begin(), bytes.end(), nullptr, false);
            if (doc.is_discarded()) {
                Log::error("controller: no JSON  file=" + origin);
                return std::unique_ptr<Instance>();
            }
            return std::unique_ptr<Instance>(AnimatorController::fromJson(doc, origin));
        });
    return true;
}();

} // namespace

} // namespace engine
