// The preference file on any bytes: the store opens with what it can use, saves, and opens the
// saved file again to the same values without a complaint.

#include "FuzzSupport.h"

#include "engine/platform/Preferences.h"

#include <filesystem>

namespace {
int gErrors = 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz::Bench bench;
    static const int counter = engine::Log::subscribe([](const engine::LogEntry& e) {
        gErrors += e.level == engine::LogLevel::Error;
    });
    (void)counter;
    const std::string folder = std::filesystem::path(bench.write(data, size)).parent_path().string();
    std::filesystem::rename(folder + "/input", folder + "/prefs.json");
    engine::Preferences::open(folder);
    engine::Preferences::setString("fuzz.mark", "set");
    fuzz::check(engine::Preferences::save(), "a store opened from any file saves");
    gErrors = 0;
    engine::Preferences::open(folder);
    fuzz::check(gErrors == 0, "a saved store opens without a complaint");
    fuzz::check(engine::Preferences::getString("fuzz.mark") == "set", "a saved value reads back");
    return 0;
}
