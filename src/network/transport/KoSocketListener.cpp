/*
 * Listens on a TCP address and turns each accepted connection into its own copy of a template
 * object. start opens the listening socket and runs acceptLoop, which takes at most one connection
 * per engine frame and passes it to _onAccept. The copy's KoSocket then enters itself through
 * addSocket and leaves through removeSocket, so vSockets_ follows the connections' own lifetimes.
 * stopListener ends only the accepting, shutdown ends the connections, and close does both in that
 * order.
 */
#include "network/transport/KoSocketListener.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "foundation/helpers/EntityEx.h"
#include "network/transport/KoSocket.h"
#include "network/transport/KoSocketReceiver.h"

#include <unistd.h>

#include <algorithm>
#include <optional>

REGISTER_TYPE(Quel::Network::KoSocketListener);

namespace Quel::Network {

namespace Log = engine::Log;
using engine::SocketError;

void KoSocketListener::reflect(engine::Type<KoSocketListener>& type)
{
    type.field("ip", &KoSocketListener::ip)
        .field("port", &KoSocketListener::port)
        .field("backlog", &KoSocketListener::backlog)
        .field("socketTemplate", &KoSocketListener::socketTemplate)
        .field("maxConnections", &KoSocketListener::maxConnections)
        .method("stopListener", &KoSocketListener::stopListener)
        .method("shutdown", &KoSocketListener::shutdown)
        .method("close", &KoSocketListener::close)
        .method("close_test", &KoSocketListener::close_test);
}

KoSocketListener::~KoSocketListener() = default;

int32_t KoSocketListener::boundPort() const
{
    // With port set to 0 the system picks a free port, and this is where it can be read; without a
    // listening socket the result is 0.
    return tcpListener_ ? tcpListener_->localEndpoint().port() : 0;
}

std::vector<KoSocket*> KoSocketListener::sockets() const
{
    std::vector<KoSocket*> out;
    out.reserve(vSockets_.size());
    for (const auto& s : vSockets_) {
        // An entry whose connection object is already gone yields null and is left out, so callers
        // receive live pointers only.
        if (KoSocket* live = s.get()) {
            out.push_back(live);
        }
    }
    return out;
}

void KoSocketListener::start()
{
    if (tcpListener_) {
        Log::error("tcpListener != null", this);
        // stopListener also ends the old acceptLoop; otherwise two loops would accept from the new
        // socket.
        stopListener(); // the old socket is closed, not leaked
    }
    std::optional<engine::Endpoint> at;
    if (port >= 0 && port <= 65535) {
        at = engine::Endpoint::parse(ip, static_cast<uint16_t>(port));
    }
    if (!at) {
        Log::exception("invalid listen address  ip=" + ip + "  port=" + std::to_string(port), this);
        return;
    }
    engine::SocketResult r;
    engine::TcpListener l = engine::TcpListener::listen(*at, backlog, &r);
    // tcpListener_ is set only after listening succeeded, so after a failed start the component
    // counts as stopped and start can be called again.
    if (!l.isOpen()) {
        Log::exception("listen " + at->text() + " failed: " + r.message(), this);
        return;
    }
    tcpListener_ = std::make_unique<engine::TcpListener>(std::move(l));
    startRoutine(acceptLoop());
}

engine::Routine KoSocketListener::acceptLoop()
{
    sendMessage("onStartListen", static_cast<const engine::Instance*>(this));
    for (;;) {
        // Three clients that arrive together are taken over three frames. The check avoids an
        // accept with nothing pending, yet the client may be gone by then, so WouldBlock is still
        // expected below.
        if (tcpListener_ && tcpListener_->readable()) {
            engine::SocketResult r;
            engine::TcpSocket s = tcpListener_->accept(&r);
            if (s.isOpen()) {
                _onAccept(std::move(s));
            } else if (r.error != SocketError::WouldBlock) {
                // An aborted connection or a full descriptor table: the loop goes on next frame, and
                // a table that stays full is reported once a second, not every frame.
                const double now = engine::Time::unscaledTime();
                if (now - lastAcceptErrorLog_ >= 1.0) {
                    Log::error("accept failed: " + r.message(), this);
                    lastAcceptErrorLog_ = now;
                }
            }
        }
        co_await engine::nextFrame();
    }
}

void KoSocketListener::_onAccept(engine::TcpSocket s)
{
    // Zero or a negative maximum means no limit. With a maximum of 2 and two live connections, a
    // third is closed without a close notice, before any object is created for it.
    if (maxConnections > 0 && socketCount() >= maxConnections) {
        Log::warning("connection refused, " + std::to_string(socketCount()) + " of " +
                         std::to_string(maxConnections) + " live  remote=" + s.remoteEndpoint().text(),
                     this);
        s.close();
        return;
    }
    KoSocket* t = socketTemplate.get();
    if (!t) {
        Log::error("socketTemplate == null", this);
        return;
    }
    // The copy is made inactive, given the server role, and only then activated, so that its
    // networked components register (heartbeat tap, error hook, handlers) for the server side.
    const bool wasActive = t->object().activeSelf();
    KoSocket* copy = EntityEx::instantiate(t, &transform(), false, false);
    if (!copy) {
        return;
    }
    if (auto* r = copy->getComponent<KoSocketReceiver>()) {
        r->cs = KoSocketReceiver::CS::Server;
    }
    // Activation has to precede onAccept, which starts the reader only on an object active in the
    // hierarchy. A copy of an inactive template stays inactive.
    copy->object().setActive(wasActive);
    copy->onAccept(std::move(s), *this);
}

void KoSocketListener::addSocket(KoSocket& socket)
{
    vSockets_.emplace_back(&socket);
    sendMessage("onAddSocket", static_cast<const engine::Instance*>(&socket));
}

// Called by the connection itself, from its shutdown or its onDestroy. It drops its own reference
// to the listener first, so one connection is not removed twice.
void KoSocketListener::removeSocket(KoSocket& socket)
{
    auto it =
        std::find_if(vSockets_.begin(), vSockets_.end(), [&](const auto& r) { return r.get() == &socket; });
    if (it == vSockets_.end()) {
        Log::error("b == false", this);
    } else {
        vSockets_.erase(it);
    }
    // Entries of connections destroyed without shutting down go as well.
    std::erase_if(vSockets_, [](const auto& r) { return !r; });
    // Sent after the erase, so a handler that asks for sockets() no longer sees this one, though
    // the object passed along still exists.
    sendMessage("onRemoveSocket", static_cast<const engine::Instance*>(&socket));
}

void KoSocketListener::stopListener()
{
    if (!tcpListener_) {
        Log::error("tcpListener == null", this);
        return;
    }
    // Ends acceptLoop before its socket goes away. Connections already accepted keep running.
    stopAllRoutines();
    tcpListener_->close();
    tcpListener_.reset();
    Log::log(textForm() + ".onStopListen()", this);
    sendMessage("onStopListen", static_cast<const engine::Instance*>(this));
}

void KoSocketListener::shutdown()
{
    Log::log(textForm() + ".shutdown.socketCount=" + std::to_string(socketCount()), this);
    // Works on the snapshot because each disconnect leads back into removeSocket, which changes
    // vSockets_.
    for (KoSocket* s : sockets()) {
        // A handler run for an earlier connection may have destroyed this one, so the pointer is
        // put into a reference and tested before each use.
        engine::Ref<KoSocket> live(s);
        if (live && live->hasSocket()) {
            live->disconnect(KoCloseReasons::listenerShutdown);
        }
        // Covers objects whose socket had already ended, and tests again because disconnect may
        // have destroyed this one.
        if (live) {
            EntityEx::destroyEnt(live.get());
        }
    }
}

void KoSocketListener::close()
{
    if (listening()) {
        // Accepting stops first, so no new connection can join while the existing ones are being
        // ended. Without a listening socket the connections are still shut down.
        stopListener();
    }
    shutdown();
}

void KoSocketListener::onApplicationQuit()
{
    if (listening()) {
        close();
    }
}

void KoSocketListener::onDestroy()
{
    // Only the listening socket is released here; no onStopListen message is sent and no
    // connection is told to end.
    if (tcpListener_) {
        tcpListener_->close();
        tcpListener_.reset();
    }
}

std::string KoSocketListener::localIP()
{
    char host[256] = {};
    // The last byte of the zeroed buffer is never offered to the call, so even a truncated host
    // name stays terminated.
    if (::gethostname(host, sizeof host - 1) != 0) {
        return "none";
    }
    // Looked up with the same time limit as every host name; the first IPv4 address wins.
    const std::optional<engine::Endpoint> found = engine::Endpoint::resolve(host, 0);
    // A failed lookup and an IPv6 result both give "none", the same text as a missing host name.
    return found && !found->isIPv6() ? found->address() : "none";
}

} // namespace Quel::Network
