#include "engine/platform/Preferences.h"

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <variant>

namespace engine::Preferences {
namespace {

using Json = nlohmann::json;
using Value = std::variant<int32_t, float, std::string>;
using Values = std::map<std::string, Value, std::less<>>;

// The file keeps each type in its own object, so a whole float such as 1.0 stays a float.
constexpr const char* kIntSection = "ints";
constexpr const char* kFloatSection = "floats";
constexpr const char* kStringSection = "strings";
constexpr const char* kFileName = "prefs.json";
// Copies of unusable files kept beside the store; a new one replaces the oldest.
constexpr int kMaxCorruptCopies = 3;

struct Store {
    std::mutex mutex;
    Values values;
    std::string file; ///< Empty before the first open.
    bool dirty = false;
    bool keepFile = false; ///< The unreadable file could not be moved aside: never write over it.
};

Store& store()
{
    static Store s;
    return s;
}

/// The values in a parsed file, or nullopt with the reason in `why` when it is no store at all. A
/// value of the wrong type, or in a section the store does not know, is left out and named in
/// `dropped`; the rest is kept.
std::optional<Values> parse(const Json& doc, std::string& why, std::vector<std::string>& dropped)
{
    if (!doc.is_object()) {
        why = "not a JSON object";
        return std::nullopt;
    }
    Values values;
    for (const auto& [section, entries] : doc.items()) {
        if (section != kIntSection && section != kFloatSection && section != kStringSection) {
            dropped.push_back("unknown section \"" + section + "\"");
            continue;
        }
        if (!entries.is_object()) {
            dropped.push_back("section \"" + section + "\" is not an object");
            continue;
        }
        for (const auto& [key, entry] : entries.items()) {
            std::optional<Value> value;
            if (section == kIntSection && entry.is_number_integer()) {
                bool fits = entry.is_number_unsigned()
                                ? entry.get<uint64_t>() <= uint64_t(std::numeric_limits<int32_t>::max())
                                : entry.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                      entry.get<int64_t>() <= std::numeric_limits<int32_t>::max();
                if (fits) {
                    value = static_cast<int32_t>(entry.get<int64_t>());
                }
            } else if (section == kFloatSection && entry.is_number()) {
                double number = entry.get<double>();
                if (std::isfinite(number) && std::fabs(number) <= std::numeric_limits<float>::max()) {
                    value = static_cast<float>(number);
                }
            } else if (section == kStringSection && entry.is_string()) {
                value = entry.get<std::string>();
            }
            if (!value) {
                dropped.push_back("bad value for \"" + key + "\" in \"" + section + "\"");
                continue;
            }
            if (!values.emplace(key, std::move(*value)).second) {
                dropped.push_back("\"" + key + "\" appears in two sections");
            }
        }
    }
    return values;
}

/// Where a copy of an unusable file goes: the first free name, else the oldest copy's.
std::string asideName(const std::string& file)
{
    namespace fs = std::filesystem;
    std::string oldest;
    fs::file_time_type oldestTime = fs::file_time_type::max();
    for (int copy = 1; copy <= kMaxCorruptCopies; ++copy) {
        std::string name = file + ".corrupt" + (copy == 1 ? "" : "-" + std::to_string(copy));
        std::error_code ec;
        fs::file_time_type time = fs::last_write_time(name, ec);
        if (ec) {
            return name;
        }
        if (time < oldestTime) {
            oldestTime = time;
            oldest = name;
        }
    }
    return oldest;
}

/// Keeps an unusable file's data out of the way: moved (`move`) or copied; false when that failed.
bool setAside(const std::string& file, std::string& aside, bool move)
{
    aside = asideName(file);
    std::error_code ec;
    if (move) {
        std::filesystem::rename(file, aside, ec);
    } else {
        std::filesystem::copy_file(file, aside, std::filesystem::copy_options::overwrite_existing, ec);
    }
    if (!ec) {
        // The copy is now the newest, whatever time the file it came from had.
        std::filesystem::last_write_time(aside, std::filesystem::file_time_type::clock::now(), ec);
    }
    return files::exists(aside) && (!move || !files::exists(file));
}

/// Leftovers of saves that were cut short (the process killed between writing and renaming).
void removeStaleTemporaries(const std::string& file)
{
    std::string folder = std::filesystem::path(file).parent_path().string();
    std::string stem = std::filesystem::path(file).filename().string() + ".tmp-";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().filename().string().starts_with(stem)) {
            std::filesystem::remove(entry.path(), ec);
        }
    }
}

