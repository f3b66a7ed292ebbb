/*
 * Runs a server room and its clients in one process over loopback and compares the replicated
 * components on both ends. RoomFixture gives the listener a room and puts a spawning creator on
 * the template that accepted connections are copied from; clients carry the matching scripts, so
 * an admission can create the same player on both sides. Tests talk through real clients, or
 * through raw sockets and hand-built frames where the exact bytes matter. Whatever crosses a
 * connection is awaited by pumping engine frames. Other tests cover message dispatch, the network
 * clock, waiting for messages and the numbering of templates.
 */
#include "NetFixture.h"

#include "engine/core/Time.h"
#include "foundation/helpers/StringEx.h"
#include "network/replication/NetScene.h"
#include "network/services/Datagram.h"
#include "network/services/KoUDPSocket.h"
#include "network/services/NetTime.h"

#include <random>
#include <set>

using namespace Quel::Network;

// A replicated component of the tests: one value pushed to newcomers, one list edited by the
// server, one message a client may send over UDP.
class NetBoard : public NetBehaviour<NetBoard> {
public:
    int32_t score = 0;
    // Edits travel, not the list itself, so a client that joins late starts with an empty one.
    std::vector<int32_t> items;
    engine::Ref<NetObject> bullet; ///< a template it spawns
    // Written by the receive handlers below, so a test can tell which message was accepted last.
    std::string lastShout;

    // The struct passes itself to its base, which thereby knows the message type as well as the
    // member it carries.
    struct score_Serialize : SerializeField<score_Serialize, int32_t, &NetBoard::score> {};
    struct items_S2C : SyncFieldList<items_S2C, int32_t, &NetBoard::items> {};
    // kUdp lets this message be taken from a datagram as well as from the connection. secret_C2S
    // has no such mark and is refused there.
    struct shout_C2S : Message<shout_C2S> {
        static constexpr bool kUdp = true;
        std::string text;
        // The visitor is given each field with its JSON key, so the content reads like
        // {"text":"hi"}.
        template <class V>
        void fields(V& v)
        {
            v("text", text);
        }
        void onRece(NetBoard& b, KoSocket&) { b.lastShout = text; }
    };
    struct secret_C2S : Message<secret_C2S> {
        void onRece(NetBoard& b, KoSocket&) { b.lastShout = "secret"; }
    };
    // The names given here enter the message ids, as in "NetBoard+shout_C2S", so changing one
    // changes the id that raw frames must carry.
    static void messages(MessageList<NetBoard>& list)
    {
        list.add<score_Serialize>("score_Serialize")
            .add<items_S2C>("items_S2C")
            .add<shout_C2S>("shout_C2S")
            .add<secret_C2S>("secret_C2S");
    }
    // Code that knows nothing of NetBoard sees its members through these entries. The template
    // numbering test needs bullet to be found from a gun's board.
    static void reflect(engine::Type<NetBoard>& type)
    {
        type.base<NetBehaviourBase>()
            .field("score", &NetBoard::score)
            .field("items", &NetBoard::items)
            .field("bullet", &NetBoard::bullet);
    }
};
REGISTER_TYPE(NetBoard);

// Spawns one player for each admitted client.
class NetTestCreator : public NetObjectCreator {
public:
    // Switched off by tests in which an admission must not create an object or use up an id.
    bool spawnOnEnter = true;
    // Passing the socket makes the admitted client the owner, which binds the player's components
    // to that connection. The object is placed below the room's own object. An empty result means
    // that nothing is spawned.
    std::vector<NetObject*> createByEnterSceneInServer(INetScene& scene, KoSocket& socket) override
    {
        if (!spawnOnEnter || templates.empty()) {
            return {};
        }
        return {NetEntityEx::instantiateNet(templates[0].get(), &scene.sceneObject().transform(), scene,
                                            &socket)};
    }
    static void reflect(engine::Type<NetTestCreator>& type)
    {
        type.base<NetObjectCreator>().field("spawnOnEnter", &NetTestCreator::spawnOnEnter);
    }
};
REGISTER_TYPE(NetTestCreator);

namespace {

// Puts a head with the id before the text and does not look at the JSON, so a test can send broken
// content such as "[" inside a well-formed frame.
std::vector<uint8_t> frameOf(int32_t id, const std::string& json)
{
    return *encodeFrame(headOf(id), std::span(reinterpret_cast<const uint8_t*>(json.data()), json.size()));
}

// Room messages use an empty object name, so their ids depend on the type and message name alone:
// enter_C2S becomes "Quel.Network.NetScene+enter_C2S".
int32_t roomId(const char* message)
{
    return NetBehaviourBase::idOf("", std::string("Quel.Network.NetScene+") + message);
}

} // namespace

