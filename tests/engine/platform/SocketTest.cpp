/*
 * Runs endpoints and TCP and UDP sockets over real loopback traffic and expects failures to come
 * back as SocketError values. Unless a taken port is the point, listeners and datagram sockets
 * bind to port 0, let the system choose, and read the port back from localEndpoint. The TCP tests
 * that carry data start from connectedPair; as reads and sends do not wait, pumpUntil repeats a
 * condition until the kernel has caught up. Name lookup is swapped for a function that the test
 * itself holds back or releases.
 */
#include "engine/platform/Socket.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using engine::Endpoint;
using engine::SocketError;
using engine::TcpListener;
using engine::TcpSocket;
using engine::UdpSocket;

namespace {

// Loopback delivers within the sending call, so a readiness test rarely needs more than one try;
// the bound keeps a fault from hanging the suite.
bool pumpUntil(const std::function<bool()>& done, int maxTries = 200000)
{
    for (int i = 0; i < maxTries; ++i) {
        if (done()) {
            return true;
        }
        std::this_thread::yield();
    }
    // One last look, so a condition that came true during the final yield still counts. In all,
    // done may run maxTries + 1 times, which matters to callers whose condition also sends or
    // receives.
    return done();
}

// The two ends of one connection, together with the listener that accepted it, which stays open so
// that tests can compare its endpoint.
struct Pair {
    TcpListener listener;
    TcpSocket client;
    TcpSocket server;
};

// Connects and accepts on a single thread: the kernel completes the handshake into the listener's
// backlog, so connect can return before accept is called. Waiting for readable first matters
// because accept does not wait. The checks are EXPECT because ASSERT can only be used in functions
// that return void, so after a failure the pair is still returned.
Pair connectedPair()
{
    Pair p;
    p.listener = TcpListener::listen(Endpoint::loopback(0), 10);
    EXPECT_TRUE(p.listener.isOpen());
    p.client = TcpSocket::connect(p.listener.localEndpoint(), 10000);
    EXPECT_TRUE(p.client.isOpen());
    EXPECT_TRUE(pumpUntil([&] { return p.listener.readable(); }));
    p.server = p.listener.accept();
    EXPECT_TRUE(p.server.isOpen());
    return p;
}

std::vector<uint8_t> bytes(const std::string& s)
{
    return {s.begin(), s.end()};
}

} // namespace

TEST(Endpoint, ParsesAndPrintsNumericAddresses)
{
    struct Case {
        const char* address;
        uint16_t port;
        const char* text;
    };
    // IPv6 text is put in brackets so that the colon before the port can be told from those inside
    // the address.
    const Case cases[] = {
        {"127.0.0.1", 13000, "127.0.0.1:13000"},
        {"::1", 80, "[::1]:80"},
        {"", 5, "0.0.0.0:5"},
        {"10.1.2.3", 0, "10.1.2.3:0"},
    };
    for (const Case& c : cases) {
        auto e = Endpoint::parse(c.address, c.port);
        ASSERT_TRUE(e) << c.address;
        EXPECT_EQ(e->text(), c.text);
    }
    // In turn a name, an address of three parts, a part above 255 and a digit that is not
    // hexadecimal. Parsing takes numbers only and never falls back to a lookup.
    for (const char* bad : {"localhost", "1.2.3", "256.0.0.1", "::g"}) {
        EXPECT_FALSE(Endpoint::parse(bad, 1)) << bad;
    }
    EXPECT_EQ(*Endpoint::parse("127.0.0.1", 7), Endpoint::loopback(7));
    EXPECT_NE(Endpoint::loopback(7), Endpoint::loopback(8));
}

