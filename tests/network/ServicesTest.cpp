/*
 * Runs a server and its clients in one process and checks what ends a connection, what is reported
 * to the other side, and how settings and versions are loaded. The connection tests call
 * makeServer(), then connectClient(), and let messages travel by running frames with step() or
 * pumpUntil(), 64 to a second. Results are read from the captured logs, which hold the entries of
 * both ends, and from the NetSpy beside a client's socket.
 */
#include "NetFixture.h"

#include "engine/core/Time.h"
#include "engine/platform/Files.h"
#include "network/services/NetTime.h"
#include "network/services/ServerApp.h"

using namespace Quel::Network;

TEST_F(NetFixture, SilenceIsDroppedAt132SecondsOrSoonAfter300SecondsSinceTheLastMessage)
{
    makeServer();
    KoSocket* quiet = connectClient("quiet");
    const double start = engine::Time::unscaledTime();
    ASSERT_TRUE(pumpUntil([&] { return !quiet->hasSocket(); }, 200 * 64));
    const double quietFor = engine::Time::unscaledTime() - start;
    EXPECT_GE(quietFor, 131.0);
    EXPECT_LE(quietFor, 133.0);
    EXPECT_TRUE(anyLog("heartbeat stop!"));
    EXPECT_TRUE(quiet->getComponent<NetSpy>()->saw("closed 0"));

    // One message refills the countdown to 300 s.
    KoSocket* once = connectClient("once");
    step(64);
    once->getComponent<SocketHeartbeat>()->ping();
    const double last = engine::Time::unscaledTime();
    ASSERT_TRUE(pumpUntil([&] { return !once->hasSocket(); }, 400 * 64));
    const double after = engine::Time::unscaledTime() - last;
    EXPECT_GE(after, 300.0);
    // Silence is tested at intervals, 6 s by default, so a countdown that runs out at 300 s may be
    // noticed as late as about 306 s. The last second allows for delivery of the ping.
    EXPECT_LE(after, 307.0);
}

TEST_F(NetFixture, SixtyMessagesInOneIntervalAreAFloodAndFiftyNineAreNot)
{
    makeServer();
    KoSocket* calm = connectClient("calm");
    KoSocket* flood = connectClient("flood");
    step(2);
    for (int i = 0; i < 59; ++i) {
        calm->getComponent<SocketHeartbeat>()->ping();
    }
    for (int i = 0; i < 60; ++i) {
        flood->getComponent<SocketHeartbeat>()->ping();
    }
    ASSERT_TRUE(pumpUntil([&] { return !flood->hasSocket(); }, 8 * 64));
    EXPECT_TRUE(anyLog("heartbeat error!"));
    EXPECT_TRUE(flood->getComponent<NetSpy>()->saw("closed 0"));
    // Twenty more seconds take calm through several further intervals, so its 59 messages have
    // been judged, yet stay far below the 132 s at which silence alone would drop it.
    step(20 * 64);
    EXPECT_TRUE(calm->hasSocket());
    EXPECT_EQ(listener->socketCount(), 1);
}

TEST_F(NetFixture, APingEveryTenSecondsKeepsAConnection)
{
    makeServer();
    KoSocket* c = connectClient("steady");
    // 40 pings 10 s apart span 400 s, longer than the 300 s that one message buys, so the
    // connection survives only if later pings refill the countdown.
    for (int i = 0; i < 40; ++i) {
        c->getComponent<SocketHeartbeat>()->ping();
        step(10 * 64);
    }
    EXPECT_TRUE(c->hasSocket());
}

TEST_F(NetFixture, AFailedHandlerOnTheServerIsReportedToTheClientAndEndsTheConnection)
{
    makeServer();
    KoSocket* c = connectClient("c");
    // A ping whose content is not an object: decoding fails on the server.
    const int32_t ping = NetBehaviourBase::idOf("", "Quel.Network.SocketHeartbeat+ping_C2S");
    const std::string bad = R"(["x"])";
    c->send(headOf(ping), std::span(reinterpret_cast<const uint8_t*>(bad.data()), bad.size()));
    ASSERT_TRUE(pumpUntil([&] { return !c->hasSocket(); }));
    EXPECT_TRUE(anyLog("serverError\nmessageName=1720494981    "));
    EXPECT_TRUE(c->getComponent<NetSpy>()->saw("closed 0"));
    // The client showed the server's text.
    int shown = 0;
    for (const auto& e : logs) {
        // rfind() with position 0 can match only at the start, so this is a prefix test. The level
        // matters because both ends write to the same logs.
        shown += e.text.rfind("serverError", 0) == 0 && e.level == engine::LogLevel::Log;
    }
    EXPECT_EQ(shown, 1);
}

TEST_F(NetFixture, AnExceptionLoggedOnAConnectedClientIsReportedOnce)
{
    makeServer();
    KoSocket* c = connectClient("c");
    engine::Log::exception("boom in a script", c);
    EXPECT_FALSE(c->hasSocket()); // reported and closed at once
    // The client has already closed its socket, so this waits for the report it sent beforehand to
    // reach the server, which logs it as errorReport.
    ASSERT_TRUE(pumpUntil([&] { return anyLog("errorReport: Exception\nboom in a script\n"); }));
    EXPECT_EQ(countLogs("errorReport: "), 1);
    // Without a connection nothing is sent.
    engine::Log::exception("after the end", c);
    step(5);
    EXPECT_EQ(countLogs("errorReport: "), 1);
}