// Both sides list the same player template, so template id 0 means the same object to the server
// and to its clients. The pointers are borrowed from the scenes.
class RoomFixture : public NetFixture {
protected:
    void SetUp() override
    {
        // This player is a template and stays out of the live scene. What the tests look up are
        // its copies, named "player(Clone):" and a number.
        player = engine::Object::create("player", world.resourceScene());
        player->addComponent<NetObject>();
        player->addComponent<NetBoard>();
        makeServer({}, [&](engine::Object& o) {
            // The object is inactive while it is put together, so its components come to life with
            // the password, the limit and their siblings already in place.
            o.setActive(false);
            o.addComponent<KoUDPSocket>();
            o.addComponent<KoUDPSocketReceiver>();
            // This object holds no KoSocket of its own, so the receiver is told outright that it
            // stands on the server's side.
            o.addComponent<KoSocketReceiver>()->cs = KoSocketReceiver::CS::Server;
            room = o.addComponent<NetScene>();
            room->password = "pwd";
            room->socketMaxCount = 8;
            o.setActive(true);
        });
        // The listener already runs, but no client has connected yet. Accepted connections are
        // copies of this template, so they bring the creator along.
        auto* creator = listener->socketTemplate->object().addComponent<NetTestCreator>();
        creator->addTemplate(player->getComponent<NetObject>());
    }

    KoSocket* roomClient(const std::string& name, Parts parts = {})
    {
        // The scripts are added before the connection is made, so they are there when the first
        // message comes. Templates must be listed in the server's order, because a spawn is
        // announced by its index.
        return connectClient(name, parts, [&](engine::Object& o) {
            o.addComponent<NetScene>();
            o.addComponent<NetTestCreator>()->addTemplate(player->getComponent<NetObject>());
        });
    }
    static NetScene* sceneOf(KoSocket* client) { return client->getComponent<NetScene>(); }
    // This only sends. From a client, send2Myself goes to the same component on the server, and
    // callers wait for the effect they need.
    void enter(KoSocket* client, const std::string& pwd = "pwd")
    {
        NetScene::enter_C2S m;
        m.password = pwd;
        sceneOf(client)->send2Myself(m);
    }
    /// Reads frames off a raw peer until `count` have come; their JSON texts by id.
    std::vector<std::pair<int32_t, std::string>> frames(engine::TcpSocket& raw, std::size_t count,
                                                        int maxFrames = 200)
    {
        // The result may be shorter than count when maxFrames runs out, which is how a test shows
        // that nothing came. It may also be longer, since one read can bring several frames.
        std::vector<std::pair<int32_t, std::string>> out;
        // Kept across the rounds, so a frame split over two reads is put together.
        FrameReader reader;
        for (int i = 0; i < maxFrames && out.size() < count; ++i) {
            step();
            auto bytes = readAll(raw);
            reader.append(bytes);
            // Takes out the complete frames and stops at the first event of another kind, such as
            // one that asks for more bytes.
            for (auto e = reader.next(); e.kind == FrameReader::Kind::Frame; e = reader.next()) {
                out.emplace_back(getI32(e.head.data()), std::string(e.content.begin(), e.content.end()));
            }
        }
        return out;
    }

    engine::Object* player = nullptr;
    NetScene* room = nullptr;
};

