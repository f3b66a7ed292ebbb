/*
 * Gets the server's settings loaded, keeps its limits in a usable range and judges client
 * versions. ServerApp::start broadcasts onLoadConfig, upon which a component loads its own file
 * through ServerBase; validate runs before onConfig there. Other code reads the limits through
 * ServerApp::current. ServerVersion parses its version in awake, and versionTest relies on that
 * parsed array.
 */
#include "network/services/ServerApp.h"

#include "network/services/VersionTest.h"

#include <cmath>

REGISTER_TYPE(Quel::Network::ServerApp);
REGISTER_TYPE(Quel::Network::ServerVersion);

namespace Quel::Network {

namespace Log = engine::Log;

std::string serverDataFolder()
{
    const std::string folder =
        engine::Folders::applicationDataPath() + "/" + engine::Application::productName() + "/";
    // Created on each call, so a caller can write there at once. The path ends in a slash and file
    // names are appended directly.
    engine::files::createDirectories(folder);
    return folder;
}

void ServerApp::reflect(engine::Type<ServerApp>& type)
{
    type.method("onLoadConfig", &ServerApp::onLoadConfig)
        .method("openServerDataFolder", &ServerApp::openServerDataFolder);
}

const ServerAppConfig& ServerApp::current()
{
    // Static, because the function returns a reference that must outlive the call.
    static const ServerAppConfig defaults;
    ServerApp* app = singleton();
    return app ? app->config : defaults;
}

void ServerApp::start()
{
    object().broadcastMessage("onLoadConfig", engine::SendOptions::RequireReceiver);
}

void ServerApp::validate(ServerAppConfig& c)
{
    const ServerAppConfig defaults;
    const auto fix = [this](bool bad, auto& value, auto fallback, const char* name) {
        if (bad) {
            Log::error(std::string("ServerApp.config ") + name + " out of range; the default is used", this);
            value = fallback;
        }
    };
    // NaN is not <= 0, so finiteness is tested too. A NaN interval would turn the heartbeat's
    // remaining time into NaN, which never tests below 0, and silent connections would stay.
    fix(!std::isfinite(c.heartbeatTestInterval) || c.heartbeatTestInterval <= 0.0f, c.heartbeatTestInterval,
        defaults.heartbeatTestInterval, "heartbeatTestInterval");
    fix(!std::isfinite(c.heartbeatTime) || c.heartbeatTime <= 0.0f, c.heartbeatTime, defaults.heartbeatTime,
        "heartbeatTime");
    // With a limit of 0 the heartbeat's test receiveCount >= limit would hold at the first check
    // and drop even a quiet client.
    fix(c.disconnectByReceiveCount <= 0, c.disconnectByReceiveCount, defaults.disconnectByReceiveCount,
        "disconnectByReceiveCount");
    // 0 is accepted here; just negative counts are replaced.
    fix(c.maxPlayerCount < 0, c.maxPlayerCount, defaults.maxPlayerCount, "maxPlayerCount");
}

void ServerApp::openServerDataFolder()
{
    const std::string folder = serveDataFolder();
    Log::log("serveDataFolder=" + folder);
    engine::Application::openUrl("file://" + folder);
}

void ServerVersion::reflect(engine::Type<ServerVersion>& type)
{
    type.field("version", &ServerVersion::version).method("onLoadConfig", &ServerVersion::onLoadConfig);
}

void ServerVersion::awake()
{
    ServerBase::awake();
    if (version.empty()) {
        version = engine::Application::version();
    }
    // If parsing throws, the array stays empty and the size check below logs a second error.
    // versionTest then lets in just a client whose version text is identical, since a parsed
    // client version has at least one part.
    s_versionArray.clear();
    try {
        s_versionArray = parseVersion(version);
    } catch (const VersionFormatError& e) {
        Log::error(std::string(e.what()), this);
    }
    if (s_versionArray.size() != 3) {
        Log::error("s_versionArray.Count != 3  s_versionArray.Count=" + std::to_string(s_versionArray.size()),
                   this);
    }
}

bool ServerVersion::versionTest(const std::string& c_version, std::optional<std::string>& message) const
{
    return Quel::Network::versionTest(version, s_versionArray, c_version, config.newVersionMessage, message);
}

} // namespace Quel::Network
