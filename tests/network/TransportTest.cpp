/*
 * Exercises the listener, the client sockets and the frame format over real loopback TCP, with
 * both ends in one process. The listener accepts a connection, creates a server copy from its
 * template as a child object, and that copy reads frames and hands them to components such as
 * SocketHeartbeat. Tests that need broken, partial or unread data use a raw TcpSocket in place of
 * a client. Both ends advance only while step() or pumpUntil() runs frames, and outcomes are read
 * from logs, NetSpy events and the listener's socket count.
 */
#include "NetFixture.h"

#include "network/transport/Frame.h"

#include <optional>
#include <sys/resource.h>

#include <unistd.h>

// NetSpy is registered here although ServicesTest.cpp uses it too, so removing this line affects
// both sets of tests.
REGISTER_TYPE(NetSpy);

using namespace Quel::Network;

namespace {

// Builds the smallest complete ping: 8 bytes, of which the first two are the length, low byte
// first. The length 6 counts the 4-byte id and the 2 bytes of {}, not itself.
std::vector<uint8_t> pingFrame()
{
    return {0x06, 0x00, 0x85, 0xab, 0x8c, 0x66, 0x7b, 0x7d};
}

} // namespace

TEST_F(NetFixture, AClientConnectsPingsAndIsAnsweredByItsOwnServerCopy)
{
    makeServer();
    EXPECT_TRUE(serverSpy->saw("startListen"));
    KoSocket* client = connectClient();
    EXPECT_TRUE(client->getComponent<NetSpy>()->saw("connectSucceed"));
    // The client's name carries its local endpoint once, the server copy is named after the peer.
    const std::string local = client->localEndPoint()->text();
    EXPECT_EQ(client->object().name(), "client  " + local);
    KoSocket* copy = serverSide(client);
    ASSERT_NE(copy, nullptr);
    // The server destroys this copy after the reconnect below. The Ref then tests false, whereas
    // the plain pointer copy would dangle and must not be used past that point.
    engine::Ref<KoSocket> oldCopy(copy);
    EXPECT_EQ(&copy->object().parent()->transform(), &listener->transform());
    EXPECT_TRUE(copy->getComponent<KoSocketReceiver>()->isServer());
    EXPECT_TRUE(copy->getComponent<NetSpy>()->saw("accept"));
    EXPECT_TRUE(serverSpy->saw("addSocket"));

    client->getComponent<SocketHeartbeat>()->pingAndLog();
    ASSERT_TRUE(pumpUntil([&] { return anyLog("ping:"); }));
    // The server's heartbeat heard it: the countdown is refilled to the configured 300 s.
    EXPECT_EQ(copy->getComponent<SocketHeartbeat>()->heartbeatTime, 300.0f);
    EXPECT_EQ(copy->getComponent<SocketHeartbeat>()->receiveCount, 1);
    // A second answer without a new pingAndLog logs nothing.
    client->getComponent<SocketHeartbeat>()->ping();
    step(5);
    EXPECT_EQ(countLogs("ping:"), 1);

    // Reconnecting closes the old connection with reason 2 and keeps one endpoint suffix.
    ASSERT_TRUE(client->connect());
    EXPECT_TRUE(anyLog("tcpSocket != null  Connected=True"));
    EXPECT_EQ(client->object().name(), "client  " + client->localEndPoint()->text());
    // The old copy is gone; the new connection has its own.
    ASSERT_TRUE(pumpUntil([&] { return !oldCopy; }));
    // The old copy's removal and the new connection's acceptance may fall in different frames, so
    // the count gets its own wait.
    EXPECT_TRUE(pumpUntil([&] { return listener->socketCount() == 1; }));
}