// Three raw peers share a room of two seats: a enters, b reserves, c is turned away, and b then
// trades its reservation for an admission. Raw sockets let the replies be compared by id and exact
// text.
TEST_F(RoomFixture, AdmissionChecksThePasswordAndTheCapacityAndHonoursASeat)
{
    // With no player spawned, the frame read after a request is the reply and not a spawn
    // announcement.
    listener->socketTemplate->object().getComponent<NetTestCreator>()->spawnOnEnter = false;
    room->socketMaxCount = 2;
    // Builds the exact JSON, key order and spacing included, because the replies are compared as
    // strings.
    const auto enterReply = [](bool ok, const char* message) {
        return std::pair<int32_t, std::string>(roomId("enter_S2C"), std::string(R"({"success":)") +
                                                                        (ok ? "true" : "false") +
                                                                        R"(,"message":")" + message + "\"}");
    };
    engine::TcpSocket a = rawConnect();
    ASSERT_TRUE(pumpUntil([&] { return listener->socketCount() == 1; }));
    a.send(frameOf(roomId("enter_C2S"), R"({"password":"nope"})"));
    EXPECT_EQ(frames(a, 1), (std::vector{enterReply(false, "password != pwd")}));
    // The refusal left the connection open: the same socket tries again and gets in.
    a.send(frameOf(roomId("enter_C2S"), R"({"password":"pwd"})"));
    EXPECT_EQ(frames(a, 1), (std::vector{enterReply(true, "")}));
    EXPECT_EQ(room->socketCount(), 1);
    // A second enter is answered but admits nobody twice.
    a.send(frameOf(roomId("enter_C2S"), R"({"password":"pwd"})"));
    EXPECT_EQ(frames(a, 1), (std::vector{enterReply(true, "")}));
    EXPECT_EQ(room->socketCount(), 1);

    engine::TcpSocket b = rawConnect();
    ASSERT_TRUE(pumpUntil([&] { return listener->socketCount() == 2; }));
    // A placeholder counts against socketMaxCount but not in socketCount().
    b.send(frameOf(roomId("placeholder_C2S"), R"({"password":"pwd"})"));
    EXPECT_EQ(frames(b, 1)[0].second, R"({"success":true,"message":""})");
    // Room full: one admitted, one seat held.
    engine::TcpSocket c = rawConnect();
    ASSERT_TRUE(pumpUntil([&] { return listener->socketCount() == 3; }));
    c.send(frameOf(roomId("enter_C2S"), R"({"password":"pwd"})"));
    // One admitted and one held make 2, which reaches the limit of 2, so c is refused although
    // socketCount() is still 1.
    EXPECT_EQ(frames(c, 1),
              (std::vector{enterReply(false, "_socket.Count + placeholdersCount >= socketMaxCount")}));
    // The holder's own enter uses its seat.
    b.send(frameOf(roomId("enter_C2S"), R"({"password":"pwd"})"));
    EXPECT_EQ(frames(b, 1), (std::vector{enterReply(true, "")}));
    EXPECT_EQ(room->socketCount(), 2);
    EXPECT_TRUE(room->placeholders().empty());
    // The failed password is never logged, even when its message fails.
    c.send(frameOf(roomId("enter_C2S"), R"({"password":"hunter2","x":)"));
    // The JSON stopped after "x":, so it cannot be parsed. That costs c its connection, and the
    // listener's count falls from 3 to 2.
    ASSERT_TRUE(pumpUntil([&] { return listener->socketCount() == 2; }));
    EXPECT_FALSE(anyLog("hunter2"));

    // A closed connection leaves the room.
    a.close();
    // b stays, so the room goes from 2 to 1. The server needs frames to notice the close.
    ASSERT_TRUE(pumpUntil([&] { return room->socketCount() == 1; }));
}

// At 64 frames a second, the second request comes about 5 s after the first and moves the deadline
// from about 10 s to about 15 s. The seat must therefore still be held at 11 s and lapse no
// earlier than 15 s.
TEST_F(RoomFixture, AReservationLapsesAfterItsTimeAndARepeatMovesTheDeadline)
{
    engine::TcpSocket a = rawConnect();
    ASSERT_TRUE(pumpUntil([&] { return listener->socketCount() == 1; }));
    // Engine time moves with the stepped frames, so these seconds are counted in frames and not by
    // sleeping.
    const double start = engine::Time::unscaledTime();
    a.send(frameOf(roomId("placeholder_C2S"), R"({"password":"pwd"})"));
    ASSERT_EQ(frames(a, 1).size(), 1u);
    EXPECT_EQ(room->placeholders().size(), 1u);
    step(5 * 64);
    a.send(frameOf(roomId("placeholder_C2S"), R"({"password":"pwd"})"));
    ASSERT_EQ(frames(a, 1).size(), 1u);
    // Ten seconds after the first: the seat is still held, since the second moved the deadline.
    while (engine::Time::unscaledTime() - start < 11.0) {
        step();
    }
    // Still one entry: the repeated request renewed the reservation and did not add a second.
    EXPECT_EQ(room->placeholders().size(), 1u);
    // Allows ten more seconds of frames but returns as soon as the notice arrives.
    auto lapse = frames(a, 1, 10 * 64);
    ASSERT_EQ(lapse.size(), 1u);
    EXPECT_EQ(lapse[0].second, R"({"success":false,"message":"placeholder time out!"})");
    EXPECT_GE(engine::Time::unscaledTime() - start, 15.0);
    EXPECT_TRUE(room->placeholders().empty());
    EXPECT_EQ(frames(a, 1, 64).size(), 0u); // one lapse notice, not two
}

