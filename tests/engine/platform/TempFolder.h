#pragma once

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace engine::test {

/// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "handhold-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "mkdtemp failed for " << pattern;
        }
        path_ = pattern;
    }
    ~TempFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

    /// Names of the entries directly inside, sorted.
    std::vector<std::string> names(const std::string& sub = "") const
    {
        std::vector<std::string> out;
        for (const auto& entry : std::filesystem::directory_iterator(sub.empty() ? path_ : *this / sub)) {
            out.push_back(entry.path().filename().string());
        }
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    std::string path_;
};

/// Collects the log's entries (not echoed) while it lives.
class LogCapture {
public:
    LogCapture()
    {
        Log::setEcho(false);
        id_ = Log::subscribe([this](const LogEntry& entry) { entries.push_back(entry); });
    }
    ~LogCapture()
    {
        Log::unsubscribe(id_);
        Log::setEcho(true);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    /// Entries at `level` whose text contains `part`.
    int count(LogLevel level, const std::string& part = "") const
    {
        int n = 0;
        for (const LogEntry& entry : entries) {
            n += entry.level == level && entry.text.find(part) != std::string::npos;
        }
        return n;
    }

    std::vector<LogEntry> entries;

private:
    Log::SubscriberId id_ = 0;
};

} // namespace engine::test
