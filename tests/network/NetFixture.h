#pragma once

#include "QuelFixture.h"

#include "engine/core/Type.h"
#include "engine/platform/Folders.h"
#include "engine/platform/Socket.h"
#include "network/services/SocketErrorReport.h"
#include "network/services/SocketHeartbeat.h"
#include "network/transport/KoSocket.h"
#include "network/transport/KoSocketListener.h"
#include "network/transport/KoSocketReceiver.h"

#include <functional>
#include <string>
#include <thread>
#include <vector>

// Records the by-name notices of connections and listeners as "name arg" lines.
class NetSpy : public engine::Script {
public:
    std::vector<std::string> seen;
    int count(const std::string& line) const
    {
        return static_cast<int>(std::count(seen.begin(), seen.end(), line));
    }
    bool saw(const std::string& prefix) const
    {
        return std::any_of(seen.begin(), seen.end(),
                           [&](const std::string& s) { return s.rfind(prefix, 0) == 0; });
    }

    void onSocketConnectSucceed() { seen.push_back("connectSucceed"); }
    void onSocketConnectFail(std::string why) { seen.push_back("connectFail " + why); }
    void onSocketDisconnect() { seen.push_back("disconnect"); }
    void onSocketClosed(int reason) { seen.push_back("closed " + std::to_string(reason)); }
    void onSocketAccept() { seen.push_back("accept"); }
    void onStartListen() { seen.push_back("startListen"); }
    void onStopListen() { seen.push_back("stopListen"); }
    void onAddSocket() { seen.push_back("addSocket"); }
    void onRemoveSocket() { seen.push_back("removeSocket"); }

    static void reflect(engine::Type<NetSpy>& type)
    {
        type.method("onSocketConnectSucceed", &NetSpy::onSocketConnectSucceed)
            .method("onSocketConnectFail", &NetSpy::onSocketConnectFail)
            .method("onSocketDisconnect", &NetSpy::onSocketDisconnect)
            .method("onSocketClosed", &NetSpy::onSocketClosed)
            .method("onSocketAccept", &NetSpy::onSocketAccept)
            .method("onStartListen", &NetSpy::onStartListen)
            .method("onStopListen", &NetSpy::onStopListen)
            .method("onAddSocket", &NetSpy::onAddSocket)
            .method("onRemoveSocket", &NetSpy::onRemoveSocket);
    }
};

// Which stock components a connection carries.
struct Parts {
    bool heartbeat = true;
    bool errorReport = true;
};

// A server and clients in one world on loopback: the listener takes port 0, and every wait is a
// pump of engine frames with a bound, never a sleep.
class NetFixture : public QuelFixture {
protected:
    using KoSocket = Quel::Network::KoSocket;
    using KoSocketListener = Quel::Network::KoSocketListener;
    using KoSocketReceiver = Quel::Network::KoSocketReceiver;

    NetFixture() { engine::Folders::useHome(folder()); }
    ~NetFixture() override { engine::Folders::useHome(""); }

    /// The template each accepted connection is copied from, kept out of the live scene.
    engine::Object* makeTemplate(Parts parts)
    {
        engine::Object* t = engine::Object::create("connection", world.resourceScene());
        t->addComponent<KoSocket>();
        t->addComponent<KoSocketReceiver>();
        if (parts.heartbeat) {
            t->addComponent<Quel::Network::SocketHeartbeat>();
        }
        if (parts.errorReport) {
            t->addComponent<Quel::Network::SocketErrorReport>();
        }
        t->addComponent<NetSpy>();
        return t;
    }

    /// A listening server on a free port; `extra` adds components to the listener's object first.
    KoSocketListener* makeServer(Parts parts = {}, const std::function<void(engine::Object&)>& extra = {})
    {
        engine::Object* t = makeTemplate(parts);
        serverObject = engine::Object::create("server");
        serverSpy = serverObject->addComponent<NetSpy>();
        listener = serverObject->addComponent<KoSocketListener>();
        listener->port = 0;
        listener->socketTemplate = t->getComponent<KoSocket>();
        if (extra) {
            extra(*serverObject);
        }
        step();
        EXPECT_TRUE(listener->listening());
        return listener;
    }

    /// A client connection object; not connected yet.
    KoSocket* makeClient(const std::string& name = "client", Parts parts = {},
                         const std::function<void(engine::Object&)>& extra = {})
    {
        engine::Object* o = engine::Object::create(name);
        auto* s = o->addComponent<KoSocket>();
        o->addComponent<KoSocketReceiver>();
        if (parts.heartbeat) {
            o->addComponent<Quel::Network::SocketHeartbeat>();
        }
        if (parts.errorReport) {
            o->addComponent<Quel::Network::SocketErrorReport>();
        }
        o->addComponent<NetSpy>();
        if (extra) {
            extra(*o);
        }
        s->ip = "127.0.0.1";
        s->port = listener ? listener->boundPort() : 0;
        return s;
    }

    /// Connects and pumps until the server has adopted the connection.
    KoSocket* connectClient(const std::string& name = "client", Parts parts = {},
                            const std::function<void(engine::Object&)>& extra = {})
    {
        KoSocket* c = makeClient(name, parts, extra);
        EXPECT_TRUE(c->connect());
        EXPECT_TRUE(pumpUntil([&] { return serverSide(c) != nullptr; }));
        return c;
    }

    /// Steps frames until `done` holds, at most `maxFrames`. Loopback delivers within a send, but a
    /// frame is never assumed to be enough.
    bool pumpUntil(const std::function<bool()>& done, int maxFrames = 600)
    {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) {
                return true;
            }
            step();
        }
        return done();
    }

    /// The server's copy for a client (its name is the client's endpoint).
    KoSocket* serverSide(KoSocket* client)
    {
        const std::string want = client->localEndPoint() ? client->localEndPoint()->text() : "";
        for (KoSocket* s : listener->sockets()) {
            if (s->object().name() == want) {
                return s;
            }
        }
        return nullptr;
    }

    /// A raw peer, for bytes no well-behaved client would send.
    engine::TcpSocket rawConnect()
    {
        engine::TcpSocket s =
            engine::TcpSocket::connect(engine::Endpoint::loopback(listener->boundPort()), 10000);
        EXPECT_TRUE(s.isOpen());
        return s;
    }
    static std::vector<uint8_t> readAll(engine::TcpSocket& s)
    {
        std::vector<uint8_t> out;
        uint8_t buf[4096];
        for (;;) {
            auto r = s.receive(buf);
            if (!r.ok() || r.bytes == 0) {
                return out;
            }
            out.insert(out.end(), buf, buf + r.bytes);
        }
    }
    bool anyLog(const std::string& part) const
    {
        return std::any_of(logs.begin(), logs.end(),
                           [&](const auto& e) { return e.text.find(part) != std::string::npos; });
    }
    int countLogs(const std::string& part) const
    {
        return static_cast<int>(std::count_if(
            logs.begin(), logs.end(), [&](const auto& e) { return e.text.find(part) != std::string::npos; }));
    }

    engine::Object* serverObject = nullptr;
    NetSpy* serverSpy = nullptr;
    KoSocketListener* listener = nullptr;
};