TEST_F(RoomFixture, AnAdmittedClientGetsItsPlayerWithItsStateAndListEdits)
{
    KoSocket* client = roomClient("alice");
    enter(client);
    // The number in the name is the object's id in the room. Both sides use the same name, and
    // message ids are built from it, so a component's message finds its counterpart.
    ASSERT_TRUE(pumpUntil([&] { return client->object().find("player(Clone):1") != nullptr; }));
    ASSERT_EQ(room->netObjects().size(), 1u);
    NetObject* served = room->netObjects()[0];
    EXPECT_EQ(served->object().name(), "player(Clone):1");
    EXPECT_EQ(served->hierarchy(), "player(Clone):1");
    NetBoard* serverBoard = served->getComponent<NetBoard>();
    NetBoard* clientBoard = client->object().find("player(Clone):1")->getComponent<NetBoard>();
    ASSERT_NE(clientBoard, nullptr);
    // Server-side components of a player are bound to its owner's connection.
    EXPECT_EQ(serverBoard->socket(), serverSide(client));

    // A list edit applies to the server's list at once and to the client's when it arrives.
    serverBoard->broadcast(NetBoard::items_S2C{}.add(5));
    serverBoard->broadcast(NetBoard::items_S2C{}.insert(0, 3));
    serverBoard->broadcast(NetBoard::items_S2C{}.set(1, 9));
    serverBoard->broadcast(NetBoard::items_S2C{}.remove(42));
    // The list went {5}, {3, 5}, {3, 9}. remove(42) found no such value and changed nothing,
    // without throwing.
    EXPECT_EQ(serverBoard->items, (std::vector<int32_t>{3, 9}));
    ASSERT_TRUE(pumpUntil([&] { return clientBoard->items == std::vector<int32_t>{3, 9}; }));
    // An edit that does not fit the list fails before anything is sent.
    EXPECT_THROW(serverBoard->broadcast(NetBoard::items_S2C{}.removeAt(7)), std::out_of_range);

    // The client's message reaches its own player's component on the server.
    NetBoard::shout_C2S shout;
    shout.text = "hi";
    clientBoard->send2Myself(shout);
    ASSERT_TRUE(pumpUntil([&] { return serverBoard->lastShout == "hi"; }));
    // A client cannot broadcast.
    EXPECT_THROW(clientBoard->broadcast(NetBoard::items_S2C{}.add(1)), Quel::VyxException);

    // A newcomer gets the existing object with its value, but not the list's contents.
    serverBoard->score = 77;
    // The score was set without a broadcast, so Bob can learn 77 only from what a newcomer is
    // sent.
    KoSocket* bob = roomClient("bob");
    enter(bob);
    // Both objects have to be there: Alice's player, number 1, with its value, and Bob's own,
    // number 2.
    ASSERT_TRUE(pumpUntil([&] {
        engine::Object* o = bob->object().find("player(Clone):1");
        return o && o->getComponent<NetBoard>()->score == 77 && bob->object().find("player(Clone):2");
    }));
    EXPECT_TRUE(bob->object().find("player(Clone):1")->getComponent<NetBoard>()->items.empty());
    // Alice hears of Bob's player through the spawn broadcast.
    ASSERT_TRUE(pumpUntil([&] { return client->object().find("player(Clone):2") != nullptr; }));
}

// The objects exist before the client connects, so they can reach it only through what it is sent
// on entering.
TEST_F(RoomFixture, ANewcomerCatchesUpOnFiveHundredObjects)
{
    listener->socketTemplate->object().getComponent<NetTestCreator>()->spawnOnEnter = false;
    for (int i = 0; i < 500; ++i) {
        // The null socket means that the object belongs to no client.
        NetObject* o = NetEntityEx::instantiateNet(player->getComponent<NetObject>(), &room->transform(),
                                                   *room, nullptr);
        o->getComponent<NetBoard>()->score = i;
    }
    KoSocket* c = roomClient("late");
    enter(c);
    // Ids start at 1 and scores at 0, so the last object is number 500 with score 499. The count
    // below then shows that none before it is missing.
    ASSERT_TRUE(pumpUntil([&] {
        engine::Object* last = c->object().find("player(Clone):500");
        return last && last->getComponent<NetBoard>()->score == 499;
    }));
    // The burst of messages must not have cost the client its connection.
    EXPECT_TRUE(c->hasSocket());
    EXPECT_EQ(c->object().getComponentsInChildren<NetObject>().size(), 500u);
}

