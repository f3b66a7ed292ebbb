#pragma once

#include "engine/core/Log.h"
#include "network/replication/NetBehaviour.h"

namespace Quel::Network {

/// The error path of a connection. On a server, a client's message that fails is reported to that
/// client and ends the connection; on a client, an exception logged while connected is reported to
/// the server, once, and ends the connection.
class SocketErrorReport : public NetBehaviour<SocketErrorReport> {
public:
    struct error_S2C : Message<error_S2C> {
        std::string message;
        template <class V>
        void fields(V& v)
        {
            v("message", message);
        }
        void onRece(SocketErrorReport& r, KoSocket& socket);
    };
    struct errorReport_C2S : Message<errorReport_C2S> {
        std::string condition;
        std::string stackTrace;
        int32_t type = 4;
        template <class V>
        void fields(V& v)
        {
            v("condition", condition);
            v("stackTrace", stackTrace);
            v("type", type);
        }
        void onRece(SocketErrorReport& r, KoSocket& socket);
    };
    static void messages(MessageList<SocketErrorReport>& list);

    void serverError(std::exception_ptr e, const KoSocketReceiver::IReceive* receive,
                     std::span<const uint8_t> content, KoSocket& socket);
    void clientError(std::exception_ptr e, const KoSocketReceiver::IReceive* receive,
                     std::span<const uint8_t> content, KoSocket& socket);
    void clientLogMessageReceived(const std::string& condition, const std::string& stackTrace, int32_t type);

    static void reflect(engine::Type<SocketErrorReport>& type);

protected:
    void awake() override;
    void onDestroy() override;

private:
    engine::Log::SubscriberId logSubscription_ = 0;
    bool reporting_ = false; ///< a report is on its way: the logs it makes start no other
};

} // namespace Quel::Network
