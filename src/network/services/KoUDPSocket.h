#pragma once

#include "engine/core/Ref.h"
#include "engine/platform/Socket.h"
#include "foundation/core/Singleton.h"
#include "network/transport/ISocketReceiver.h"

#include <map>
#include <memory>
#include <span>
#include <vector>

namespace Quel::Network {

class ISocketReceiver;
class KoSocket;
class KoSocketReceiver;

/// The process's one datagram socket. On a server (beside the listener) it binds the listener's
/// port; on a client (beside the connection) the local endpoint of its TCP connection, so that the
/// server can tell whose a datagram is by its sender. Each datagram carries exactly one frame.
class KoUDPSocket : public Singleton<KoUDPSocket> {
public:
    static constexpr int32_t SizeOfUShort = 2;
    /// Datagrams read in one frame at most.
    static constexpr int kDatagramsPerFrame = 256;

    engine::Ref<ISocketReceiver> receiveMessage;
    int32_t port = 11000; ///< kept for scene data; the socket binds as described above

    void send(std::span<const uint8_t> head, std::span<const uint8_t> content,
              const engine::Endpoint& remote_end);
    /// The bound endpoint, invalid before binding.
    engine::Endpoint localEndpoint() const;

    static void reflect(engine::Type<KoUDPSocket>& type);

protected:
    void start() override;
    void onDestroy() override;

private:
    Routine receiveLoop();
    /// Binds (again) where this side's TCP end is; false when it cannot yet.
    bool ensureBound();
    void dropped(const std::string& why, const engine::Endpoint& from);

    std::unique_ptr<engine::UdpSocket> udpSocket_;
    engine::Endpoint boundTo_;
    double lastDropLog_ = -1e9;
    int droppedSinceLog_ = 0;
};

/// Hands each received datagram to the dispatch of the TCP connection it belongs to: on a client
/// the one connection's, on a server the connection whose remote endpoint sent it.
class KoUDPSocketReceiver : public ISocketReceiver {
public:
    engine::Ref<KoSocketReceiver> socketReceiver;

    uint16_t send_headsize() const override { return 4; }
    uint16_t rece_headsize() const override { return 4; }
    void receive(std::span<const uint8_t>, std::span<const uint8_t>, bool, KoSocket&) override {}
    void receive(std::span<const uint8_t> head, std::span<const uint8_t> content, bool hasContent,
                 const engine::Endpoint& remoteEP) override;

    void onAddSocket(engine::Instance* socket);
    void onRemoveSocket(engine::Instance* socket);
    std::size_t connectionCount() const { return socketReceivers_.size(); }

    static void reflect(engine::Type<KoUDPSocketReceiver>& type);

protected:
    void awake() override;

private:
    struct Entry {
        engine::Ref<KoSocket> socket;
        engine::Ref<KoSocketReceiver> receiver;
    };
    std::map<engine::Endpoint, Entry> socketReceivers_;
    double lastUnknownLog_ = -1e9;
};

} // namespace Quel::Network