// The server's end sends two bad announcements by hand. An unknown parent is logged and the
// connection goes on; a template id outside the list closes it.
TEST_F(RoomFixture, ABadSpawnAnnouncementTakesTheErrorPathAndAMissingParentIsDropped)
{
    KoSocket* c = roomClient("c");
    enter(c);
    ASSERT_TRUE(pumpUntil([&] { return room->socketCount() == 1; }));
    // The server's end of c's connection. sendFrame puts the prepared bytes on it without a typed
    // message.
    KoSocket* copy = serverSide(c);
    const int32_t create = roomId("createNetObject_S2C");
    copy->sendFrame(frameOf(create, R"({"templateId":0,"hierarchy":"nowhere/player:9"})"));
    ASSERT_TRUE(pumpUntil([&] { return anyLog("can not find hierarchy=nowhere/player:9"); }));
    // Gives a late close time to show before the connection is checked.
    step(3);
    EXPECT_TRUE(c->hasSocket());
    // The client lists one template, so 0 is the only valid id.
    copy->sendFrame(frameOf(create, R"({"templateId":7,"hierarchy":"x:1"})"));
    ASSERT_TRUE(pumpUntil([&] { return !c->hasSocket(); }));
    EXPECT_TRUE(anyLog("templateId out of range: 7 of 1"));
}

TEST_F(RoomFixture, ObjectIdsWrapAndSkipThoseInUse)
{
    listener->socketTemplate->object().getComponent<NetTestCreator>()->spawnOnEnter = false;
    NetObject* first =
        NetEntityEx::instantiateNet(player->getComponent<NetObject>(), &room->transform(), *room, nullptr);
    EXPECT_EQ(first->object().name(), "player(Clone):1");
    uint16_t last = 0;
    // The first object took 1, so these 65533 calls hand out 2 to 65534. They create no objects,
    // so the numbers they return stay free: the next search passes the used 1 and may give 2
    // again.
    for (int i = 0; i < 65533; ++i) {
        last = room->nextObjectId();
    }
    EXPECT_EQ(last, 65534);
    // After 65534 comes 1, which the first object still holds, so 2.
    EXPECT_EQ(room->nextObjectId(), 2);
}

TEST_F(RoomFixture, TwoSpawnsOfOneTemplateHaveIdsOfTheirOwn)
{
    listener->socketTemplate->object().getComponent<NetTestCreator>()->spawnOnEnter = false;
    NetObject* a =
        NetEntityEx::instantiateNet(player->getComponent<NetObject>(), &room->transform(), *room, nullptr);
    NetObject* b =
        NetEntityEx::instantiateNet(player->getComponent<NetObject>(), &room->transform(), *room, nullptr);
    // The slot belongs to the message type and is the same on both boards. The id also takes in
    // the object's name, so "player(Clone):1" and "player(Clone):2" differ.
    const int slot = NetBoard::slotOf<NetBoard::shout_C2S>();
    EXPECT_NE(a->getComponent<NetBoard>()->messageId(slot), b->getComponent<NetBoard>()->messageId(slot));
    EXPECT_EQ(a->getComponent<NetBoard>()->messageId(slot),
              NetBehaviourBase::idOf("player(Clone):1", "NetBoard+shout_C2S"));
    // Two messages under one id would have been logged as a collision.
    EXPECT_TRUE(errors().empty());
}

