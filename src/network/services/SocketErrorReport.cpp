/*
 * Turns failures on a connection into log entries, a message to the other side and a disconnect.
 * On a server, the receiver's error event leads to serverError, which tells the client what
 * failed. On a client, clientError just logs the exception; the log subscription made in awake
 * picks that entry up, as it does other logged exceptions, and clientLogMessageReceived sends the
 * report. Both sides send before they disconnect.
 */
#include "network/services/SocketErrorReport.h"

#include "engine/core/Type.h"
#include "foundation/core/System_ExceptionEx.h"
#include "network/services/NetServices.h"

REGISTER_TYPE(Quel::Network::SocketErrorReport);

namespace Quel::Network {

namespace Log = engine::Log;

namespace {

/// The peer's content for a log line: cut, escaped, and never with a password in it.
std::string contentText(std::span<const uint8_t> content)
{
    const std::string raw(reinterpret_cast<const char*>(content.data()), content.size());
    // A top-level password is masked and the rest stays readable: {"password":"x"} is logged with
    // ***. If the key sits deeper, as in {"user":{"password":"x"}}, or the text does not parse,
    // the whole content is withheld.
    if (raw.find("\"password\"") != std::string::npos) {
        try {
            nlohmann::json j = nlohmann::json::parse(raw);
            if (j.is_object() && j.contains("password")) {
                j["password"] = "***";
                return peerText(j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
            }
        } catch (const std::exception&) {
        }
        return "(content withheld: it may hold a password)";
    }
    return peerText(raw);
}

// An exception_ptr can be read only by rethrowing it. It must not be null, which rethrow_exception
// does not allow.
void logError(std::exception_ptr e, engine::Instance* self)
{
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        Log::exception(ex.what(), System_ExceptionEx::context(ex, self));
    } catch (...) {
        Log::exception("unknown error", self);
    }
}

} // namespace

void SocketErrorReport::reflect(engine::Type<SocketErrorReport>& type)
{
    type.base<NetBehaviourBase>();
}

void SocketErrorReport::messages(MessageList<SocketErrorReport>& list)
{
    list.add<error_S2C>("error_S2C").add<errorReport_C2S>("errorReport_C2S");
}

void SocketErrorReport::awake()
{
    NetBehaviourBase::awake();
    // The handlers hold this reference and test it at each call, so they do nothing once it reads
    // as null.
    engine::Ref<SocketErrorReport> self(this);
    if (isServer()) {
        socketReceiver->error.add(this, [self](std::exception_ptr e, auto* r, auto content, KoSocket& s) {
            if (self) {
                self->serverError(e, r, content, s);
            }
        });
    } else {
        socketReceiver->error.add(this, [self](std::exception_ptr e, auto* r, auto content, KoSocket& s) {
            if (self) {
                self->clientError(e, r, content, s);
            }
        });
        // Made on the client only; on a server the id stays 0 and onDestroy has nothing to
        // unsubscribe.
        logSubscription_ = Log::subscribe([self](const engine::LogEntry& entry) {
            if (self) {
                self->clientLogMessageReceived(entry.text, std::string(), logTypeNumber(entry.level));
            }
        });
    }
}

void SocketErrorReport::onDestroy()
{
    if (logSubscription_) {
        Log::unsubscribe(logSubscription_);
        logSubscription_ = 0;
    }
    NetBehaviourBase::onDestroy();
}

// The receive argument may be null, and the text then names the message "null". The client gets
// the same text that is logged, with its content already masked by contentText.
void SocketErrorReport::serverError(std::exception_ptr e, const KoSocketReceiver::IReceive* receive,
                                    std::span<const uint8_t> content, KoSocket& socket)
{
    const std::string text =
        "serverError\nmessageName=" + (receive ? receive->messageName : std::string("null")) +
        "\nsocket=" + socket.textForm() + "\ncontent=" + contentText(content);
    Log::warning(text, this);
    logError(e, this);
    error_S2C m;
    m.message = text;
    // Sent while the socket is still there; after the disconnect the client could not be told.
    send2Myself(m);
    if (socket.hasSocket()) {
        socket.disconnect(KoCloseReasons::none);
    }
}

void SocketErrorReport::clientError(std::exception_ptr e, const KoSocketReceiver::IReceive* receive,
                                    std::span<const uint8_t>, KoSocket& socket)
{
    // A warning has type 2 and starts no report. The content is left out of the log on this side.
    Log::warning("clientError\nmessageName=" + (receive ? receive->messageName : std::string("null")) +
                     "\nsocket=" + socket.textForm(),
                 this);
    logError(e, this); // an exception log: the report below sends it to the server
}

void SocketErrorReport::clientLogMessageReceived(const std::string& condition, const std::string& stackTrace,
                                                 int32_t type)
{
    // Just exceptions, type 4, are reported; errors and warnings pass by. Exceptions logged during
    // a server dispatch in this process are not the client's own.
    if (type != 4 || reporting_ || KoSocketReceiver::inServerDispatch()) {
        return;
    }
    KoSocket* s = socket();
    if (!s || !s->connected()) {
        return;
    }
    // Sending and closing log entries of their own; none of them may start another report.
    reporting_ = true;
    errorReport_C2S m;
    m.condition = peerText(condition, 16 * 1024);
    m.stackTrace = peerText(stackTrace, 32 * 1024);
    m.type = 4;
    send2Myself(m);
    if (s->hasSocket()) {
        s->disconnect(KoCloseReasons::none);
    }
    // Cleared only after the disconnect, so that entries logged by sending or closing are still
    // ignored.
    reporting_ = false;
}

void SocketErrorReport::errorReport_C2S::onRece(SocketErrorReport& r, KoSocket&)
{
    // Logged as an error, type 0, so that a client in the same process does not take it for an
    // exception of its own and report it again.
    Log::error("errorReport: " + logTypeName(type) + "\n" + peerText(condition) + "\n" + peerText(stackTrace),
               &r);
}

void SocketErrorReport::error_S2C::onRece(SocketErrorReport& r, KoSocket&)
{
    NetToast::showAndLog(peerText(message), &r, 1.5f);
}

} // namespace Quel::Network
