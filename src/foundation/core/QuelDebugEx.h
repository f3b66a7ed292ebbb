#pragma once

#include "engine/core/Value.h"

#include <span>
#include <string_view>

namespace engine {
class Script;
struct MethodInfo;
} // namespace engine

namespace Quel {

/// Asks a component for its diagnostics: a script that declares `onLogs`, `onWarnings` or
/// `onErrors` with one `Quel::_Editor::QuelDebug&` parameter (registered with `.method(...)`)
/// writes its report through the sink it is given.
class QuelDebugEx {
public:
    static void logs(engine::Script& s);
    static void warnings(engine::Script& s);
    static void errors(engine::Script& s);

    /// The instance method of that name of o's registered class or a base, of any access;
    /// nullptr when there is none.
    static const engine::MethodInfo* getMethod(const engine::Instance& o, std::string_view methodName);
    /// Calls the method with this one argument when there is one; otherwise does nothing. A call
    /// whose argument the method cannot take is logged.
    static void invoke(engine::Instance& o, std::string_view methodName, const engine::Value& argument);
    static void invoke(engine::Instance& o, std::string_view methodName);
    /// Calls the method with the values and returns its result (a returned routine is not started).
    static engine::Value _invoke(engine::Instance& o, const engine::MethodInfo& method,
                                 std::span<const engine::Value> values);
};

} // namespace Quel
