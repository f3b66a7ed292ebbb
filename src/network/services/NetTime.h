#pragma once

#include "network/replication/NetBehaviour.h"

namespace Quel::Network {

/// The room's shared clock: the server tells each client its clock, and the client slews its own to
/// it over half the send interval. Kept in double precision; the wire carries a JSON number.
class NetTime : public NetBehaviour<NetTime> {
public:
    float sendInterval = 5.0f; ///< seconds of scaled time before the server sends its clock
    float timeScale = 1.0f;
    double time = 0.0;      ///< seconds
    float deltaTime = 0.0f; ///< time - lastTime

    struct time_Serialize : Serialize<time_Serialize> {
        double time = 0.0;
        template <class V>
        void fields(V& v)
        {
            v("time", time);
        }
        void onSend(NetTime& clock) { time = clock.time; }
        engine::Routine onRece(NetTime& clock, KoSocket& socket);
    };
    struct timeScale_S2C : Message<timeScale_S2C> {
        float timeScale = 1.0f;
        template <class V>
        void fields(V& v)
        {
            v("timeScale", timeScale);
        }
        void onRece(NetTime& clock, KoSocket&) { clock.timeScale = timeScale; }
    };
    struct reset_S2C : Message<reset_S2C> {
        void onRece(NetTime& clock, KoSocket& socket);
    };
    static void messages(MessageList<NetTime>& list);

    static void reflect(engine::Type<NetTime>& type);

protected:
    void update() override;
    void start() override;

private:
    Routine sendLater();
    double lastTime_ = 0.0;
};

} // namespace Quel::Network
