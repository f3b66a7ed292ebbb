#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/platform/Socket.h"
#include "network/transport/Frame.h"

#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Quel::Network {

class ISocketReceiver;
class KoSocketListener;

/// One end of a TCP connection. On a client it sits in the scene and opens its connection with
/// `connect`; on a server each accepted connection gets its own copy, owned by the listener.
///
/// Incoming bytes are buffered (at most one whole frame) and parsed once a frame, only as far as
/// was there when the frame began. Outgoing frames go into a bounded queue of whole frames that is
/// flushed without blocking; a peer that stops reading long enough to fill it is dropped with
/// socketSendExceptionB. A peer that vanishes (a hang-up, a reset, an error) is noticed by the reader
/// and dropped with socketReceExceptionA between frames or socketReceExceptionB inside one.
class KoSocket : public engine::Script {
public:
    static constexpr int32_t SizeOfUShort = 2;
    /// Bytes of whole frames a connection may hold unsent before its peer counts as not reading.
    static constexpr std::size_t kMaxQueuedBytes = 1u << 20;
    /// How long `connect` waits for the peer, in milliseconds.
    static constexpr int kConnectTimeoutMilliseconds = 10000;

    engine::Ref<ISocketReceiver> receiver;
    std::string ip = "127.0.0.1";
    int32_t port = 13000;

    ~KoSocket() override;

    /// Opens the connection to ip:port (waiting at most 10 s) and starts the reader; true on success.
    bool connect();
    Routine connectE();
    /// Sends the close notice when still possible, notifies, shuts down.
    void disconnect(int32_t status);
    void disconnect(KoCloseReasons status) { disconnect(static_cast<int32_t>(status)); }
    /// Sends one frame: head (receiver's send head size) and content (may be empty or absent).
    void send(std::span<const uint8_t> head, std::span<const uint8_t> content = {});
    /// A whole frame already encoded (a broadcast encodes once for every connection).
    void sendFrame(std::span<const uint8_t> frame);
    /// The same head and content as one datagram over the process's UDP socket.
    void sendUDP(std::span<const uint8_t> head, std::span<const uint8_t> content = {});
    /// Server side: adopts an accepted socket.
    void onAccept(engine::TcpSocket s, KoSocketListener& l);
    void disconnect_test();
    void disconnectDelay();

    /// A socket is held and the platform reports it connected.
    bool connected() const;
    std::optional<engine::Endpoint> remoteEndPoint() const;
    std::string remoteIp() const;
    std::optional<engine::Endpoint> localEndPoint() const;
    KoSocketListener* listener() const;
    /// Bytes waiting in the send queue.
    std::size_t queuedBytes() const { return queuedBytes_; }
    bool hasSocket() const { return tcpSocket_ != nullptr; }

    static void reflect(engine::Type<KoSocket>& type);

protected:
    void onDestroy() override;

    std::unique_ptr<engine::TcpSocket> tcpSocket_;

private:
    Routine rece();
    Routine disconnectDelayE();
    /// One frame's reading: false once the connection is gone.
    bool pumpInput();
    /// Writes what the socket takes now; false after a send error closed the connection.
    bool flush();
    void closed(int16_t status);
    void shutdown();
    /// Logs a vanished peer and drops the connection without a notice.
    void lost(const engine::SocketResult& why);
    bool enqueue(std::span<const uint8_t> frame);

    engine::Ref<KoSocketListener> listener_;
    FrameReader reader_;
    struct Pending {
        std::vector<uint8_t> bytes;
        std::size_t sent = 0;
    };
    std::deque<Pending> queue_;
    std::size_t queuedBytes_ = 0;
    bool shuttingDown_ = false;
    bool lost_ = false; ///< the peer is gone or the stream broke: no notice can go out
};

} // namespace Quel::Network
