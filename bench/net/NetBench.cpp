// A server holding 1,000 loopback clients in one room: each client pings every 2 s (its heartbeat),
// the server broadcasts a 100-byte message to the room 20 times a second, one extra client floods
// and one stays silent. The server's frames are timed (median, p99, max over the steady part) and
// its memory per connection is the heap's growth while the clients join, divided by their number.
//
//   build/net_bench [CLIENTS] [SECONDS]        (defaults: 1000 clients, 20 s of 60 Hz frames)
//
// Clients are raw sockets stepped between the server's frames, outside the timed part; they count
// the broadcasts they receive, so a lost or reordered frame shows. Virtual time: the run takes as long
// as the frames do, not SECONDS.

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Type.h"
#include "engine/core/World.h"
#include "engine/platform/Socket.h"
#include "network/replication/NetScene.h"
#include "network/services/SocketErrorReport.h"
#include "network/services/SocketHeartbeat.h"
#include "network/transport/KoSocket.h"
#include "network/transport/KoSocketListener.h"
#include "network/transport/KoSocketReceiver.h"

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

using namespace Quel::Network;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kBroadcastEveryFrames = 3; // 20 a second
constexpr int kPingEveryFrames = 120;    // every 2 s

/// Broadcasts a 100-byte message to the room.
class BenchCaster : public NetBehaviour<BenchCaster> {
public:
    struct blob_S2C : Message<blob_S2C> {
        std::string data = std::string(89, 'x'); // {"data":"..."} is 100 bytes
        template <class V>
        void fields(V& v)
        {
            v("data", data);
        }
    };
    static void messages(MessageList<BenchCaster>& list) { list.add<blob_S2C>("blob_S2C"); }
    static void reflect(engine::Type<BenchCaster>& type) { type.base<NetBehaviourBase>(); }

    int64_t sent = 0;
    void cast()
    {
        broadcast(blob_S2C{});
        ++sent;
    }
};

/// A raw client: its socket and what it has counted.
struct Client {
    engine::TcpSocket socket;
    std::size_t pending = 0; ///< bytes of the current frame still to skip
    uint8_t lengthBytes[2] = {};
    int lengthHave = 0;
    int64_t frames = 0;
    bool closed = false;
};

std::vector<uint8_t> frameOf(int32_t id, const std::string& json)
{
    return *encodeFrame(headOf(id), std::span(reinterpret_cast<const uint8_t*>(json.data()), json.size()));
}

/// Reads everything waiting and counts whole frames by their lengths alone.
void drain(Client& c, std::vector<uint8_t>& buffer)
{
    for (;;) {
        auto r = c.socket.receive(buffer);
        if (!r.ok()) {
            if (r.error != engine::SocketError::WouldBlock) {
                c.closed = true;
            }
            return;
        }
        for (std::size_t i = 0; i < r.bytes;) {
            if (c.pending > 0) {
                const std::size_t skip = std::min(c.pending, r.bytes - i);
                c.pending -= skip;
                i += skip;
                if (c.pending == 0) {
                    ++c.frames;
                }
                continue;
            }
            c.lengthBytes[c.lengthHave++] = buffer[i++];
            if (c.lengthHave == 2) {
                c.lengthHave = 0;
                c.pending = getU16(c.lengthBytes);
                if (c.pending == 0) {
                    c.pending = 2; // a close notice's reason
                    --c.frames;
                }
            }
        }
    }
}

std::size_t heapBytes()
{
    return mallinfo2().uordblks;
}

long rssKiB()
{
    long pages = 0;
    long resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(f);
    }
    return resident * 4;
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty()) {
        return 0.0;
    }
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

} // namespace

REGISTER_TYPE(BenchCaster);

