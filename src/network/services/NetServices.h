#pragma once

#include "engine/core/Instance.h"
#include "engine/core/Log.h"

#include <string>

namespace Quel::Network {

/// The client's short notices: the UI's toast when there is one, and a log entry in any case.
struct NetToast {
    static void showAndLog(const std::string& text, const engine::Instance* context, float seconds);
};

/// The log-type numbers error reports carry: error 0, assert 1, warning 2, log 3, exception 4.
int32_t logTypeNumber(engine::LogLevel level);
/// "Error", "Assert", "Warning", "Log", "Exception"; the number for an unknown one.
std::string logTypeName(int32_t type);

} // namespace Quel::Network
