/*
 * Runs a clock that each side advances by itself and the server corrects on its clients. After one
 * wait of sendInterval the server broadcasts its time, and the receiving clock works the
 * difference in over several frames while update() keeps advancing it. Messages can also change
 * the speed or reset the clock.
 */
#include "network/services/NetTime.h"

#include "engine/core/Time.h"
#include "engine/core/Type.h"

#include <algorithm>

REGISTER_TYPE(Quel::Network::NetTime);

namespace Quel::Network {

void NetTime::reflect(engine::Type<NetTime>& type)
{
    type.base<NetBehaviourBase>()
        .field("sendInterval", &NetTime::sendInterval)
        .field("timeScale", &NetTime::timeScale)
        .field("time", &NetTime::time)
        .field("deltaTime", &NetTime::deltaTime);
}

void NetTime::messages(MessageList<NetTime>& list)
{
    list.add<time_Serialize>("time_Serialize")
        .add<timeScale_S2C>("timeScale_S2C")
        .add<reset_S2C>("reset_S2C");
}

void NetTime::update()
{
    time += static_cast<double>(engine::Time::unscaledDeltaTime()) * static_cast<double>(timeScale);
    deltaTime = static_cast<float>(time - lastTime_);
}

void NetTime::start()
{
    time = 0.0;
    if (isServer()) {
        startRoutine(sendLater());
    }
}

engine::Routine NetTime::sendLater()
{
    co_await engine::seconds(sendInterval);
    // The message starts out blank; its onSend copies the clock, so the value is taken after the
    // wait and not before it.
    broadcast(time_Serialize{});
}

engine::Routine NetTime::time_Serialize::onRece(NetTime& clock, KoSocket&)
{
    // The whole offset is added evenly over the slewing time while the clock runs on.
    const double offset = time - clock.time;
    const double duration = static_cast<double>(clock.sendInterval) * 0.5;
    const double begin = engine::Time::unscaledTime();
    double done = 0.0;
    while (done < 1.0) {
        co_await engine::nextFrame();
        const double t =
            duration > 0.0 ? std::min(1.0, (engine::Time::unscaledTime() - begin) / duration) : 1.0;
        // Adding just the new fraction lets update() change the time in between. With sendInterval
        // 5 the slew lasts 2.5 s: for an offset of 0.5, t is 0.2 after half a second and 0.1 has
        // been added. t is capped at 1, so the fractions sum to the whole offset; a duration of 0
        // applies it in one frame.
        clock.time += offset * (t - done);
        done = t;
    }
}

void NetTime::reset_S2C::onRece(NetTime& clock, KoSocket&)
{
    clock.timeScale = 1.0f;
    clock.time = 0.0;
    clock.lastTime_ = 0.0;
    // A slew still running on this clock would go on adding its old offset to the zeroed time.
    clock.stopAllRoutines();
}

} // namespace Quel::Network