TEST_F(NetFixture, APeerClosingAtEveryByteOffsetOfAFrameIsDroppedOnceWithoutDispatch)
{
    makeServer({.heartbeat = true, .errorReport = false});
    const std::vector<uint8_t> frame = pingFrame();
    // cut runs from 0 to 7, so at least the last byte is missing and the frame is never complete.
    for (std::size_t cut = 0; cut < frame.size(); ++cut) {
        logs.clear();
        // The spy is emptied for each cut, so the count of 1 below means one removal per
        // connection and not a running total.
        serverSpy->seen.clear();
        engine::TcpSocket raw = rawConnect();
        ASSERT_TRUE(pumpUntil([&] { return listener->socketCount() == 1; })) << cut;
        KoSocket* copy = listener->sockets()[0];
        SocketHeartbeat* heartbeat = copy->getComponent<SocketHeartbeat>();
        raw.send(std::span(frame).first(cut));
        step(2);
        EXPECT_EQ(heartbeat->receiveCount, 0) << cut; // nothing was dispatched
        raw.close();
        ASSERT_TRUE(pumpUntil([&] { return listener->socketCount() == 0; })) << cut;
        // Below two bytes the length itself is incomplete, which gives reason 3. From two bytes on
        // the length is known and the body is missing, which gives reason 4, even at cut 2 where
        // no body byte has arrived.
        const char* reason = cut < 2 ? "reason=socketReceExceptionA:3" : "reason=socketReceExceptionB:4";
        EXPECT_TRUE(anyLog(reason)) << cut;
        EXPECT_EQ(serverSpy->count("removeSocket"), 1) << cut;
        step();
    }
}

TEST_F(NetFixture, AResetPeerIsDroppedAndTheServerLivesOn)
{
    makeServer({.heartbeat = true, .errorReport = false});
    engine::TcpSocket raw = rawConnect();
    ASSERT_TRUE(pumpUntil([&] { return listener->socketCount() == 1; }));
    KoSocket* copy = listener->sockets()[0];
    // The server is sending when the reset comes.
    std::vector<uint8_t> content(60000, 'x');
    // Three sends of 60000 bytes to a peer that never reads leave the server with output under way
    // when abort() resets the connection instead of closing it normally.
    for (int i = 0; i < 3; ++i) {
        copy->send(headOf(1), content);
    }
    raw.abort();
    ASSERT_TRUE(pumpUntil([&] { return listener->socketCount() == 0; }));
    EXPECT_EQ(serverSpy->count("removeSocket"), 1);
    // And a client that is reset while the server reads is dropped the same way.
    engine::TcpSocket second = rawConnect();
    ASSERT_TRUE(pumpUntil([&] { return listener->socketCount() == 1; }));
    auto half = pingFrame();
    // Five bytes are the length and three of the four id bytes, so the server is waiting in the
    // middle of a frame when the reset comes.
    second.send(std::span(half).first(5));
    step(2);
    second.abort();
    ASSERT_TRUE(pumpUntil([&] { return listener->socketCount() == 0; }));
    EXPECT_EQ(serverSpy->count("removeSocket"), 2);
}

