/*
 * Drops clients that fall silent or send too much, and measures round trips. On the server,
 * received messages refill heartbeatTime and raise receiveCount, while the check routine, started
 * once, drains the time and tests both at a fixed interval. A dropped client is first told the
 * reason, which it shows as a toast. Pings run apart from this: ping_C2S is answered with
 * ping_S2C, and the sender computes the time.
 */
#include "network/services/SocketHeartbeat.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "foundation/helpers/StringEx.h"
#include "network/services/NetServices.h"
#include "network/services/ServerApp.h"

REGISTER_TYPE(Quel::Network::SocketHeartbeat);

namespace Quel::Network {

void SocketHeartbeat::reflect(engine::Type<SocketHeartbeat>& type)
{
    type.base<NetBehaviourBase>()
        .field("heartbeatTime", &SocketHeartbeat::heartbeatTime)
        .field("receiveCount", &SocketHeartbeat::receiveCount)
        .field("printPing", &SocketHeartbeat::printPing)
        .method("ping", &SocketHeartbeat::ping)
        .method("pingAndLog", &SocketHeartbeat::pingAndLog);
}

void SocketHeartbeat::messages(MessageList<SocketHeartbeat>& list)
{
    list.add<ping_C2S>("ping_C2S")
        .add<ping_S2C>("ping_S2C")
        .add<heartbeatStop_S2C>("heartbeatStop_S2C")
        .add<heartbeatError_S2C>("heartbeatError_S2C");
}

void SocketHeartbeat::awake()
{
    NetBehaviourBase::awake();
    if (isServer()) {
        engine::Ref<SocketHeartbeat> self(this);
        socketReceiver->defaultReceiver.add(this, [self](auto, auto, KoSocket&) {
            if (self) {
                self->receiveFromClient();
            }
        });
    }
}

void SocketHeartbeat::receiveFromClient()
{
    // Refilled to the full allowance, not added to, so a busy client cannot save up time. Until
    // the first message the field's initial value counts.
    heartbeatTime = ServerApp::current().heartbeatTime;
    ++receiveCount;
}

void SocketHeartbeat::start()
{
    if (isServer()) {
        startRoutine(check());
    }
}

engine::Routine SocketHeartbeat::check()
{
    const ServerAppConfig& config = ServerApp::current();
    // Interval and limit are copied once, so a running check keeps them when the configuration
    // changes; heartbeatTime is read anew with each message.
    const float interval = config.heartbeatTestInterval;
    const int32_t limit = config.disconnectByReceiveCount;
    for (;;) {
        co_await engine::realSeconds(interval);
        heartbeatTime -= interval;
        KoSocket* s = socket();
        if (!s || !s->hasSocket()) {
            co_return;
        }
        // Silence is noticed only at a check, and exactly 0 still passes. With 300 s and an
        // interval of 6, the 50th check after the last message leaves 0 and the 51st, at -6, drops
        // the connection.
        if (heartbeatTime < 0.0f) {
            send2Myself(heartbeatStop_S2C{});
            s->disconnect(KoCloseReasons::none);
            co_return;
        }
        // The count covers one interval: with a limit of 60, the 60th message since the last check
        // is already too many.
        if (receiveCount >= limit) {
            send2Myself(heartbeatError_S2C{});
            s->disconnect(KoCloseReasons::none);
            co_return;
        }
        receiveCount = 0;
    }
}

void SocketHeartbeat::ping()
{
    KoSocket* s = socket();
    if (s && s->connected()) {
        send2Myself(ping_C2S{});
    }
}

void SocketHeartbeat::pingAndLog()
{
    printPing = true;
    ping();
}

void SocketHeartbeat::ping_C2S::onSend(SocketHeartbeat& h)
{
    // Both ends of the measurement use the sender's own clock, so the two sides' clocks need not
    // agree. A later ping overwrites the time of an earlier one.
    h.sendTime = engine::Time::unscaledTime();
}

void SocketHeartbeat::ping_C2S::onRece(SocketHeartbeat& h, KoSocket&)
{
    h.send2Myself(ping_S2C{});
}

void SocketHeartbeat::ping_S2C::onRece(SocketHeartbeat& h, KoSocket&)
{
    if (h.printPing) {
        engine::Log::log(
            "ping:" + StringEx::floatText(static_cast<float>(engine::Time::unscaledTime() - h.sendTime)) +
            "s");
    }
    // Cleared after one reply, so a later plain ping() logs nothing.
    h.printPing = false;
}

void SocketHeartbeat::heartbeatStop_S2C::onRece(SocketHeartbeat& h, KoSocket&)
{
    NetToast::showAndLog("heartbeat stop!", &h, 1.5f);
}

void SocketHeartbeat::heartbeatError_S2C::onRece(SocketHeartbeat& h, KoSocket&)
{
    NetToast::showAndLog("heartbeat error!", &h, 1.5f);
}

} // namespace Quel::Network
