#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

/// The player's preferences: 32-bit integer, 32-bit float and UTF-8 text values by key, kept in one
/// JSON file, "prefs.json", in the folder given to `open` (the persistent-data folder in the game).
/// Keys are any text ("Settings (Quel.QuelSetting).volume").
///
/// A key holds one type at a time: setting it with another type replaces the value, and reading it
/// as another type gives the default, with no conversion (an int key read with getFloat is the
/// default, not the int). Changes live in memory until `save`. Any thread.
namespace engine::Preferences {

/// Makes the preferences in `folder` the store, dropping the current store and its unsaved
/// changes. A missing file is an empty store. A file that cannot be read or understood is logged as
/// an error, renamed to "prefs.json.corrupt" (then "-2", "-3", ... so none is overwritten) and the
/// store starts empty. Before the first `open` the store is empty and lives in memory only.
void open(const std::string& folder);

/// Writes the store atomically when it changed since it was opened or last saved. False, with an
/// error logged, when writing failed (the old file is then intact and the changes stay unsaved) or
/// when there is no folder to write to.
bool save();

int32_t getInt(std::string_view key, int32_t defaultValue = 0);
float getFloat(std::string_view key, float defaultValue = 0.0f);
std::string getString(std::string_view key, std::string_view defaultValue = {});

void setInt(std::string_view key, int32_t value);
/// A NaN or infinite value has no form in the file: it is refused with an error.
void setFloat(std::string_view key, float value);
void setString(std::string_view key, std::string_view value);

bool hasKey(std::string_view key);
void deleteKey(std::string_view key);
void deleteAll();

/// The value under `key` in the type it holds, or nullopt when there is none.
std::optional<std::variant<int32_t, float, std::string>> find(std::string_view key);

} // namespace engine::Preferences