TEST_F(RoomFixture, OnlyMessagesMarkedForUdpAreTakenFromDatagramsAndNeverCloseTheConnection)
{
    KoSocket* c = roomClient("c");
    enter(c);
    ASSERT_TRUE(pumpUntil([&] { return room->netObjects().size() == 1; }));
    NetBoard* serverBoard = room->netObjects()[0]->getComponent<NetBoard>();
    auto* udp = serverObject->getComponent<KoUDPSocket>();
    // The UDP socket is bound some frames later, to the number of the port the TCP listener was
    // given when it asked for port 0.
    ASSERT_TRUE(pumpUntil([&] { return udp->localEndpoint().isValid(); }));
    EXPECT_EQ(udp->localEndpoint().port(), listener->boundPort());
    ASSERT_EQ(serverObject->getComponent<KoUDPSocketReceiver>()->connectionCount(), 1u);

    // The client's datagrams come from its TCP connection's local endpoint.
    engine::UdpSocket fromClient = engine::UdpSocket::bind(*c->localEndPoint());
    // TCP and UDP ports are separate, so the client's TCP port number can be bound for UDP while
    // the connection uses it.
    ASSERT_TRUE(fromClient.isOpen());
    const engine::Endpoint server = engine::Endpoint::loopback(static_cast<uint16_t>(listener->boundPort()));
    const int32_t shout = NetBehaviourBase::idOf("player(Clone):1", "NetBoard+shout_C2S");
    const int32_t secret = NetBehaviourBase::idOf("player(Clone):1", "NetBoard+secret_C2S");
    // The last three are complete frames that fail at later stages: a message without the kUdp
    // mark, an id that no one registered, and a marked message with broken JSON.
    const std::vector<std::vector<uint8_t>> junk = {{},
                                                    {1, 2, 3},
                                                    {0x09, 0x00, 1, 2, 3, 4},
                                                    {0x00, 0x00, 0x04, 0x00},
                                                    frameOf(secret, "{}"),
                                                    frameOf(12345, "{}"),
                                                    frameOf(shout, "[")};
    for (const auto& d : junk) {
        fromClient.sendTo(d, server);
    }
    // Follows the junk from the same socket, so its arrival shows that the earlier datagrams did
    // not stop the server from hearing this client.
    fromClient.sendTo(frameOf(shout, R"({"text":"by udp"})"), server);
    ASSERT_TRUE(pumpUntil([&] { return serverBoard->lastShout == "by udp"; }));
    EXPECT_TRUE(c->hasSocket());
    EXPECT_EQ(room->socketCount(), 1);
    EXPECT_TRUE(anyLog("udp datagram dropped"));
    EXPECT_TRUE(anyLog("udp message not accepted"));

    // A stranger's datagram finds no connection.
    engine::UdpSocket stranger = engine::UdpSocket::bind(engine::Endpoint::loopback(0));
    // The id and content would be accepted from the client; only the sender's endpoint differs.
    stranger.sendTo(frameOf(shout, R"({"text":"spoof"})"), server);
    ASSERT_TRUE(pumpUntil([&] { return anyLog("can not find socketReceiver!  remoteEP=127.0.0.1:"); }));
    EXPECT_EQ(serverBoard->lastShout, "by udp");

    // Server to client over UDP: sent to the client's endpoint.
    serverBoard->sendUDP(NetBoard::items_S2C{}.add(1), serverSide(c));
    uint8_t buf[256];
    ASSERT_TRUE(pumpUntil([&] { return fromClient.readable(); }));
    auto got = fromClient.receiveFrom(buf);
    // The answer has to be a well-formed datagram and come from the server's listening port.
    EXPECT_TRUE(parseDatagram(std::span(buf, got.result.bytes), got.result.bytes).ok);
    EXPECT_EQ(got.from, server);
    // A closed connection leaves the table.
    c->disconnect(KoCloseReasons::none);
    ASSERT_TRUE(
        pumpUntil([&] { return serverObject->getComponent<KoUDPSocketReceiver>()->connectionCount() == 0; }));
}

TEST_F(NetFixture, DispatchReportsCollisionsAndRemovesOnlyItsOwnEntries)
{
    engine::Object* o = engine::Object::create("r");
    auto* r = o->addComponent<KoSocketReceiver>();
    // Adding the component beside the receiver enters its messages in the receiver's table, as the
    // look-up below shows.
    auto* a = o->addComponent<SocketHeartbeat>();
    auto* b = engine::Object::create("b")->addComponent<NetSpy>();
    (void)b;
    const int pingSlot = SocketHeartbeat::slotOf<SocketHeartbeat::ping_S2C>();
    const int32_t id = a->messageId(pingSlot);
    ASSERT_NE(r->findReceive(id), nullptr);
    // "Aa" and "BB" hash alike: two different names under one id are an error worth shouting.
    KoSocketReceiver::IReceive aa{Quel::StringEx::getStableHashCode("Aa"), "24215    Aa", {}, 0, false};
    KoSocketReceiver::IReceive bb{Quel::StringEx::getStableHashCode("BB"), "24215    BB", {}, 0, false};
    r->addReceive(aa);
    r->addReceive(bb);
    EXPECT_TRUE(anyLog("message id collision"));
    // Another owner's entry stays.
    EXPECT_FALSE(r->removeReceive(id, nullptr));
    EXPECT_NE(r->findReceive(id), nullptr);
    // When an owner is given it has to match the entry's: nullptr was refused, a succeeds, and the
    // removal after it finds nothing left.
    EXPECT_TRUE(r->removeReceive(id, a));
    EXPECT_FALSE(r->removeReceive(id));
    // The stock messages' ids are distinct.
    std::set<int32_t> ids;
    // A component's messages have the slots 0 to n - 1. The set drops duplicates, so if two ids
    // were equal its size would fall short of the sum of the tables.
    const auto collect = [&](NetBehaviourBase& nb, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            ids.insert(nb.messageId(static_cast<int>(i)));
        }
    };
    auto* scene = o->addComponent<NetScene>();
    auto* clock = o->addComponent<NetTime>();
    auto* report = o->addComponent<SocketErrorReport>();
    collect(*a, SocketHeartbeat::messageTable().size());
    collect(*scene, NetScene::messageTable().size());
    collect(*clock, NetTime::messageTable().size());
    collect(*report, SocketErrorReport::messageTable().size());
    EXPECT_EQ(ids.size(), SocketHeartbeat::messageTable().size() + NetScene::messageTable().size() +
                              NetTime::messageTable().size() + SocketErrorReport::messageTable().size());
}