void load(Store& s)
{
    removeStaleTemporaries(s.file);
    if (!files::exists(s.file)) {
        return;
    }
    std::string why = "cannot read it";
    std::optional<Values> values;
    std::vector<std::string> dropped;
    if (std::optional<std::vector<uint8_t>> bytes = files::readBytes(s.file)) {
        Json doc = Json::parse(*bytes, nullptr, false);
        if (doc.is_discarded()) {
            why = "not valid JSON";
        } else {
            values = parse(doc, why, dropped);
        }
    }
    std::string aside;
    if (values) {
        s.values = std::move(*values);
        if (dropped.empty()) {
            return;
        }
        // The next save writes the file without what was dropped: a copy keeps it.
        bool kept = setAside(s.file, aside, false);
        for (const std::string& d : dropped) {
            Log::error("Preferences entry dropped (" + d + ")" + (kept ? "; the file is kept as " + aside : "") +
                       " path=" + s.file);
        }
        s.dirty = true;
        return;
    }
    if (setAside(s.file, aside, true)) {
        Log::error("Preferences file is unusable (" + why + "), kept as " + aside +
                   "; starting with none path=" + s.file);
    } else {
        s.keepFile = true;
        Log::error("Preferences file is unusable (" + why +
                   ") and cannot be moved aside; starting with none and not saving path=" + s.file);
    }
}

std::string serialise(const Values& values)
{
    Json doc = {
        {kIntSection, Json::object()}, {kFloatSection, Json::object()}, {kStringSection, Json::object()}};
    for (const auto& [key, value] : values) {
        if (const int32_t* i = std::get_if<int32_t>(&value)) {
            doc[kIntSection][key] = *i;
        } else if (const float* f = std::get_if<float>(&value)) {
            // A float widens to double exactly, and the double is written so it reads back the same.
            doc[kFloatSection][key] = static_cast<double>(*f);
        } else {
            doc[kStringSection][key] = std::get<std::string>(value);
        }
    }
    return doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

template <typename T, typename D>
T get(std::string_view key, const D& defaultValue)
{
    Store& s = store();
    std::lock_guard lock(s.mutex);
    auto it = s.values.find(key);
    if (it == s.values.end()) {
        return T(defaultValue);
    }
    const T* value = std::get_if<T>(&it->second);
    return value ? *value : T(defaultValue);
}

void set(std::string_view key, Value value)
{
    Store& s = store();
    std::lock_guard lock(s.mutex);
    auto it = s.values.find(key);
    if (it == s.values.end()) {
        s.values.emplace(std::string(key), std::move(value));
        s.dirty = true;
    } else if (it->second != value) {
        it->second = std::move(value);
        s.dirty = true;
    }
}

} // namespace

void open(const std::string& folder)
{
    Store& s = store();
    std::lock_guard lock(s.mutex);
    s.values.clear();
    s.file = folder + "/" + kFileName;
    s.dirty = false;
    s.keepFile = false;
    load(s);
}

bool save()
{
    Store& s = store();
    std::lock_guard lock(s.mutex);
    if (!s.dirty) {
        return true;
    }
    if (s.file.empty()) {
        Log::error("Preferences cannot be saved before a folder is opened");
        return false;
    }
    if (s.keepFile) {
        Log::error("Preferences are not saved over a file that could not be moved aside path=" + s.file);
        return false;
    }
    if (!files::writeTextAtomic(s.file, serialise(s.values))) {
        return false;
    }
    s.dirty = false;
    return true;
}

int32_t getInt(std::string_view key, int32_t defaultValue)
{
    return get<int32_t>(key, defaultValue);
}

float getFloat(std::string_view key, float defaultValue)
{
    return get<float>(key, defaultValue);
}

std::string getString(std::string_view key, std::string_view defaultValue)
{
    return get<std::string>(key, defaultValue);
}

void setInt(std::string_view key, int32_t value)
{
    set(key, value);
}

void setFloat(std::string_view key, float value)
{
    if (!std::isfinite(value)) {
        Log::error("Preferences cannot store a NaN or infinite float key=" + std::string(key));
        return;
    }
    set(key, value);
}

void setString(std::string_view key, std::string_view value)
{
    set(key, std::string(value));
}

bool hasKey(std::string_view key)
{
    Store& s = store();
    std::lock_guard lock(s.mutex);
    return s.values.contains(key);
}

void deleteKey(std::string_view key)
{
    Store& s = store();
    std::lock_guard lock(s.mutex);
    if (auto it = s.values.find(key); it != s.values.end()) {
        s.values.erase(it);
        s.dirty = true;
    }
}

void deleteAll()
{
    Store& s = store();
    std::lock_guard lock(s.mutex);
    if (!s.values.empty()) {
        s.values.clear();
        s.dirty = true;
    }
}

std::optional<Value> find(std::string_view key)
{
    Store& s = store();
    std::lock_guard lock(s.mutex);
    auto it = s.values.find(key);
    if (it == s.values.end()) {
        return std::nullopt;
    }
    return it->second;
}

} // namespace engine::Preferences
