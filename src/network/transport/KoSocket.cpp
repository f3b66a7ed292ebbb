/*
 * Runs one TCP connection from its opening or adoption to its end. connect and onAccept store the
 * socket and start rece (onAccept only on an active object), which once per engine frame
 * dispatches input through pumpInput and retries unsent output through flush. Received bytes pass
 * through reader_ to the receiver; sent frames go straight to the socket and wait in queue_ only
 * when it does not take them whole. disconnect and closed notify the handlers and end in shutdown,
 * which resets the per-connection state so that a client can connect again.
 */
#include "network/transport/KoSocket.h"

#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "foundation/helpers/EntityEx.h"
#include "network/services/KoUDPSocket.h"
#include "network/transport/ISocketReceiver.h"
#include "network/transport/KoSocketListener.h"

#include <algorithm>

REGISTER_TYPE(Quel::Network::KoSocket);

namespace Quel::Network {

namespace Log = engine::Log;
using engine::SocketError;

void KoSocket::reflect(engine::Type<KoSocket>& type)
{
    type.field("receiver", &KoSocket::receiver)
        .field("ip", &KoSocket::ip)
        .field("port", &KoSocket::port)
        .method("connect", &KoSocket::connect)
        .method("connectE", &KoSocket::connectE)
        .method("disconnect_test", &KoSocket::disconnect_test)
        .method("disconnectDelay", &KoSocket::disconnectDelay);
}

KoSocket::~KoSocket() = default;

void KoSocket::onDestroy()
{
    // A connection destroyed with its scene ends quietly; its peer hears the hang-up.
    if (tcpSocket_) {
        // Unlike in disconnect, queued frames are dropped and no onSocketDisconnect message is
        // sent.
        tcpSocket_->close();
        tcpSocket_.reset();
    }
    if (KoSocketListener* l = listener_.get()) {
        // Cleared before the call, so nothing reached from the listener's onRemoveSocket message
        // can remove this connection a second time.
        listener_ = nullptr;
        l->removeSocket(*this);
    }
}

KoSocketListener* KoSocket::listener() const
{
    return listener_.get();
}

bool KoSocket::connected() const
{
    return tcpSocket_ && tcpSocket_->isConnected();
}

std::optional<engine::Endpoint> KoSocket::remoteEndPoint() const
{
    if (!tcpSocket_) {
        return std::nullopt;
    }
    engine::Endpoint e = tcpSocket_->remoteEndpoint();
    return e.isValid() ? std::optional(e) : std::nullopt;
}

std::optional<engine::Endpoint> KoSocket::localEndPoint() const
{
    if (!tcpSocket_) {
        return std::nullopt;
    }
    engine::Endpoint e = tcpSocket_->localEndpoint();
    return e.isValid() ? std::optional(e) : std::nullopt;
}

std::string KoSocket::remoteIp() const
{
    // Yields the endpoint's whole text, or an empty string once the platform no longer reports a
    // connection, even while the socket is still held.
    auto e = connected() ? remoteEndPoint() : std::nullopt;
    return e ? e->text() : std::string();
}

bool KoSocket::connect()
{
    if (tcpSocket_) {
        Log::error(std::string("tcpSocket != null  Connected=") + (connected() ? "True" : "False"), this);
        // The old peer is given reason 2, and shutdown empties queue and reader so that no bytes
        // of the old stream mix with the new one.
        disconnect(KoCloseReasons::socketConnectException);
    }
    std::string error;
    std::optional<engine::Endpoint> to;
    // Checked before the cast to 16 bits, which would turn 65537 into port 1.
    if (port < 0 || port > 65535) {
        error = "port out of range";
    } else {
        to = engine::Endpoint::resolve(ip, static_cast<uint16_t>(port), &error);
    }
    if (to) {
        engine::SocketResult r;
        engine::TcpSocket s = engine::TcpSocket::connect(*to, kConnectTimeoutMilliseconds, &r);
        if (s.isOpen()) {
            tcpSocket_ = std::make_unique<engine::TcpSocket>(std::move(s));
        } else {
            error = r.message();
        }
    }
    // A bad port, an unresolved address and a failed connection all meet here with their text in
    // error. tcpSocket_ is still null, so the caller may simply try again.
    if (!tcpSocket_) {
        Log::exception(error, this);
        Log::error("ip:" + ip + "  port:" + std::to_string(port) + "  onConnectFail()=" + error, this);
        sendMessage("onSocketConnectFail", error);
        return false;
    }
    std::string name = object().name();
    // Two spaces separate the object's own name from the endpoint text. On a reconnect the old
    // endpoint is cut off first, so "Client  old" becomes "Client  new" instead of growing each
    // time.
    if (std::size_t cut = name.find("  "); cut != std::string::npos) {
        name.resize(cut);
    }
    object().setName(name + "  " + tcpSocket_->localEndpoint().text());
    Log::log(textForm() + ".onConnectSucceed()", this);
    // Sent before the reader starts, so handlers run before any frame is dispatched. If one of
    // them ends the connection, rece finds no socket at its first check and finishes.
    sendMessage("onSocketConnectSucceed", static_cast<const engine::Instance*>(this));
    startRoutine(rece());
    return true;
}

engine::Routine KoSocket::connectE()
{
    Log::log("//todo...  connectE", this);
    connect();
    co_await engine::nextFrame();
}

void KoSocket::onAccept(engine::TcpSocket s, KoSocketListener& l)
{
    if (tcpSocket_) {
        Log::error("tcpSocket != null", this);
        return;
    }
    tcpSocket_ = std::make_unique<engine::TcpSocket>(std::move(s));
    object().setName(tcpSocket_->remoteEndpoint().text());
    Log::log(textForm() + ".onAccept()", this);
    listener_ = &l;
    // The listener knows the connection before onSocketAccept goes out, so a handler that
    // broadcasts to the listener's sockets reaches this one too.
    l.addSocket(*this);
    if (object().activeInHierarchy()) {
        sendMessage("onSocketAccept", static_cast<const engine::Instance*>(this));
        startRoutine(rece());
    } else {
        // It would never read nor run its heartbeat: a connection nobody serves.
        Log::error("socket template inactive: the connection is held but never read  " + textForm(), this);
    }
}

engine::Routine KoSocket::rece()
{
    while (tcpSocket_) {
        // Reading comes first, so replies that handlers leave in the queue get a send attempt in
        // the same frame. False from either call means the connection has ended and the routine
        // must not touch it again.
        if (!pumpInput() || !flush()) {
            co_return;
        }
        co_await engine::nextFrame();
    }
}

bool KoSocket::pumpInput()
{
    // One receive a frame tells an idle connection (would block), a gone peer (0 bytes, a reset) and
    // new bytes apart. Beyond it, only what was there then is read: a peer that sends faster than we
    // parse cannot keep one frame going.
    static std::vector<uint8_t> scratch(kMaxBufferedInput);
    std::size_t budget = 0;
    bool first = true;
    for (;;) {
        if ((first || budget > 0) && reader_.room() > 0) {
            const std::size_t want = first ? reader_.room() : std::min(budget, reader_.room());
            engine::SocketResult r = tcpSocket_->receive(std::span(scratch).first(want));
            if (!r.ok()) {
                if (r.error != SocketError::WouldBlock) {
                    lost(r);
                    return false;
                }
                budget = 0;
            } else {
                reader_.append(std::span(scratch).first(r.bytes));
                // A first receive that fills the whole request hints at more, so available() fixes
                // the budget once; a shorter one ends the reading. If 65537 bytes were asked for
                // and received and 3000 are waiting, the budget is 3000, and later receives only
                // subtract from it.
                budget = first ? (r.bytes == want ? tcpSocket_->available() : 0)
                               : budget - std::min(budget, r.bytes);
            }
            first = false;
        }
        first = false;
        bool progressed = false;
        for (;;) {
            FrameReader::Event e = reader_.next();
            if (e.kind == FrameReader::Kind::NeedMore) {
                break;
            }
            if (e.kind == FrameReader::Kind::Close) {
                closed(e.reason);
                return false;
            }
            if (e.kind == FrameReader::Kind::Invalid) {
                Log::error("invalid frame length L=" + std::to_string(e.length) +
                               " (a frame holds at least its " + std::to_string(kHeadSize) + "-byte head)  " +
                               textForm(),
                           this);
                // The outgoing direction still works here, so the peer is sent a notice, unlike in
                // lost.
                disconnect(KoCloseReasons::socketReceExceptionB);
                return false;
            }
            progressed = true;
            ISocketReceiver* r = receiver.get();
            try {
                // A missing receiver takes the path of a throwing handler: it is logged and the
                // connection is dropped with reason 4.
                if (!r) {
                    throw std::runtime_error("receiver == null");
                }
                r->receive(e.head, e.content, e.hasContent, *this);
            } catch (const std::exception& ex) {
                Log::exception(ex.what(), this);
                // The handler may have ended the connection before it threw; a second disconnect
                // would only log a null socket.
                if (tcpSocket_) {
                    disconnect(KoCloseReasons::socketReceExceptionB);
                }
                return false;
            }
            if (!tcpSocket_) {
                return false; // a handler ended the connection
            }
        }
        // By now every whole frame has been dispatched and at most a partial one remains for the
        // next call. The second condition ends a pass that could neither parse nor read.
        if (budget == 0 || (!progressed && reader_.room() == 0)) {
            return true;
        }
    }
}

void KoSocket::lost(const engine::SocketResult& why)
{
    // With 0 or 1 byte buffered the reason is A, from 2 bytes on it is B. It must be worked out
    // before disconnect, because shutdown replaces reader_.
    const auto reason =
        reader_.pastLength() ? KoCloseReasons::socketReceExceptionB : KoCloseReasons::socketReceExceptionA;
    const std::string what =
        why.error == SocketError::Closed ? std::string("the peer closed the connection") : why.message();
    Log::warning(textForm() + " lost: " + what +
                     "  reason=" + KoCloseReasonsNames::get(static_cast<int32_t>(reason)),
                 this);
    // A gone peer hears no notice; the socket cannot carry one.
    queue_.clear();
    queuedBytes_ = 0;
    lost_ = true;
    disconnect(reason);
}

void KoSocket::send(std::span<const uint8_t> head, std::span<const uint8_t> content)
{
    ISocketReceiver* r = receiver.get();
    // A frame refused here, or below for its length, is logged and dropped; the connection stays
    // up and the caller gets no result.
    if (!r || head.size() != r->send_headsize()) {
        Log::error("head.Length != iReceive.send_headsize", this);
        return;
    }
    std::optional<std::vector<uint8_t>> frame = encodeFrame(head, content);
    if (!frame) {
        Log::error("L > 65535  L=" + std::to_string(head.size() + content.size()) + ": the frame is not sent",
                   this);
        return;
    }
    sendFrame(*frame);
}

void KoSocket::sendFrame(std::span<const uint8_t> frame)
{
    // Refusing frames during a shutdown keeps anything from being queued behind the close notice,
    // even by an onSocketDisconnect handler.
    if (!tcpSocket_ || shuttingDown_) {
        Log::error("tcpSocket == null", this);
        return;
    }
    if (!tcpSocket_->isOpen()) {
        return;
    }
    if (enqueue(frame)) {
        flush();
    }
}

// Returns true only when the frame was placed behind older ones, which tells sendFrame to try a
// flush. After a direct send the result is false even if a remainder was queued, since the socket
// has just declined it, and also when the connection was dropped.
bool KoSocket::enqueue(std::span<const uint8_t> frame)
{
    if (queue_.empty()) {
        // The common case: the kernel takes it all now and nothing is kept.
        engine::SocketResult r = tcpSocket_->send(frame);
        if (!r.ok() && r.error != SocketError::WouldBlock) {
            Log::error(textForm() + " send failed: " + r.message(), this);
            lost_ = true;
            disconnect(KoCloseReasons::socketSendExceptionA);
            return false;
        }
        if (r.bytes == frame.size()) {
            return false;
        }
        // The frame is kept whole with an offset: if 600 of 1000 bytes went out, sent is 600 and
        // queuedBytes_ grows by 400.
        queue_.push_back(Pending{std::vector<uint8_t>(frame.begin(), frame.end()), r.bytes});
        queuedBytes_ += frame.size() - r.bytes;
        return false;
    }
    if (queuedBytes_ + frame.size() > kMaxQueuedBytes) {
        Log::error("tcpSocket.Poll(0, SelectMode.SelectWrite) == false", this);
        // The frame that does not fit is left out entirely, so the queue still ends on a frame
        // boundary and the notice can follow it.
        disconnect(KoCloseReasons::socketSendExceptionB);
        return false;
    }
    queue_.push_back(Pending{std::vector<uint8_t>(frame.begin(), frame.end()), 0});
    queuedBytes_ += frame.size();
    return true;
}

bool KoSocket::flush()
{
    while (tcpSocket_ && !queue_.empty()) {
        Pending& p = queue_.front();
        engine::SocketResult r = tcpSocket_->send(std::span<const uint8_t>(p.bytes).subspan(p.sent));
        if (!r.ok()) {
            // A full socket is not a failure: the rest stays queued and rece tries again next
            // frame.
            if (r.error == SocketError::WouldBlock) {
                return true;
            }
            Log::error(textForm() + " send failed: " + r.message(), this);
            lost_ = true;
            queue_.clear();
            queuedBytes_ = 0;
            // When disconnect itself called flush, this inner call returns at once because
            // shuttingDown_ is set, and the outer one completes the shutdown.
            disconnect(KoCloseReasons::socketSendExceptionA);
            return false;
        }
        p.sent += r.bytes;
        queuedBytes_ -= r.bytes;
        // After a partial write the frame stays at the front with its new offset; sending a later
        // one now would put its bytes in the middle of this frame.
        if (p.sent < p.bytes.size()) {
            return true;
        }
        queue_.pop_front();
    }
    return tcpSocket_ != nullptr;
}

void KoSocket::sendUDP(std::span<const uint8_t> head, std::span<const uint8_t> content)
{
    KoUDPSocket* udp = KoUDPSocket::singleton();
    auto remote = remoteEndPoint();
    if (!udp || !remote) {
        Log::error(std::string(udp ? "remoteEndPoint == null" : "KoUDPSocket.singleton == null"), this);
        return;
    }
    // The target is the address and port of the TCP peer, so that peer's UDP socket has to be
    // bound to the same port.
    udp->send(head, content, *remote);
}

void KoSocket::disconnect(int32_t status)
{
    if (!tcpSocket_) {
        Log::error("tcpSocket == null", this);
        return;
    }
    // An onSocketDisconnect handler or a failing flush can call disconnect again. The flag turns
    // that inner call into a no-op until shutdown clears it.
    if (shuttingDown_) {
        return;
    }
    shuttingDown_ = true;
    try {
        if (!lost_ && tcpSocket_->isConnected()) {
            // After every whole frame already queued, as one buffer.
            const std::vector<uint8_t> notice = encodeCloseNotice(static_cast<int16_t>(status));
            // The limit of 1048576 bytes covers the notice too: it is added up to 1048572 queued
            // bytes and skipped above that.
            if (queuedBytes_ + notice.size() <= kMaxQueuedBytes) {
                queue_.push_back(Pending{notice, 0});
                queuedBytes_ += notice.size();
            }
            // This is the only attempt; whatever the socket does not take now is discarded by
            // shutdown.
            flush();
        }
        if (tcpSocket_ && tcpSocket_->remoteEndpoint().isValid()) {
            Log::log(textForm() + ".onDisconnect()", this);
        } else {
            Log::error("tcpSocket.RemoteEndPoint == null", this);
        }
        // The socket is normally still held here, so handlers can read its endpoints. An exception
        // from one is caught, because shutdown has to run either way.
        sendMessage("onSocketDisconnect", static_cast<const engine::Instance*>(this));
    } catch (const std::exception& e) {
        Log::exception(e.what(), this);
    }
    shutdown();
}

void KoSocket::closed(int16_t status)
{
    if (!tcpSocket_) {
        Log::error("tcpSocket == null", this);
        return;
    }
    // The peer has already ended the connection, so no notice goes back. The flag keeps a
    // handler's send or disconnect from acting on the closing socket.
    shuttingDown_ = true;
    try {
        if (tcpSocket_->remoteEndpoint().isValid()) {
            Log::log(textForm() + ".onClosed()", this);
        } else {
            Log::error("tcpSocket.RemoteEndPoint == null", this);
        }
        sendMessage("onSocketClosed", static_cast<int64_t>(status));
    } catch (const std::exception& e) {
        Log::exception(e.what(), this);
    }
    shutdown();
}

void KoSocket::shutdown()
{
    // This also cancels a pending disconnectDelayE, which could otherwise hit a connection opened
    // later.
    stopAllRoutines();
    if (tcpSocket_) {
        // Writing ends first and unread input is drained, so the close is an orderly end and not a
        // reset that could overtake the last frames and the notice.
        tcpSocket_->shutdownWrite();
        uint8_t sink[4096];
        // Draining is bounded to 16 reads of 4096 bytes, 65536 in all, so a peer that keeps
        // sending cannot hold up the close.
        for (int i = 0; i < 16; ++i) {
            engine::SocketResult r = tcpSocket_->receive(sink);
            if (!r.ok() || r.bytes == 0) {
                break;
            }
        }
        tcpSocket_->close();
        tcpSocket_.reset();
    }
    queue_.clear();
    queuedBytes_ = 0;
    // A reader that saw a close notice or an invalid length repeats that event forever, so the
    // next connection needs a new one.
    reader_ = FrameReader{};
    shuttingDown_ = false;
    lost_ = false;
    // Only an accepted connection has a listener, and its object is destroyed with it; a client's
    // object stays in the scene. With listener_ already null, onDestroy does not remove the entry
    // again.
    if (KoSocketListener* l = listener_.get()) {
        listener_ = nullptr;
        l->removeSocket(*this);
        EntityEx::destroyEnt(this);
    }
}

void KoSocket::disconnect_test()
{
    disconnect(KoCloseReasons::test);
}

void KoSocket::disconnectDelay()
{
    startRoutine(disconnectDelayE());
}

engine::Routine KoSocket::disconnectDelayE()
{
    // The caller's frame finishes with the connection still up; disconnect runs on the next one.
    co_await engine::nextFrame();
    disconnect(KoCloseReasons::test);
}

} // namespace Quel::Network