// The first resolve has a limit of 20 while the fake lookup is stuck on the promise, so it can
// only end by its limit. Once the promise is set, the wait inside the lookup returns at once and
// the later calls get real answers.
TEST(Endpoint, ANameLookupIsWaitedForOnlyAsLongAsItsLimit)
{
    // A lookup that answers only when the test lets it: no resolver, no network, no timing.
    std::promise<void> answer;
    std::shared_future<void> answered = answer.get_future().share();
    // Static because the abandoned lookup may still be running when this function has returned;
    // for the same reason the lambda holds its own copy of the shared future.
    static std::atomic<int> numericLookups{0};
    Endpoint::setLookup([answered](const std::string& host, std::string& error) -> std::optional<Endpoint> {
        if (host == "127.0.0.1") {
            ++numericLookups;
        }
        answered.wait();
        if (host == "nowhere") {
            error = "Name or service not known";
            return std::nullopt;
        }
        // The answer carries port 0, yet 13000 is expected below: resolve has to fill in the port
        // it was asked for.
        return Endpoint::parse("10.1.2.3", 0);
    });
    // Clears the fake lookup however the test ends, an early return from ASSERT_TRUE included, so
    // that later tests do not get it.
    struct LookupReset {
        ~LookupReset() { Endpoint::setLookup({}); }
    } reset;

    std::string error;
    EXPECT_EQ(Endpoint::resolve("stuck.example", 13000, &error, 20), std::nullopt);
    EXPECT_EQ(error, "name lookup timed out");
    answer.set_value(); // the abandoned lookup ends by itself

    error.clear();
    const std::optional<Endpoint> found = Endpoint::resolve("game.example", 13000, &error);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->text(), "10.1.2.3:13000");
    EXPECT_EQ(error, "");
    EXPECT_EQ(Endpoint::resolve("nowhere", 13000, &error), std::nullopt);
    EXPECT_EQ(error, "Name or service not known");

    EXPECT_EQ(Endpoint::resolve("127.0.0.1", 7, &error)->text(), "127.0.0.1:7");
    EXPECT_EQ(numericLookups, 0) << "a numeric address needs no lookup";
}

TEST(TcpSocket, ConnectsAcceptsAndCarriesBytesBothWays)
{
    Pair p = connectedPair();
    // Port 0 was asked for, so the endpoint must report the port really bound.
    EXPECT_NE(p.listener.localEndpoint().port(), 0);
    EXPECT_EQ(p.client.remoteEndpoint(), p.listener.localEndpoint());
    EXPECT_EQ(p.server.remoteEndpoint(), p.client.localEndpoint());
    EXPECT_TRUE(p.client.isConnected());
    EXPECT_TRUE(p.client.writable());
    EXPECT_FALSE(p.server.readable());

    auto hello = bytes("hello");
    EXPECT_EQ(p.client.send(hello).bytes, 5u);
    // TCP is a stream and may deliver in pieces; waiting for all 5 bytes lets a single receive
    // return the whole word.
    ASSERT_TRUE(pumpUntil([&] { return p.server.available() == 5; }));
    EXPECT_TRUE(p.server.readable());
    uint8_t in[16];
    auto r = p.server.receive(in);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(std::string(in, in + r.bytes), "hello");

    auto back = bytes("ok");
    EXPECT_EQ(p.server.send(back).bytes, 2u);
    ASSERT_TRUE(pumpUntil([&] { return p.client.available() == 2; }));
    EXPECT_EQ(p.client.receive(in).bytes, 2u);

    // Nothing more there: a receive says so without waiting.
    EXPECT_EQ(p.client.receive(in).error, SocketError::WouldBlock);
}

TEST(TcpSocket, ShuttingTheWriteSideIsAnOrderlyEndThatStillReads)
{
    Pair p = connectedPair();
    auto last = bytes("last");
    p.client.send(last);
    // Ends only the direction from client to server. The 4 bytes already sent still arrive ahead
    // of the end.
    p.client.shutdownWrite();
    uint8_t in[16];
    ASSERT_TRUE(pumpUntil([&] { return p.server.available() == 4; }));
    EXPECT_EQ(p.server.receive(in).bytes, 4u);
    // With the data read, the socket turns readable again though no bytes are available: that pair
    // of answers marks the end of the stream, and receive then says Closed.
    ASSERT_TRUE(pumpUntil([&] { return p.server.readable(); }));
    EXPECT_EQ(p.server.available(), 0u);
    EXPECT_EQ(p.server.receive(in).error, SocketError::Closed);

    // The half-closed client still hears the server.
    auto reply = bytes("bye");
    EXPECT_TRUE(p.server.send(reply).ok());
    ASSERT_TRUE(pumpUntil([&] { return p.client.available() == 3; }));
    EXPECT_EQ(p.client.receive(in).bytes, 3u);
}

