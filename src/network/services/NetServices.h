#pragma once

#include "engine/core/Instance.h"
#include "engine/core/Log.h"

#include <functional>
#include <string>

namespace Quel::Network {

/// The short notice the client shows (a toast): the UI sets `show`; until it does, the notice is
/// logged with its context.
struct NetToast {
    static inline std::function<void(const std::string& text, const engine::Instance* context, float seconds)> show;
    static void showAndLog(const std::string& text, const engine::Instance* context, float seconds);
};

/// The log-type numbers error reports carry: error 0, assert 1, warning 2, log 3, exception 4.
int32_t logTypeNumber(engine::LogLevel level);
/// "Error", "Assert", "Warning", "Log", "Exception"; the number for an unknown one.
std::string logTypeName(int32_t type);

} // namespace Quel::Network