TEST_F(NetFixture, TheClockSlewsToTheServersTimeAndResetStopsTheSlew)
{
    makeServer();
    KoSocket* c = connectClient("c", {}, [](engine::Object& o) { o.addComponent<NetTime>(); });
    NetTime* clock = c->getComponent<NetTime>();
    KoSocket* copy = serverSide(c);
    // Inactive while the clock is added, so the long sendInterval is set before the clock starts
    // to work.
    copy->object().setActive(false);
    auto* serverClock = copy->object().addComponent<NetTime>();
    serverClock->sendInterval = 1000.0f; // no broadcast of its own in this test
    copy->object().setActive(true);
    step(2);
    // The server's clock runs 10 s ahead; the client reaches it in 2.5 s while both run on.
    serverClock->time = clock->time + 10.0;
    // This one message carries the 10 s lead. Afterwards both clocks run on by themselves.
    serverClock->send(NetTime::time_Serialize{}, copy);
    const double begin = engine::Time::unscaledTime();
    step(64);
    // One second into a slew of 2.5 s, an even pace leaves 10 * (1 - 1 / 2.5) = 6 s, in the middle
    // of the limits 4 and 8 checked below.
    const double halfway = serverClock->time - clock->time;
    // Runs just past the 2.5 s that the slew takes.
    while (engine::Time::unscaledTime() - begin < 2.6) {
        step();
    }
    EXPECT_GT(halfway, 4.0);
    EXPECT_LT(halfway, 8.0);
    // Behind by the frame the message took to arrive.
    EXPECT_NEAR(serverClock->time - clock->time, 0.0, 1.5 * kFrame);

    // A reset during a slew ends it and restarts the clock.
    serverClock->time = clock->time + 10.0;
    serverClock->send(NetTime::time_Serialize{}, copy);
    // Twenty frames are about 0.3 s, so the slew is still under way when the reset arrives.
    step(20);
    serverClock->send(NetTime::reset_S2C{}, copy);
    ASSERT_TRUE(pumpUntil([&] { return clock->time < 1.0; }));
    const double afterReset = clock->time;
    step(3 * 64);
    // Three seconds of frames must add three seconds. A slew that was still running would add
    // more.
    EXPECT_NEAR(clock->time - afterReset, 3.0, 1e-6);
    NetTime::timeScale_S2C faster;
    faster.timeScale = 2.0f;
    serverClock->send(faster, copy);
    ASSERT_TRUE(pumpUntil([&] { return clock->timeScale == 2.0f; }));
}

// Waits for the room's answer on a client, the way an application would.
class EnterWaiter : public engine::Script {
public:
    bool answered = false;
    engine::Routine waitFor(NetScene* scene)
    {
        // Returns when the message arrives and also when the connection ends, so answered alone
        // does not tell which of the two happened.
        co_await scene->wait<NetScene::enter_S2C>();
        answered = true;
    }
};

TEST_F(RoomFixture, AWaitEndsWithTheAwaitedMessageAndOnlyOneWaitsAtATime)
{
    // Without an error report: the failed second wait is an exception log that would end the connection.
    KoSocket* c = roomClient("c", {.heartbeat = true, .errorReport = false});
    auto* waiter = c->object().addComponent<EnterWaiter>();
    waiter->startRoutine(waiter->waitFor(sceneOf(c)));
    // A second wait on the same component fails at once.
    auto* second = c->object().addComponent<EnterWaiter>();
    // Cleared so that the text found below can only come from the second wait.
    logs.clear();
    // The routine runs up to its first wait inside startRoutine, so the failure is in the log
    // before a frame is stepped.
    second->startRoutine(second->waitFor(sceneOf(c)));
    EXPECT_TRUE(anyLog("onReceiveFinish != null"));
    step(5);
    // The failed second wait has not disturbed the first, which is still pending.
    EXPECT_FALSE(waiter->answered);
    enter(c);
    ASSERT_TRUE(pumpUntil([&] { return waiter->answered; }));
    // The wait is over: another may begin, and it ends when the connection does.
    waiter->answered = false;
    waiter->startRoutine(waiter->waitFor(sceneOf(c)));
    c->disconnect(KoCloseReasons::none);
    // No enter_S2C came this time; the disconnect ended the wait.
    ASSERT_TRUE(pumpUntil([&] { return waiter->answered; }));
}