TEST_F(NetFixture, AbusiveFramesCloseWithTheirReason)
{
    // With error reporting off, the close notice is all the raw peer receives. Otherwise a failed
    // handler would also send its text, and the exact comparison below would not hold.
    makeServer({.heartbeat = true, .errorReport = false});
    struct Case {
        std::vector<uint8_t> bytes;
        int16_t reason;
        const char* log;
    };
    // The length must cover at least the 4-byte id, so 1 and 3 are framing errors and close with
    // reason 4. Length 4 is the smallest that passes framing; it fails later, for lack of content,
    // and closes with reason 0 like the other handling errors.
    const Case cases[] = {
        {{0x01, 0x00, 0xaa, 0xbb, 0xcc}, 4, "invalid frame length L=1"},
        {{0x03, 0x00, 0xaa, 0xbb, 0xcc}, 4, "invalid frame length L=3"},
        // An id nobody registered: the warning names no message, and the close is an ordinary one.
        {{0x06, 0x00, 0x01, 0x02, 0x03, 0x04, '{', '}'}, 0, "messageName=null"},
        // A known id with content that is not JSON.
        {{0x06, 0x00, 0x85, 0xab, 0x8c, 0x66, '{', '{'}, 0, "invalid json"},
        // A known id without content.
        {{0x04, 0x00, 0x85, 0xab, 0x8c, 0x66}, 0, "content == null"},
    };
    for (const Case& c : cases) {
        logs.clear();
        engine::TcpSocket raw = rawConnect();
        ASSERT_TRUE(pumpUntil([&] { return listener->socketCount() == 1; }));
        raw.send(c.bytes);
        ASSERT_TRUE(pumpUntil([&] { return listener->socketCount() == 0; })) << c.log;
        EXPECT_TRUE(anyLog(c.log)) << c.log;
        std::vector<uint8_t> got;
        // TCP may deliver the notice in pieces, so the bytes are collected over several frames.
        // The result of the wait is not checked, since the comparison below fails on a missing or
        // short notice.
        pumpUntil([&] {
            auto more = readAll(raw);
            got.insert(got.end(), more.begin(), more.end());
            return got.size() >= 4;
        });
        EXPECT_EQ(got, encodeCloseNotice(c.reason)) << c.log;
        step();
    }
}

TEST_F(NetFixture, TwoFramesArrivingTogetherAreBothHandledInOrderInOneFrame)
{
    makeServer({.heartbeat = true, .errorReport = false});
    engine::TcpSocket raw = rawConnect();
    ASSERT_TRUE(pumpUntil([&] { return listener->socketCount() == 1; }));
    KoSocket* copy = listener->sockets()[0];
    std::vector<uint8_t> two = pingFrame();
    auto again = pingFrame();
    two.insert(two.end(), again.begin(), again.end());
    raw.send(two);
    // Split delivery of a third: handled once, when whole.
    auto third = pingFrame();
    raw.send(std::span(third).first(3));
    ASSERT_TRUE(pumpUntil([&] { return copy->getComponent<SocketHeartbeat>()->receiveCount == 2; }));
    // Three more frames with 3 of the third message's 8 bytes delivered: the count must stay at 2
    // until the other 5 arrive.
    step(3);
    EXPECT_EQ(copy->getComponent<SocketHeartbeat>()->receiveCount, 2);
    raw.send(std::span(third).subspan(3));
    ASSERT_TRUE(pumpUntil([&] { return copy->getComponent<SocketHeartbeat>()->receiveCount == 3; }));
    // Both answers (ping_S2C) came back as whole frames.
    std::vector<uint8_t> got;
    pumpUntil([&] {
        auto more = readAll(raw);
        got.insert(got.end(), more.begin(), more.end());
        // All three pings have been handled by now, and 24 bytes are three answers of 8 bytes
        // each.
        return got.size() >= 24;
    });
    EXPECT_EQ(got.size(), 24u);
}

TEST_F(NetFixture, ASlowReaderIsDroppedWhileOthersStay)
{
    // The server runs without a heartbeat, so neither silence nor a message count can be what
    // drops a connection here.
    makeServer({.heartbeat = false, .errorReport = false});
    KoSocket* good = connectClient("good", {.heartbeat = true, .errorReport = false});
    engine::TcpSocket slow =
        engine::TcpSocket::startConnect(engine::Endpoint::loopback(listener->boundPort()));
    slow.setReceiveBufferSize(4096);
    ASSERT_EQ(slow.pollConnect(10000), engine::TcpSocket::ConnectState::Connected);
    ASSERT_TRUE(pumpUntil([&] { return listener->socketCount() == 2; }));

    // Large frames of a message the good client knows (extra keys are ignored), far more than the
    // kernel buffers for a peer that never reads.
    const int32_t pingAnswer = NetBehaviourBase::idOf("", "Quel.Network.SocketHeartbeat+ping_S2C");
    const std::string content = R"({"pad":")" + std::string(60000, 'b') + R"("})";
    // Encoded once and sent unchanged to both peers. The content is 60010 bytes, so with the id
    // the length is 60014 and still fits the limit of 65535.
    const std::vector<uint8_t> frame = *encodeFrame(
        headOf(pingAnswer), std::span(reinterpret_cast<const uint8_t*>(content.data()), content.size()));
    bool dropped = false;
    // At most 400 frames of about 60 KB, some 24 MB, go to the slow peer, whose small receive
    // buffer fills early. The step() after each round lets the good client drain its share.
    for (int i = 0; i < 400 && !dropped; ++i) {
        for (KoSocket* s : listener->sockets()) {
            s->sendFrame(frame);
        }
        step();
        dropped = listener->socketCount() == 1;
    }
    EXPECT_TRUE(dropped);
    EXPECT_TRUE(anyLog("tcpSocket.Poll(0, SelectMode.SelectWrite) == false"));
    EXPECT_TRUE(good->hasSocket());
    EXPECT_EQ(serverSpy->count("removeSocket"), 1);
}