int main(int argc, char** argv)
{
    const int clients = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    const double seconds = argc > 2 ? std::max(1.0, std::atof(argv[2])) : 20.0;

    // Two descriptors a client (both ends live here) and some to spare.
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    const rlim_t want = static_cast<rlim_t>(clients) * 2 + 256;
    if (limit.rlim_cur < want) {
        limit.rlim_cur = std::min(want, limit.rlim_max);
        setrlimit(RLIMIT_NOFILE, &limit);
    }
    if (limit.rlim_cur < want) {
        std::fprintf(stderr, "descriptor limit %ld is below the %ld needed\n",
                     static_cast<long>(limit.rlim_cur), static_cast<long>(want));
        return 1;
    }

    engine::Log::setEcho(false);
    int errors = 0;
    engine::Log::subscribe(
        [&errors](const engine::LogEntry& e) { errors += e.level != engine::LogLevel::Log; });
    engine::World world;
    int64_t frame = 0;
    std::vector<double> times;
    bool timing = false;
    const auto step = [&] {
        const auto t0 = std::chrono::steady_clock::now();
        world.frame(static_cast<double>(++frame) * kFrame);
        const auto t1 = std::chrono::steady_clock::now();
        if (timing) {
            times.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        }
    };

    engine::Object* connection = engine::Object::create("connection", world.resourceScene());
    connection->addComponent<KoSocket>();
    connection->addComponent<KoSocketReceiver>();
    // A short first countdown, so that the silent client is dropped within the run.
    connection->addComponent<SocketHeartbeat>()->heartbeatTime = 12.0f;
    connection->addComponent<SocketErrorReport>();

    engine::Object* server = engine::Object::create("server");
    server->setActive(false);
    auto* listener = server->addComponent<KoSocketListener>();
    listener->port = 0;
    listener->backlog = 1024;
    listener->socketTemplate = connection->getComponent<KoSocket>();
    server->addComponent<KoSocketReceiver>()->cs = KoSocketReceiver::CS::Server;
    auto* room = server->addComponent<NetScene>();
    room->socketMaxCount = clients + 16;
    auto* caster = server->addComponent<BenchCaster>();
    caster->init(room, nullptr);
    server->setActive(true);
    step();
    const engine::Endpoint at = engine::Endpoint::loopback(static_cast<uint16_t>(listener->boundPort()));

    const int32_t enter = NetBehaviourBase::idOf("", "Quel.Network.NetScene+enter_C2S");
    const int32_t ping = NetBehaviourBase::idOf("", "Quel.Network.SocketHeartbeat+ping_C2S");
    const std::vector<uint8_t> enterFrame = frameOf(enter, R"({"password":""})");
    const std::vector<uint8_t> pingFrame = frameOf(ping, "{}");
    std::vector<uint8_t> buffer(256 * 1024);

    const std::size_t heap0 = heapBytes();
    const long rss0 = rssKiB();
    std::vector<Client> all(static_cast<std::size_t>(clients) + 2);
    for (Client& c : all) {
        c.socket = engine::TcpSocket::connect(at, 10000);
        if (!c.socket.isOpen()) {
            std::fprintf(stderr, "connect failed after %d clients\n", listener->socketCount());
            return 1;
        }
        step(); // one accept a frame
    }
    Client& flooder = all[all.size() - 2];
    Client& silent = all[all.size() - 1];
    for (std::size_t i = 0; i + 1 < all.size(); ++i) {
        all[i].socket.send(enterFrame);
    }
    for (int i = 0; i < 30; ++i) {
        for (Client& c : all) {
            drain(c, buffer);
        }
        step();
    }
    const std::size_t heap1 = heapBytes();
    const long rss1 = rssKiB();
    const int live = listener->socketCount();
    const int inRoom = room->socketCount();
    for (Client& c : all) {
        c.frames = 0;
    }

    // The steady part: heartbeats, broadcasts, a flood at the start.
    for (int i = 0; i < 80; ++i) {
        flooder.socket.send(pingFrame);
    }
    timing = true;
    const int64_t steadyFrames = static_cast<int64_t>(seconds / kFrame);
    const int64_t firstCast = caster->sent;
    for (int64_t f = 0; f < steadyFrames; ++f) {
        for (std::size_t i = 0; i < all.size() - 2; ++i) {
            Client& c = all[i];
            if ((f + static_cast<int64_t>(i)) % kPingEveryFrames == 0 && !c.closed) {
                c.socket.send(pingFrame);
            }
        }
        for (std::size_t i = 0; i + 1 < all.size(); ++i) {
            drain(all[i], buffer);
        }
        if (f % kBroadcastEveryFrames == 0) {
            caster->cast();
        }
        step();
    }
    timing = false;
    const int64_t casts = caster->sent - firstCast;

    int64_t fewer = 0;
    int stillOpen = 0;
    drain(silent, buffer);
    for (std::size_t i = 0; i < all.size() - 2; ++i) {
        drain(all[i], buffer);
        // Broadcasts plus the ping answers; the casts of the last frame may still be on their way.
        const int64_t expected =
            casts + (steadyFrames + static_cast<int64_t>(i) % kPingEveryFrames) / kPingEveryFrames;
        fewer += all[i].frames < expected - 2;
        stillOpen += !all[i].closed;
    }
    std::printf("clients %d (+1 flooding, +1 silent), live after joining %d, in the room %d\n", clients, live,
                inRoom);
    std::printf(
        "server frame over %lld frames: median %.3f ms, p99 %.3f ms, max %.3f ms (targets 2 ms, 5 ms)\n",
        static_cast<long long>(times.size()), percentile(times, 0.5), percentile(times, 0.99),
        percentile(times, 1.0));
    std::printf("memory per connection: heap %.1f KiB, resident %.1f KiB (target 64 KiB)\n",
                static_cast<double>(heap1 - heap0) / 1024.0 / (clients + 2),
                static_cast<double>(rss1 - rss0) / (clients + 2));
    std::printf("broadcasts %lld; clients short of frames %lld; clients still connected %d\n",
                static_cast<long long>(casts), static_cast<long long>(fewer), stillOpen);
    std::printf("flooding client dropped: %s; silent client dropped: %s; connections left %d; warnings and "
                "errors %d\n",
                flooder.closed ? "yes" : "no", silent.closed ? "yes" : "no", listener->socketCount(), errors);
    return 0;
}