TEST(TcpSocket, ARefusedConnectIsAValue)
{
    // A port that was just free: bind one, note it, close it.
    Endpoint freePort;
    {
        // The listener closes at the end of this block; connecting sooner would succeed, as its
        // backlog would take the connection.
        TcpListener l = TcpListener::listen(Endpoint::loopback(0), 1);
        freePort = l.localEndpoint();
    }
    engine::SocketResult r;
    TcpSocket s = TcpSocket::connect(freePort, 10000, &r);
    EXPECT_FALSE(s.isOpen());
    EXPECT_EQ(r.error, SocketError::Refused);
    EXPECT_FALSE(r.message().empty());
}

TEST(TcpSocket, APeerResetMidSendIsReportedNotASignal)
{
    Pair p = connectedPair();
    std::vector<uint8_t> chunk(64 * 1024, 0x5a);
    p.client.send(chunk);
    // The server resets with unread input: the client's next sends fail with a reset, and the process
    // survives (no SIGPIPE).
    p.server.abort();
    SocketError seen = SocketError::None;
    // A send may still succeed, or find the buffer full, before the reset arrives, so sends are
    // repeated until one reports Reset. The last error is kept so that a failure shows what came
    // instead.
    pumpUntil([&] {
        auto r = p.client.send(chunk);
        seen = r.error;
        return r.error == SocketError::Reset;
    });
    EXPECT_EQ(seen, SocketError::Reset);
    EXPECT_FALSE(p.client.isConnected());
    uint8_t in[16];
    auto r = p.client.receive(in);
    // Both answers are right: the failed send may already have taken the pending reset from the
    // socket, and a read after that finds only the end.
    EXPECT_TRUE(r.error == SocketError::Reset || r.error == SocketError::Closed) << r.message();
}

TEST(TcpSocket, AResetWhileReadingIsReported)
{
    Pair p = connectedPair();
    auto some = bytes("unread");
    p.server.send(some);
    ASSERT_TRUE(pumpUntil([&] { return p.client.available() == 6; }));
    auto more = bytes("x");
    p.client.send(more);
    ASSERT_TRUE(pumpUntil([&] { return p.server.available() == 1; }));
    p.server.abort();
    // isConnected turns false while 6 bytes still wait to be read. Waiting for it makes sure that
    // the reads below happen after the reset.
    ASSERT_TRUE(pumpUntil([&] { return !p.client.isConnected(); }));
    // What arrived before the reset is still read; then the reset is reported.
    uint8_t in[16];
    auto r = p.client.receive(in);
    EXPECT_EQ(std::string(in, in + r.bytes), "unread");
    EXPECT_EQ(p.client.receive(in).error, SocketError::Reset);
}

TEST(TcpSocket, AFullSendBufferWouldBlockInsteadOfWaiting)
{
    Pair p = connectedPair();
    // Small buffers at both ends fill after little data; otherwise the kernel could take in far
    // more before it pushes back.
    p.client.setSendBufferSize(4096);
    p.server.setReceiveBufferSize(4096);
    std::vector<uint8_t> chunk(16 * 1024, 1);
    std::size_t total = 0;
    SocketError last = SocketError::None;
    // Stops at the first error. The bound of 10000 sends of 16 KiB, about 164 MB, only matters if
    // the buffers never fill.
    for (int i = 0; i < 10000 && last == SocketError::None; ++i) {
        auto r = p.client.send(chunk);
        total += r.bytes;
        last = r.error;
    }
    EXPECT_EQ(last, SocketError::WouldBlock);
    EXPECT_FALSE(p.client.writable());
    EXPECT_GT(total, 0u);
    // Draining the reader makes room again.
    std::vector<uint8_t> in(64 * 1024);
    // The condition does the draining as well: each try reads up to 64 KiB and then asks whether
    // the client has room.
    pumpUntil([&] {
        p.server.receive(in);
        return p.client.writable();
    });
    EXPECT_TRUE(p.client.writable());
}