TEST_F(NetFixture, ListenerCloseSendsReason9ToEveryClient)
{
    makeServer();
    KoSocket* a = connectClient("a");
    KoSocket* b = connectClient("b");
    listener->close();
    // close() takes effect on the server at once, without a step. The clients learn of it only
    // when later frames let them read the notice.
    EXPECT_FALSE(listener->listening());
    EXPECT_EQ(listener->socketCount(), 0);
    ASSERT_TRUE(pumpUntil([&] { return !a->hasSocket() && !b->hasSocket(); }));
    EXPECT_TRUE(a->getComponent<NetSpy>()->saw("closed 9"));
    EXPECT_TRUE(b->getComponent<NetSpy>()->saw("closed 9"));
    // A client keeps its component, ready to connect again; nothing answered the notice.
    EXPECT_FALSE(a->getComponent<NetSpy>()->saw("disconnect"));
    EXPECT_FALSE(a->connect());
    EXPECT_TRUE(a->getComponent<NetSpy>()->saw("connectFail "));
}

TEST_F(NetFixture, StopListenerKeepsLiveConnectionsAndAcceptsNoMore)
{
    makeServer();
    KoSocket* a = connectClient("a");
    listener->stopListener();
    EXPECT_TRUE(serverSpy->saw("stopListen"));
    a->getComponent<SocketHeartbeat>()->pingAndLog();
    ASSERT_TRUE(pumpUntil([&] { return anyLog("ping:"); }));
    KoSocket* late = makeClient("late");
    EXPECT_FALSE(late->connect());
    // Stopping a second time is harmless: it logs that there is no listener and changes nothing
    // else.
    listener->stopListener();
    EXPECT_TRUE(anyLog("tcpListener == null"));
}

TEST_F(NetFixture, ThreeClientsInOneFrameAreAcceptedOverThreeFrames)
{
    makeServer();
    std::vector<KoSocket*> clients;
    for (const char* n : {"a", "b", "c"}) {
        KoSocket* c = makeClient(n);
        // connect() succeeds before the listener has run a frame, because the kernel completes the
        // handshake and queues the connection. The listener then takes one from the queue per
        // frame, oldest first.
        ASSERT_TRUE(c->connect());
        clients.push_back(c);
    }
    std::vector<int> counts;
    for (int i = 0; i < 3; ++i) {
        step();
        counts.push_back(listener->socketCount());
    }
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(listener->sockets()[0]->object().name(), clients[0]->localEndPoint()->text());
}

TEST_F(NetFixture, AConnectionCapClosesConnectionsBeyondIt)
{
    makeServer();
    listener->maxConnections = 1;
    KoSocket* a = connectClient("a");
    KoSocket* b = makeClient("b");
    // The cap does not make connect() fail: the handshake is finished before the listener sees the
    // connection, so b is connected first and closed afterwards.
    ASSERT_TRUE(b->connect());
    ASSERT_TRUE(pumpUntil([&] { return !b->hasSocket(); }));
    EXPECT_EQ(listener->socketCount(), 1);
    EXPECT_TRUE(a->hasSocket());
}

