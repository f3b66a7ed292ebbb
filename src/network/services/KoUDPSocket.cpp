/*
 * Carries frames over UDP beside the TCP connections, bound to the same local endpoint as the
 * listener or the client's socket. Once a frame the receive loop drains a limited number of
 * datagrams, checks each with parseDatagram and hands it to receiveMessage. KoUDPSocketReceiver,
 * which installs itself there, picks the connection's receiver, either a fixed one or by the
 * sender's endpoint. That lookup needs onAddSocket to have recorded the connection first. Failures
 * are logged and the datagram is lost, while the TCP side stays untouched.
 */
#include "network/services/KoUDPSocket.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "network/services/Datagram.h"
#include "network/transport/Frame.h"
#include "network/transport/KoSocket.h"
#include "network/transport/KoSocketListener.h"
#include "network/transport/KoSocketReceiver.h"

REGISTER_TYPE(Quel::Network::KoUDPSocket);
REGISTER_TYPE(Quel::Network::KoUDPSocketReceiver);

namespace Quel::Network {

namespace Log = engine::Log;

namespace {
/// Seconds between two log entries about dropped datagrams; those in between are counted.
constexpr double kDropLogInterval = 1.0;
} // namespace

void KoUDPSocket::reflect(engine::Type<KoUDPSocket>& type)
{
    type.field("receiveMessage", &KoUDPSocket::receiveMessage).field("port", &KoUDPSocket::port);
}

void KoUDPSocket::start()
{
    startRoutine(receiveLoop());
}

void KoUDPSocket::onDestroy()
{
    Singleton::onDestroy();
    stopAllRoutines();
    if (udpSocket_) {
        udpSocket_->close();
        udpSocket_.reset();
    }
}

engine::Endpoint KoUDPSocket::localEndpoint() const
{
    return udpSocket_ ? udpSocket_->localEndpoint() : engine::Endpoint{};
}

// Works out the endpoint TCP uses and binds UDP to it; the two protocols have separate port
// spaces, so both can hold the same number. A client sending from its TCP address and port lets
// the server match the datagram to the connection's remote endpoint. With neither listener nor
// socket on the object, an existing binding is kept.
bool KoUDPSocket::ensureBound()
{
    engine::Endpoint want;
    if (auto* l = getComponent<KoSocketListener>()) {
        if (!l->listening()) {
            return false;
        }
        auto at = engine::Endpoint::parse(l->ip, static_cast<uint16_t>(l->boundPort()));
        if (!at) {
            return false;
        }
        want = *at;
    } else if (auto* s = getComponent<KoSocket>()) {
        auto local = s->localEndPoint();
        if (!local || !s->hasSocket()) {
            return false;
        }
        want = *local;
    } else {
        return udpSocket_ != nullptr;
    }
    if (udpSocket_ && want == boundTo_) {
        return true;
    }
    // The old socket is released first, so after a failed bind udpSocket_ stays null and callers
    // see that there is none.
    udpSocket_.reset();
    engine::SocketResult r;
    engine::UdpSocket u = engine::UdpSocket::bind(want, &r);
    if (!u.isOpen()) {
        Log::error("udp bind " + want.text() + " failed: " + r.message(), this);
        boundTo_ = want; // not tried again every frame for the same endpoint
        return false;
    }
    udpSocket_ = std::make_unique<engine::UdpSocket>(std::move(u));
    boundTo_ = want;
    return true;
}

void KoUDPSocket::send(std::span<const uint8_t> head, std::span<const uint8_t> content,
                       const engine::Endpoint& remote_end)
{
    ISocketReceiver* r = receiveMessage.get();
    if (!r || head.size() != r->send_headsize()) {
        Log::error("head.Length != iReceive.send_headsize", this);
        return;
    }
    std::optional<std::vector<uint8_t>> frame = encodeFrame(head, content);
    if (!frame) {
        Log::error("L > 65535  L=" + std::to_string(head.size() + content.size()) +
                       ": the datagram is not sent",
                   this);
        return;
    }
    if (!ensureBound() || !udpSocket_) {
        Log::error("udpSocket == null", this);
        return;
    }
    // Nothing is queued: when the socket cannot take the datagram now, it is given up.
    if (!udpSocket_->writable()) {
        Log::error("tcpSocket.Poll(0, SelectMode.SelectWrite) == false", this);
        return;
    }
    engine::SocketResult sent = udpSocket_->sendTo(*frame, remote_end);
    if (!sent.ok()) {
        // Never closes anything: UDP is a side channel.
        Log::error("udp send to " + remote_end.text() + " failed: " + sent.message(), this);
    } else if (sent.bytes != frame->size()) {
        Log::error("l != buffer.Length", this);
    }
}

// Counts each drop but logs at most once per interval. If the last entry is old, drops at 10.0,
// 10.2, 10.5 and 11.1 seconds give two entries: one at 10.0 counting 1, and one at 11.1 counting
// 3.
void KoUDPSocket::dropped(const std::string& why, const engine::Endpoint& from)
{
    ++droppedSinceLog_;
    const double now = engine::Time::unscaledTime();
    if (now - lastDropLog_ >= kDropLogInterval) {
        Log::warning("udp datagram dropped (" + std::to_string(droppedSinceLog_) +
                         " since the last entry): " + why + "  remoteEP=" + from.text(),
                     this);
        lastDropLog_ = now;
        droppedSinceLog_ = 0;
    }
}

engine::Routine KoUDPSocket::receiveLoop()
{
    // Large enough for the longest frame with its length field, and reused for each datagram.
    std::vector<uint8_t> buffer(kLengthSize + kMaxFrameLength);
    for (;;) {
        if (ensureBound() && udpSocket_) {
            // The limit keeps a flood from holding up the frame; what is left waits for the next
            // one. udpSocket_ is tested on each turn because a handler run below may have released
            // it.
            for (int i = 0; i < kDatagramsPerFrame && udpSocket_ && udpSocket_->readable(); ++i) {
                engine::UdpSocket::Datagram d = udpSocket_->receiveFrom(buffer);
                if (!d.result.ok()) {
                    if (d.result.error != engine::SocketError::WouldBlock) {
                        dropped("receive failed: " + d.result.message(), d.from);
                    }
                    break;
                }
                // The reported size can exceed the buffer when a datagram was cut. The span covers
                // just the bytes held, and parseDatagram refuses the datagram because the two
                // sizes differ.
                const std::size_t kept = std::min(d.result.bytes, buffer.size());
                DatagramFrame f =
                    parseDatagram(std::span<const uint8_t>(buffer.data(), kept), d.result.bytes);
                if (!f.ok) {
                    dropped(f.error, d.from);
                    continue;
                }
                ISocketReceiver* r = receiveMessage.get();
                if (!r) {
                    dropped("receiveMessage == null", d.from);
                    continue;
                }
                // An exception from a handler would otherwise end the loop and with it all further
                // receiving.
                try {
                    // The spans point into buffer, which the next datagram overwrites, so a
                    // receiver must copy what it keeps.
                    r->receive(f.head, f.content, f.hasContent, d.from);
                } catch (const std::exception& e) {
                    Log::exception(e.what(), this);
                }
            }
        }
        co_await engine::nextFrame();
    }
}

// --- KoUDPSocketReceiver ---

void KoUDPSocketReceiver::reflect(engine::Type<KoUDPSocketReceiver>& type)
{
    type.base<ISocketReceiver>()
        .field("socketReceiver", &KoUDPSocketReceiver::socketReceiver)
        .method("onAddSocket", &KoUDPSocketReceiver::onAddSocket)
        .method("onRemoveSocket", &KoUDPSocketReceiver::onRemoveSocket);
}

void KoUDPSocketReceiver::awake()
{
    // On a server the table decides; a room's receiver beside the listener is not the dispatch.
    if (!socketReceiver && !getComponent<KoSocketListener>()) {
        socketReceiver = getComponent<KoSocketReceiver>();
    }
    if (auto* udp = getComponent<KoUDPSocket>()) {
        udp->receiveMessage = this;
    }
}

// Records the connection under its remote endpoint, the key receive looks up. A second connection
// with the same endpoint is logged and replaces the first.
void KoUDPSocketReceiver::onAddSocket(engine::Instance* socket)
{
    auto* s = dynamic_cast<KoSocket*>(socket);
    if (!s) {
        return;
    }
    auto remote = s->remoteEndPoint();
    auto* r = dynamic_cast<KoSocketReceiver*>(s->receiver.get());
    if (!remote || !r) {
        return;
    }
    if (socketReceivers_.count(*remote)) {
        Log::error("socketReceivers.ContainsKey(remoteEP)  remoteEP=" + remote->text(), this);
    }
    socketReceivers_[*remote] = Entry{s, r};
}

// Matching by socket also spares a newer connection that has taken over the same endpoint. Entries
// whose socket is gone are swept out too.
void KoUDPSocketReceiver::onRemoveSocket(engine::Instance* socket)
{
    // The connection no longer knows its endpoint here: its entry is found by the socket.
    std::erase_if(socketReceivers_,
                  [socket](const auto& e) { return !e.second.socket || e.second.socket.get() == socket; });
}

// A fixed socketReceiver takes precedence over the table. A sender without a known connection is
// dropped, with at most one log entry per interval.
void KoUDPSocketReceiver::receive(std::span<const uint8_t> head, std::span<const uint8_t> content,
                                  bool hasContent, const engine::Endpoint& remoteEP)
{
    KoSocketReceiver* dispatch = socketReceiver.get();
    if (!dispatch) {
        auto it = socketReceivers_.find(remoteEP);
        if (it != socketReceivers_.end()) {
            dispatch = it->second.receiver.get();
        }
    }
    if (!dispatch || !dispatch->socket()) {
        const double now = engine::Time::unscaledTime();
        if (now - lastUnknownLog_ >= kDropLogInterval) {
            Log::error("can not find socketReceiver!  remoteEP=" + remoteEP.text(), this);
            lastUnknownLog_ = now;
        }
        return;
    }
    dispatch->receiveUdp(head, content, hasContent, *dispatch->socket());
}

} // namespace Quel::Network
