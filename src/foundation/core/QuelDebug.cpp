/*
 * Provides three shared sinks that write the same kind of entry to the engine's log and differ
 * only in level. Each `log` passes its level to `write`, which builds the text.
 */
#include "foundation/core/QuelDebug.h"

#include "engine/core/Instance.h"
#include "engine/core/Log.h"

#include <string>

namespace Quel::_Editor {

namespace {
void write(engine::LogLevel level, std::string_view message, const engine::Instance* context)
{
    // Without a context the entry starts directly with the arrow.
    std::string text = context ? context->textForm() : std::string();
    text += " -> ";
    text += message;
    engine::Log::write(level, text, context);
}
} // namespace

QuelDebug& QuelDebug_Log::debug()
{
    // Lives until the program ends, so callers may keep its address but must not delete it.
    static QuelDebug_Log sink;
    return sink;
}

void QuelDebug_Log::log(std::string_view message, const engine::Instance* context)
{
    write(engine::LogLevel::Log, message, context);
}

QuelDebug& QuelDebug_LogWarning::debug()
{
    static QuelDebug_LogWarning sink;
    return sink;
}

void QuelDebug_LogWarning::log(std::string_view message, const engine::Instance* context)
{
    write(engine::LogLevel::Warning, message, context);
}

QuelDebug& QuelDebug_LogError::debug()
{
    static QuelDebug_LogError sink;
    return sink;
}

void QuelDebug_LogError::log(std::string_view message, const engine::Instance* context)
{
    write(engine::LogLevel::Error, message, context);
}

} // namespace Quel::_Editor