TEST_F(NetFixture, AnOversizedSendIsRefusedAndTheConnectionKept)
{
    makeServer();
    KoSocket* a = connectClient("a");
    // One byte more than the maximum pushes the length past 65535, the largest value its two bytes
    // can hold.
    std::vector<uint8_t> content(kMaxContentSize + 1, 'x');
    a->send(headOf(1), content);
    EXPECT_TRUE(anyLog("L > 65535"));
    std::vector<uint8_t> shortHead{1, 2};
    a->send(shortHead, content);
    EXPECT_TRUE(anyLog("head.Length != iReceive.send_headsize"));
    EXPECT_TRUE(a->hasSocket());
    step(3);
    EXPECT_EQ(listener->socketCount(), 1);
}

TEST_F(NetFixture, AnInactiveTemplateCopyAdoptsButNeverReads)
{
    makeServer();
    // Must come before the client connects, since the copy made on acceptance takes over the
    // template's inactive state.
    listener->socketTemplate->object().setActive(false);
    KoSocket* a = makeClient("a");
    ASSERT_TRUE(a->connect());
    ASSERT_TRUE(pumpUntil([&] { return listener->socketCount() == 1; }));
    KoSocket* copy = listener->sockets()[0];
    EXPECT_FALSE(copy->getComponent<NetSpy>()->saw("accept"));
    EXPECT_TRUE(anyLog("never read"));
}

TEST_F(NetFixture, AFullDescriptorTableDelaysAcceptingWithoutStoppingIt)
{
    makeServer();
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    KoSocket* c = makeClient("c");
    // Room for the client's socket (the lowest free descriptor) and nothing more.
    const int lowestFree = ::dup(0);
    ::close(lowestFree);
    rlimit tight = saved;
    // The limit is one above the highest number allowed. If the lowest free descriptor is 9, a
    // limit of 10 lets the client's socket take 9 and leaves none for the accepted one.
    tight.rlim_cur = static_cast<rlim_t>(lowestFree) + 1;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
    const bool connected = c->connect();
    step(3);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);
    // Checked only after the limit is restored, because a failing ASSERT returns at once and would
    // leave the whole process short of descriptors.
    ASSERT_TRUE(connected);
    EXPECT_TRUE(anyLog("accept failed: Too many open files"));
    EXPECT_EQ(countLogs("accept failed"), 1); // once a second, not once a frame
    // The connection stayed in the kernel's queue during the failed attempts, so it is accepted
    // without the client connecting again.
    ASSERT_TRUE(pumpUntil([&] { return listener->socketCount() == 1; }));
}

TEST_F(NetFixture, HostNamesGoThroughTheBoundedLookup)
{
    engine::Endpoint::setLookup([](const std::string& host, std::string& error) -> std::optional<engine::Endpoint> {
        if (host == "nowhere.example") {
            error = "Name or service not known";
            return std::nullopt;
        }
        return engine::Endpoint::parse(host == "game.example" ? "127.0.0.1" : "10.0.0.7", 0);
    });
    // The lookup is shared by the whole process, so the destructor puts it back on every way out
    // of the test.
    struct LookupReset {
        ~LookupReset() { engine::Endpoint::setLookup({}); }
    } reset;

    makeServer();
    KoSocket* named = makeClient("named");
    named->ip = "game.example";
    EXPECT_TRUE(named->connect());
    EXPECT_TRUE(pumpUntil([&] { return serverSide(named) != nullptr; }));

    KoSocket* unknown = makeClient("unknown");
    unknown->ip = "nowhere.example";
    EXPECT_FALSE(unknown->connect());
    EXPECT_TRUE(logged("ip:nowhere.example  port:" + std::to_string(unknown->port) +
                       "  onConnectFail()=Name or service not known"));

    EXPECT_EQ(KoSocketListener::localIP(), "10.0.0.7") << "this host's own name, looked up the same way";
}