TEST_F(NetFixture, AnUnknownIdOnAClientGoesThroughTheClientHookAndIsReported)
{
    makeServer();
    KoSocket* c = connectClient("c");
    KoSocket* copy = serverSide(c);
    // Sent from the server's copy, so it is the client that meets the id. The content {} is well
    // formed, which leaves the id as the cause of the failure.
    copy->send(headOf(12345), std::span<const uint8_t>(reinterpret_cast<const uint8_t*>("{}"), 2));
    ASSERT_TRUE(pumpUntil([&] { return !c->hasSocket(); }));
    EXPECT_TRUE(anyLog("clientError\nmessageName=null"));
    ASSERT_TRUE(pumpUntil([&] { return anyLog("errorReport: Exception\n"); }));
    EXPECT_EQ(countLogs("errorReport: "), 1);
}

TEST_F(NetFixture, ServerConfigurationIsReadValidatedAndSavedAtomically)
{
    engine::Object* appObject = engine::Object::create("app");
    // The object stays inactive until version is set, because ServerVersion checks its parts on
    // activation, as the test with "1.2" below shows.
    appObject->setActive(false);
    auto* app = appObject->addComponent<ServerApp>();
    auto* version = appObject->addComponent<ServerVersion>();
    version->version = "1.2.5";
    appObject->setActive(true);
    const std::string folder = ServerApp::serveDataFolder();
    EXPECT_NE(folder.find("/Handhold/"), std::string::npos);
    EXPECT_EQ(app->configPath(), folder + "ServerApp.config.json");
    ASSERT_TRUE(app->saveConfig());
    EXPECT_EQ(*engine::files::readText(app->configPath()),
              R"({"maxPlayerCount":512,"overMaxSocketCountMessage":"服务器已满...","outOfService":false,)"
              R"("outOfServiceMessage":"服务器维护中...","heartbeatTime":300.0,"heartbeatTestInterval":6.0,)"
              R"("disconnectByReceiveCount":60})");

    struct Case {
        const char* file;
        float interval;
        int32_t count;
        const char* log; // nullptr: none
    };
    // Bad input ends in the defaults 6 and 60. The third row breaks both settings but looks for
    // the message about the count, so one bad value must not hide the report of the next.
    const Case cases[] = {
        {R"({"heartbeatTestInterval":2,"disconnectByReceiveCount":10})", 2.0f, 10, nullptr},
        {R"({"heartbeatTestInterval":0})", 6.0f, 60, "heartbeatTestInterval out of range"},
        {R"({"heartbeatTestInterval":-3,"disconnectByReceiveCount":-1})", 6.0f, 60,
         "disconnectByReceiveCount out of range"},
        {R"({"heartbeatTestInterval":"soon"})", 6.0f, 60, "bad configuration file"},
        {R"({not json)", 6.0f, 60, "bad configuration file"},
    };
    for (const Case& c : cases) {
        logs.clear();
        // Each row starts from the defaults, so the 2 and 10 loaded by the first row cannot
        // influence what later rows find.
        app->config = ServerAppConfig{};
        ASSERT_TRUE(engine::files::writeTextAtomic(app->configPath(), c.file));
        app->loadConfig();
        EXPECT_EQ(app->config.heartbeatTestInterval, c.interval) << c.file;
        EXPECT_EQ(app->config.disconnectByReceiveCount, c.count) << c.file;
        if (c.log) {
            EXPECT_TRUE(anyLog(c.log)) << c.file;
        } else {
            EXPECT_TRUE(errors().empty()) << c.file;
        }
    }
    // The path of a broken file is named.
    EXPECT_TRUE(anyLog(app->configPath()));

    // At start every settings holder below the application loads its file.
    ASSERT_TRUE(engine::files::writeTextAtomic(version->configPath(), R"({"newVersionMessage":"update!"})"));
    step();
    EXPECT_EQ(version->config.newVersionMessage, "update!");
    std::optional<std::string> message;
    // 1.2.3 differs from the server's 1.2.5 in the third part alone: the test still passes, and
    // message carries the configured text.
    EXPECT_TRUE(version->versionTest("1.2.3", message));
    EXPECT_EQ(message, "update!");
}

TEST_F(NetFixture, AServerVersionWithoutThreePartsIsReported)
{
    engine::Object* o = engine::Object::create("app");
    auto* v = o->addComponent<ServerVersion>();
    (void)v;
    auto* w = engine::Object::create("other")->addComponent<ServerVersion>();
    (void)w;
    // Drops whatever the two components above logged with their default version, so the match
    // below can come only from "1.2".
    logs.clear();
    engine::Object* p = engine::Object::create("v");
    p->setActive(false);
    auto* version = p->addComponent<ServerVersion>();
    version->version = "1.2";
    p->setActive(true);
    EXPECT_TRUE(anyLog("s_versionArray.Count != 3  s_versionArray.Count=2"));
}
