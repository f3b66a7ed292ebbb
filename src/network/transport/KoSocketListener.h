#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/platform/Socket.h"
#include "network/transport/ISocketScene.h"

#include <memory>
#include <string>
#include <vector>

namespace Quel::Network {

class KoSocket;

/// The server's accepting end: listens on a TCP port, accepts at most one connection a frame and
/// gives each its own copy of `socketTemplate` under this object. The live connections are its
/// socket scene.
class KoSocketListener : public engine::Script, public ISocketScene {
public:
    std::string ip;       ///< Local address to listen on; empty: every address.
    int32_t port = 13000; ///< 0 picks a free port (see `boundPort`).
    int32_t backlog = 10;
    engine::Ref<KoSocket> socketTemplate;
    /// Most live connections at once; a connection beyond it is closed at once. 0: no limit.
    int32_t maxConnections = 0;

    ~KoSocketListener() override;

    bool listening() const { return tcpListener_ != nullptr; }
    /// The port actually bound, 0 when not listening.
    int32_t boundPort() const;

    std::vector<KoSocket*> sockets() const override;
    int32_t socketCount() const override { return static_cast<int32_t>(vSockets_.size()); }

    void addSocket(KoSocket& socket);
    void removeSocket(KoSocket& socket);
    void stopListener();
    void shutdown();
    void close();
    void close_test() { close(); }

    static std::string localIP();

    static void reflect(engine::Type<KoSocketListener>& type);

protected:
    void start() override;
    void onApplicationQuit() override;
    void onDestroy() override;

    std::unique_ptr<engine::TcpListener> tcpListener_;

private:
    Routine acceptLoop();
    void _onAccept(engine::TcpSocket s);

    std::vector<engine::Ref<KoSocket>> vSockets_;
    double lastAcceptErrorLog_ = -1e9; ///< unscaled seconds
};

} // namespace Quel::Network
