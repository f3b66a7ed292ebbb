#pragma once

#include "network/replication/NetBehaviour.h"

namespace Quel::Network {

/// The server's watch over one client: a connection silent for too long, or flooding the server,
/// is dropped. Either side can measure the round trip with a ping.
class SocketHeartbeat : public NetBehaviour<SocketHeartbeat> {
public:
    float heartbeatTime = 128.0f; ///< seconds left before a silent connection is dropped
    int32_t receiveCount = 0;     ///< messages since the last check
    double sendTime = 0.0;        ///< unscaled seconds when the last ping left
    bool printPing = false;

    struct ping_C2S : Message<ping_C2S> {
        void onSend(SocketHeartbeat& h);
        void onRece(SocketHeartbeat& h, KoSocket& socket);
    };
    struct ping_S2C : Message<ping_S2C> {
        void onRece(SocketHeartbeat& h, KoSocket& socket);
    };
    struct heartbeatStop_S2C : Message<heartbeatStop_S2C> {
        void onRece(SocketHeartbeat& h, KoSocket& socket);
    };
    struct heartbeatError_S2C : Message<heartbeatError_S2C> {
        void onRece(SocketHeartbeat& h, KoSocket& socket);
    };
    static void messages(MessageList<SocketHeartbeat>& list);

    void ping();
    void pingAndLog();

    static void reflect(engine::Type<SocketHeartbeat>& type);

protected:
    void awake() override;
    void start() override;

private:
    Routine check();
    void receiveFromClient();
};

} // namespace Quel::Network