TEST(TcpListener, AcceptWithNothingPendingWouldBlock)
{
    TcpListener l = TcpListener::listen(Endpoint::loopback(0), 10);
    engine::SocketResult r;
    TcpSocket s = l.accept(&r);
    EXPECT_FALSE(s.isOpen());
    EXPECT_EQ(r.error, SocketError::WouldBlock);
    // The listener stays open past this point, which is what makes its port a taken one for the
    // second listen.
    EXPECT_FALSE(l.readable());

    // A second listener on the same port is refused as a value.
    TcpListener again = TcpListener::listen(l.localEndpoint(), 10, &r);
    EXPECT_FALSE(again.isOpen());
    EXPECT_EQ(r.error, SocketError::AddressInUse);
}

TEST(TcpListener, AnIPv6LoopbackConnectionWorks)
{
    engine::SocketResult r;
    TcpListener l = TcpListener::listen(*Endpoint::parse("::1", 0), 10, &r);
    // Some machines have IPv6 switched off, so a failed listen on ::1 skips the test and gives the
    // reason.
    if (!l.isOpen()) {
        GTEST_SKIP() << "no IPv6 loopback here: " << r.message();
    }
    TcpSocket c = TcpSocket::connect(l.localEndpoint(), 10000);
    ASSERT_TRUE(c.isOpen());
    ASSERT_TRUE(pumpUntil([&] { return l.readable(); }));
    TcpSocket s = l.accept();
    EXPECT_TRUE(s.remoteEndpoint().isIPv6());
    EXPECT_EQ(s.remoteEndpoint().text().front(), '[');
}

TEST(UdpSocket, OneReceiveIsOneDatagramWithItsSender)
{
    UdpSocket a = UdpSocket::bind(Endpoint::loopback(0));
    UdpSocket b = UdpSocket::bind(Endpoint::loopback(0));
    ASSERT_TRUE(a.isOpen() && b.isOpen());
    EXPECT_TRUE(a.writable());
    auto first = bytes("first");
    auto second = bytes("2nd");
    EXPECT_EQ(a.sendTo(first, b.localEndpoint()).bytes, 5u);
    EXPECT_EQ(a.sendTo(second, b.localEndpoint()).bytes, 3u);
    ASSERT_TRUE(pumpUntil([&] { return b.readable(); }));
    // Two datagrams of 5 and 3 bytes were sent, and available gives the size of the next one, not
    // the sum of 8.
    EXPECT_EQ(b.available(), 5u);

    uint8_t small[2];
    auto d = b.receiveFrom(small);
    EXPECT_TRUE(d.result.ok());
    // The count is the datagram's full size, 5, though the buffer holds 2. A caller has to look at
    // truncated before using the count as a length into its buffer.
    EXPECT_EQ(d.result.bytes, 5u);
    EXPECT_TRUE(d.truncated);
    EXPECT_EQ(d.from, a.localEndpoint());

    // The cut datagram is gone whole; the next receive is the next datagram.
    uint8_t in[16];
    ASSERT_TRUE(pumpUntil([&] { return b.readable(); }));
    d = b.receiveFrom(in);
    EXPECT_FALSE(d.truncated);
    EXPECT_EQ(std::string(in, in + d.result.bytes), "2nd");
    EXPECT_EQ(b.receiveFrom(in).result.error, SocketError::WouldBlock);

    // Larger than an IPv4 datagram can be.
    std::vector<uint8_t> huge(70000, 0);
    // The limit is 65507 bytes: 65535 less 20 for the IP header and 8 for the UDP header. The
    // refusal comes from the send itself.
    EXPECT_EQ(a.sendTo(huge, b.localEndpoint()).error, SocketError::MessageTooLong);
}
