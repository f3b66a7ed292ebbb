#pragma once

#include <string_view>

namespace engine {
class Instance;
}

namespace Quel::_Editor {

/// Where a component writes its diagnostics when asked for them (see `QuelDebugEx`).
class QuelDebug {
public:
    virtual ~QuelDebug() = default;
    /// One entry: the context's text form, " -> " and the message, with the context attached.
    virtual void log(std::string_view message, const engine::Instance* context) = 0;
};

/// The plain log.
class QuelDebug_Log final : public QuelDebug {
public:
    /// The one shared sink, made on first use.
    static QuelDebug& debug();
    void log(std::string_view message, const engine::Instance* context) override;
};

/// The log's warnings.
class QuelDebug_LogWarning final : public QuelDebug {
public:
    static QuelDebug& debug();
    void log(std::string_view message, const engine::Instance* context) override;
};

/// The log's errors.
class QuelDebug_LogError final : public QuelDebug {
public:
    static QuelDebug& debug();
    void log(std::string_view message, const engine::Instance* context) override;
};

} // namespace Quel::_Editor
