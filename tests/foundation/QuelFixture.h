#pragma once

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Layers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// A real engine world on a virtual clock, with every log entry kept. Frames last 1/64 s, a dyadic
// time, so sums of frame times are exact and thresholds fall on known frames.
class QuelFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 64.0;

    QuelFixture()
    {
        engine::Log::setEcho(false);
        // The layer table is the process's: every test starts from the game's own.
        engine::Layers::resetToDefaults();
        logId_ = engine::Log::subscribe([this](const engine::LogEntry& e) { logs.push_back(e); });
    }
    ~QuelFixture() override
    {
        engine::Log::unsubscribe(logId_);
        if (!dir_.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(dir_, ec);
        }
    }

    /// A fresh folder of this test's own, removed at the end.
    const std::string& folder()
    {
        if (dir_.empty()) {
            std::string pattern = (std::filesystem::temp_directory_path() / "quel-test-XXXXXX").string();
            if (::mkdtemp(pattern.data())) {
                dir_ = pattern;
            }
        }
        return dir_;
    }
    /// Writes a file into `folder()` and returns its path.
    std::string write(const std::string& name, const std::string& text)
    {
        const std::string path = folder() + "/" + name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    void step(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            ++frames;
            world.frame(static_cast<double>(frames) * kFrame);
        }
    }

    std::vector<std::string> texts(engine::LogLevel level) const
    {
        std::vector<std::string> out;
        for (const auto& e : logs) {
            if (e.level == level) {
                out.push_back(e.text);
            }
        }
        return out;
    }
    std::vector<std::string> errors() const { return texts(engine::LogLevel::Error); }
    std::vector<std::string> warnings() const { return texts(engine::LogLevel::Warning); }
    bool logged(const std::string& text) const
    {
        return std::any_of(logs.begin(), logs.end(), [&](const auto& e) { return e.text == text; });
    }

    engine::World world;
    int64_t frames = 0;
    std::vector<engine::LogEntry> logs;

private:
    engine::Log::SubscriberId logId_ = 0;
    std::string dir_;
};
