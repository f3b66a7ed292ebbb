/*
 * Shows client notices through the UI toast, or through the log when no toast exists, and turns
 * log levels into the numbers used in error reports and those numbers into names.
 */
#include "network/services/NetServices.h"

#include "ui/panels/Message.h"

namespace Quel::Network {

void NetToast::showAndLog(const std::string& text, const engine::Instance* context, float seconds)
{
    if (UI::Message* toast = UI::Message::singleton()) {
        toast->showAndLog(text, context, seconds);
        return;
    }
    engine::Log::log(text, context);
}

int32_t logTypeNumber(engine::LogLevel level)
{
    switch (level) {
    case engine::LogLevel::Error:
        return 0;
    case engine::LogLevel::Warning:
        return 2;
    case engine::LogLevel::Log:
        return 3;
    case engine::LogLevel::Exception:
        return 4;
    }
    return 3;
}

std::string logTypeName(int32_t type)
{
    // The order must match logTypeNumber. The type can come from a peer's report, so the range is
    // tested before indexing: 3 gives "Log", 7 gives "7".
    static const char* const names[] = {"Error", "Assert", "Warning", "Log", "Exception"};
    return type >= 0 && type <= 4 ? names[type] : std::to_string(type);
}

} // namespace Quel::Network
