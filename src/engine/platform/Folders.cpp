/*
 * Works out the asset and writable folders from environment variables, the password database and
 * the executable's location. The writable folders read the shared home override on each call, so
 * useHome() changes what later calls return, while paths handed out before stay as they were. The
 * asset path ignores the override and is settled once.
 */
#include "engine/platform/Folders.h"

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>

#include <pwd.h>
#include <unistd.h>

namespace engine::Folders {
namespace {

constexpr const char* kProductFolder = "Handhold";

struct State {
    std::mutex mutex;
    std::string home; // empty: the XDG folders
};

State& state()
{
    static State s;
    return s;
}

std::string homeOverride()
{
    // Returns a copy made under the lock, so callers can build paths from it while another thread
    // calls useHome().
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.home;
}

std::string userHome()
{
    if (const char* home = std::getenv("HOME"); home && *home) {
        return home;
    }
    passwd entry{};
    passwd* found = nullptr;
    char buffer[4096];
    // A user without an entry gives 0 with `found` still null, so both are checked. `pw_dir`
    // points into `buffer`, and the returned string copies it before the buffer goes.
    if (::getpwuid_r(::getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir) {
        return found->pw_dir;
    }
    return "/tmp";
}

/// An XDG base folder: the variable when it holds an absolute path (relative ones are to be
/// ignored), else the fallback under the home folder.
std::string xdgFolder(const char* variable, const char* underHome)
{
    if (const char* value = std::getenv(variable); value && value[0] == '/') {
        return value;
    }
    return userHome() + "/" + underHome;
}

std::string created(std::string path)
{
    files::createDirectories(path);
    return path;
}

std::string executableFolder()
{
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        Log::error("Cannot find the executable's folder: " + ec.message() + " path=/proc/self/exe");
        // The path becomes relative to the working directory, so dataPath() gives "./assets".
        return ".";
    }
    return exe.parent_path().string();
}

} // namespace

std::string dataPath()
{
    // Initialised by the first call, even with several threads asking, and never looked up again.
    static const std::string path = [] {
#ifdef HANDHOLD_ASSET_DIR
        if (files::isDirectory(HANDHOLD_ASSET_DIR)) {
            return std::string(HANDHOLD_ASSET_DIR);
        }
#endif
        return executableFolder() + "/assets";
    }();
    return path;
}

std::string streamingAssetsPath()
{
    return dataPath() + "/StreamingAssets";
}

std::string persistentDataPath()
{
    std::string home = homeOverride();
    return created(home.empty() ? xdgFolder("XDG_DATA_HOME", ".local/share") + "/" + kProductFolder
                                : home + "/data");
}

std::string applicationDataPath()
{
    std::string home = homeOverride();
    return created(home.empty() ? xdgFolder("XDG_CONFIG_HOME", ".config") : home + "/config");
}

std::string temporaryCachePath()
{
    std::string home = homeOverride();
    return created(home.empty() ? xdgFolder("XDG_CACHE_HOME", ".cache") + "/" + kProductFolder
                                : home + "/cache");
}

void useHome(const std::string& dir)
{
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.home = dir;
    // "/tmp/run//" becomes "/tmp/run". A lone "/" is kept, because an empty home would select the
    // XDG folders.
    while (s.home.size() > 1 && s.home.ends_with('/')) {
        s.home.pop_back();
    }
}

} // namespace engine::Folders
