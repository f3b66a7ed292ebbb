#pragma once

#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/Folders.h"
#include "foundation/core/Singleton.h"
#include "network/replication/MessageCodec.h"

#include <string>

namespace Quel::Network {

/// The folder of the server's settings files: the application-data folder and the product name.
std::string serverDataFolder();

/// A settings-carrying singleton: holds a `TConfig` record (a plain struct listing its fields with
/// `fields(v)`), loads it from "<Class>.config.json" in the server's folder and tells the subclass
/// when it is in place. Files are written atomically; a broken file is logged with its path and the
/// scene's configuration stays.
template <class T, class TConfig>
class ServerBase : public Singleton<T> {
public:
    TConfig config;

    static std::string serveDataFolder() { return serverDataFolder(); }
    std::string configPath() const { return serveDataFolder() + className() + ".config.json"; }

    void onLoadConfig() { loadConfig(); }

    void loadConfig()
    {
        const std::string path = configPath();
        if (!engine::files::exists(path)) {
            validate(config);
            onConfig();
            return;
        }
        std::optional<std::string> text = engine::files::readText(path);
        try {
            if (!text) {
                throw DecodeError("can not read the file");
            }
            const nlohmann::json j = nlohmann::json::parse(*text);
            if (!j.is_object()) {
                throw DecodeError("not an object");
            }
            TConfig c;
            decodeMessage(c, j);
            setConfig(c);
        } catch (const std::exception& e) {
            engine::Log::error("bad configuration file " + path + ": " + e.what(), this);
            validate(config);
            onConfig();
        }
    }

    bool saveConfig()
    {
        const std::string path = configPath();
        if (!engine::files::writeTextAtomic(path, encodeMessage(config))) {
            engine::Log::error("can not write " + path, this);
            return false;
        }
        return true;
    }

    void setConfig(const TConfig& c)
    {
        config = c;
        validate(config);
        onConfig();
    }

protected:
    virtual void onConfig() = 0;
    /// Puts values that would break the server back to their defaults, with an error log.
    virtual void validate(TConfig& c) {}

private:
    std::string className() const
    {
        const engine::TypeInfo* t = this->type();
        std::string name = t ? t->name() : std::string("Server");
        const std::size_t dot = name.rfind('.');
        return dot == std::string::npos ? name : name.substr(dot + 1);
    }
};

} // namespace Quel::Network
