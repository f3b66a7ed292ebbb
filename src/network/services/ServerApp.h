#pragma once

#include "network/services/ServerBase.h"

namespace Quel::Network {

struct ServerAppConfig {
    int32_t maxPlayerCount = 512;
    std::string overMaxSocketCountMessage = "服务器已满...";
    bool outOfService = false;
    std::string outOfServiceMessage = "服务器维护中...";
    float heartbeatTime = 300.0f;          ///< seconds a connection may stay silent
    float heartbeatTestInterval = 6.0f;    ///< seconds between checks; above 0
    int32_t disconnectByReceiveCount = 60; ///< messages in one interval that count as flooding

    template <class V>
    void fields(V& v)
    {
        v("maxPlayerCount", maxPlayerCount);
        v("overMaxSocketCountMessage", overMaxSocketCountMessage);
        v("outOfService", outOfService);
        v("outOfServiceMessage", outOfServiceMessage);
        v("heartbeatTime", heartbeatTime);
        v("heartbeatTestInterval", heartbeatTestInterval);
        v("disconnectByReceiveCount", disconnectByReceiveCount);
    }
};

struct ServerVersionConfig {
    std::string newVersionMessage = "发现新版本";

    template <class V>
    void fields(V& v)
    {
        v("newVersionMessage", newVersionMessage);
    }
};

/// The server application: at start every settings-carrying component below it loads its file. Its
/// record holds the server's limits, of which the heartbeat reads three.
class ServerApp : public ServerBase<ServerApp, ServerAppConfig> {
public:
    using Config = ServerAppConfig;
    static void openServerDataFolder();
    void onLoadConfig() { loadConfig(); }
    /// The configuration in force: the registered application's, else the defaults.
    static const ServerAppConfig& current();

    static void reflect(engine::Type<ServerApp>& type);

protected:
    void start() override;
    void onConfig() override {}
    void validate(ServerAppConfig& c) override;
};

/// The server's version and whether a client's version may connect.
class ServerVersion : public ServerBase<ServerVersion, ServerVersionConfig> {
public:
    using Config = ServerVersionConfig;
    std::string version; ///< "major.minor.patch"; empty: the application's version
    std::vector<int32_t> s_versionArray;

    bool versionTest(const std::string& c_version, std::optional<std::string>& message) const;
    void onLoadConfig() { loadConfig(); }

    static void reflect(engine::Type<ServerVersion>& type);

protected:
    void awake() override;
    void onConfig() override {}
};

} // namespace Quel::Network