TEST_F(RoomFixture, AServerComponentTakesMessagesOnlyFromItsOwnConnection)
{
    KoSocket* a = roomClient("a");
    KoSocket* b = roomClient("b");
    SocketHeartbeat* heartbeatOfA = serverSide(a)->getComponent<SocketHeartbeat>();
    const std::vector<uint8_t> content{'{', '}'};
    // The component sits on a's connection while the message is handed over as b's. receiveSlot is
    // called directly, so the exception reaches the test.
    EXPECT_THROW(heartbeatOfA->receiveSlot(SocketHeartbeat::slotOf<SocketHeartbeat::ping_C2S>(), content,
                                           true, *serverSide(b)),
                 Quel::VyxException);
    // The room's component hears every connection below it.
    const std::vector<uint8_t> enterContent{'{', '}'};
    // The content holds no password, so b is not admitted. What counts is that the call does not
    // throw for a connection other than the room's own.
    room->receiveSlot(NetScene::slotOf<NetScene::enter_C2S>(), enterContent, true, *serverSide(b));
    EXPECT_FALSE(room->admitted(*serverSide(b))); // wrong password, but heard
}

REGISTER_TYPE(EnterWaiter);

// The listed templates keep their places, gun as 0 and plain as 1. The bullet is named only by the
// gun's board and is appended as 2.
TEST_F(NetFixture, TemplatesNamedByNetworkedComponentsAreNumberedAfterTheListedOnes)
{
    engine::Object* bullet = engine::Object::create("bullet", world.resourceScene());
    bullet->addComponent<NetObject>();
    engine::Object* gun = engine::Object::create("gun", world.resourceScene());
    gun->addComponent<NetObject>();
    gun->addComponent<NetBoard>()->bullet = bullet->getComponent<NetObject>();
    engine::Object* plain = engine::Object::create("plain", world.resourceScene());
    plain->addComponent<NetObject>();

    engine::Object* o = engine::Object::create("creator");
    // The templates are collected when the object becomes active, so the list has to be set before
    // that.
    o->setActive(false);
    auto* creator = o->addComponent<NetTestCreator>();
    creator->templates = {gun->getComponent<NetObject>(), plain->getComponent<NetObject>()};
    o->setActive(true);
    ASSERT_EQ(creator->templates.size(), 3u);
    EXPECT_EQ(creator->templates[2].get(), bullet->getComponent<NetObject>());
    EXPECT_EQ(bullet->getComponent<NetObject>()->templateId, 2);
    EXPECT_EQ(plain->getComponent<NetObject>()->templateId, 1);
}

TEST_F(RoomFixture, ConnectionsComingAndGoingDuringBroadcastsAndSpawnsLeaveTheRoomConsistent)
{
    room->socketMaxCount = 100;
    // The fixed seed gives the same sequence of draws in each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::vector<KoSocket*> clients;
    int made = 0;
    for (int round = 0; round < 120; ++round) {
        if (clients.size() < 12 && random() % 2 == 0) {
            KoSocket* c = roomClient("c" + std::to_string(made++));
            enter(c);
            clients.push_back(c);
        }
        if (!clients.empty() && random() % 3 == 0) {
            const std::size_t i = random() % clients.size();
            // Half of the departures say goodbye through disconnect, the other half destroy the
            // whole client object.
            if (random() % 2 == 0) {
                clients[i]->disconnect(KoCloseReasons::none);
            } else {
                engine::destroy(&clients[i]->object()); // gone without a word
            }
            // In both cases the pointer leaves the list at once, since a destroyed client must not
            // be used in the checks at the end.
            clients.erase(clients.begin() + static_cast<std::ptrdiff_t>(i));
        }
        // No frame has passed since this round's joins and departures, so the broadcast can meet
        // connections whose other end is already gone.
        for (NetObject* o : room->netObjects()) {
            o->getComponent<NetBoard>()->broadcast(NetBoard::items_S2C{}.add(round));
        }
        if (random() % 4 == 0) {
            NetEntityEx::instantiateNet(player->getComponent<NetObject>(), &room->transform(), *room,
                                        nullptr);
        }
        step();
    }
    // The server needs more frames to notice the last departures and admit the last arrivals.
    // Equal counts mean that both have settled.
    ASSERT_TRUE(pumpUntil([&] { return room->socketCount() == static_cast<int>(clients.size()); }))
        << room->socketCount() << " in the room, " << clients.size() << " clients";
    EXPECT_EQ(listener->socketCount(), static_cast<int>(clients.size()));
    for (KoSocket* c : clients) {
        // Clients that stayed must not have lost their connection through the departure of others.
        EXPECT_TRUE(c->hasSocket());
    }
    // What churn may log: a client whose server copy closed first finds its endpoint gone, and a
    // send to a client that has just hung up fails (that connection then closes with reason 5).
    for (const std::string& e : errors()) {
        EXPECT_TRUE(e == "tcpSocket.RemoteEndPoint == null" || e.find(" send failed: ") != std::string::npos) << e;
    }
}
