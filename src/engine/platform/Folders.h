#pragma once

#include <string>

/// Where the game's files live. Paths have no trailing slash. The persistent-data, application-data
/// and cache folders are created when asked for; the asset folders are only read. Any thread.
namespace engine::Folders {

/// The game's assets: the source tree's `assets` folder when it exists (a developer's build), else
/// `assets` next to the executable.
std::string dataPath();

/// dataPath() + "/StreamingAssets".
std::string streamingAssetsPath();

/// Saves and preferences: $XDG_DATA_HOME/Handhold, else ~/.local/share/Handhold.
std::string persistentDataPath();

/// The user's application-data folder, shared by all programs: $XDG_CONFIG_HOME, else ~/.config.
std::string applicationDataPath();

/// Files that may be deleted at any time: $XDG_CACHE_HOME/Handhold, else ~/.cache/Handhold.
std::string temporaryCachePath();

/// Puts the persistent-data, application-data and cache folders under `dir` (`dir`/data,
/// `dir`/config and `dir`/cache), for the headless runner and tests. An empty `dir` goes back to the
/// XDG folders.
void useHome(const std::string& dir);

} // namespace engine::Folders
