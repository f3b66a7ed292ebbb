#pragma once

// What the fuzz targets share: a quiet engine world, a scratch file, and checks that stop the run.

#include "engine/core/Instance.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include <unistd.h>

namespace fuzz {

/// Stops the run as a crash, so libFuzzer keeps the input that broke the rule.
inline void check(bool rule, const char* what)
{
    if (!rule) {
        std::fprintf(stderr, "broken rule: %s\n", what);
        std::abort();
    }
}

inline bool validUtf8(std::string_view s)
{
    for (std::size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        int n = 0;
        uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c >> 5) == 0x6) {
            n = 1;
            cp = c & 0x1F;
        } else if ((c >> 4) == 0xE) {
            n = 2;
            cp = c & 0x0F;
        } else if ((c >> 3) == 0x1E) {
            n = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + n >= s.size()) {
            return false;
        }
        for (int k = 1; k <= n; ++k) {
            auto d = static_cast<unsigned char>(s[i + k]);
            if ((d >> 6) != 0x2) {
                return false;
            }
            cp = cp << 6 | (d & 0x3F);
        }
        const uint32_t least[] = {0, 0x80, 0x800, 0x10000};
        if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        i += static_cast<std::size_t>(n) + 1;
    }
    return true;
}

/// A world on no clock, the log silent, and one scratch file in a private temporary folder.
class Bench {
public:
    Bench()
    {
        // Statics end in reverse order of making: the log and the instance table are made first,
        // so that they outlive the world and the objects it deletes at exit.
        engine::Log::setEcho(false);
        engine::Instance::liveCount();
        world = std::make_unique<engine::World>();
        std::string pattern = (std::filesystem::temp_directory_path() / "handhold-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        folder_ = pattern;
        path_ = folder_ + "/input";
    }
    ~Bench()
    {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    /// The input as the scratch file; its path.
    const std::string& write(const uint8_t* data, std::size_t size)
    {
        std::ofstream(path_, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                       static_cast<std::streamsize>(size));
        return path_;
    }

    std::unique_ptr<engine::World> world;

private:
    std::string folder_;
    std::string path_;
};

} // namespace fuzz
