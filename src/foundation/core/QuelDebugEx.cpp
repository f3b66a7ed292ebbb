/*
 * Calls methods on engine objects by name, through the reflected type data. `logs`, `warnings` and
 * `errors` each pass a sink of their level to the script's matching method, so the script writes
 * its diagnostics without knowing where they go.
 */
#include "foundation/core/QuelDebugEx.h"

#include "foundation/core/QuelDebug.h"

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Script.h"
#include "engine/core/TypeInfo.h"

#include <string>

namespace Quel {

using _Editor::QuelDebug;

namespace {
engine::Value sink(QuelDebug& debug)
{
    // Holds a `QuelDebug` pointer, so the called method must take that base type and not a
    // particular sink.
    return engine::Value::any(&debug);
}
} // namespace

void QuelDebugEx::logs(engine::Script& s)
{
    invoke(s, "onLogs", sink(_Editor::QuelDebug_Log::debug()));
}

void QuelDebugEx::warnings(engine::Script& s)
{
    invoke(s, "onWarnings", sink(_Editor::QuelDebug_LogWarning::debug()));
}

void QuelDebugEx::errors(engine::Script& s)
{
    invoke(s, "onErrors", sink(_Editor::QuelDebug_LogError::debug()));
}

const engine::MethodInfo* QuelDebugEx::getMethod(const engine::Instance& o, std::string_view methodName)
{
    // The search starts at the object's own type, so a derived class's method is found before one
    // of the same name in a base. Only the name is compared, not the parameters.
    for (const engine::TypeInfo* t = engine::TypeRegistry::of(o); t; t = t->base()) {
        for (const engine::MethodInfo& m : t->methods()) {
            if (!m.isStatic && m.name == methodName) {
                return &m;
            }
        }
    }
    return nullptr;
}

void QuelDebugEx::invoke(engine::Instance& o, std::string_view methodName, const engine::Value& argument)
{
    // A type without the method is passed over silently, which makes these methods optional.
    if (const engine::MethodInfo* m = getMethod(o, methodName)) {
        _invoke(o, *m, std::span<const engine::Value>(&argument, 1));
    }
}

void QuelDebugEx::invoke(engine::Instance& o, std::string_view methodName)
{
    if (const engine::MethodInfo* m = getMethod(o, methodName)) {
        _invoke(o, *m, {});
    }
}

engine::Value QuelDebugEx::_invoke(engine::Instance& o, const engine::MethodInfo& method,
                                   std::span<const engine::Value> values)
{
    engine::Value result;
    // Takes a routine the method may return; it is dropped here and not started.
    engine::Routine unused;
    // A failed call is logged, and the caller then gets `result` as it stands.
    if (!method.invoke(&o, values, &result, &unused)) {
        engine::Log::error("method.invoke == false  method=" + method.name, &o);
    }
    return result;
}

} // namespace Quel
