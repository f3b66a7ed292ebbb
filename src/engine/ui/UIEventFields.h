#pragma once

// How UI events are read from and written to scene files, and copied with templates. Include this
// in a .cpp that registers a field of an event type.

#include "engine/core/Codec.h"
#include "engine/ui/UIEvent.h"

namespace engine {

template <>
struct Codec<PersistentCall> {
    static nlohmann::json encode(const PersistentCall& call)
    {
        nlohmann::json j = {{"target", Codec<Ref<Instance>>::encode(call.target)}, {"method", call.method}};
        if (!call.argument.empty()) {
            j["argument"] = nlohmann::json::parse(call.argument, nullptr, false);
        }
        return j;
    }
    static bool decode(const nlohmann::json& j, PersistentCall& out, RefResolver& refs)
    {
        if (!j.is_object() || !j.contains("method") || !j["method"].is_string()) {
            return false;
        }
        out.method = j["method"].get<std::string>();
        out.argument = j.contains("argument") ? j["argument"].dump() : std::string();
        return !j.contains("target") || Codec<Ref<Instance>>::decode(j["target"], out.target, refs);
    }
};

template <class... Args>
struct Codec<UIEvent<Args...>> {
    static nlohmann::json encode(const UIEvent<Args...>& e)
    {
        return Codec<std::vector<PersistentCall>>::encode(e.persistentCalls);
    }
    static bool decode(const nlohmann::json& j, UIEvent<Args...>& out, RefResolver& refs)
    {
        return Codec<std::vector<PersistentCall>>::decode(j, out.persistentCalls, refs);
    }
};

/// A copy keeps the scene's calls, pointed into the copied tree; listeners added in code stay behind.
template <class... Args>
void copyValue(UIEvent<Args...>& to, const UIEvent<Args...>& from, const RefRemap& remap)
{
    to.persistentCalls.clear();
    for (const PersistentCall& call : from.persistentCalls) {
        PersistentCall copied;
        copyValue(copied.target, call.target, remap);
        copied.method = call.method;
        copied.argument = call.argument;
        to.persistentCalls.push_back(std::move(copied));
    }
}

} // namespace engine
