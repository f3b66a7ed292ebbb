#pragma once

// The engine tests' helpers, shared with the framework's tests: a world driven frame by frame, a
// temporary folder, and a log capture.
#include "../engine/core/Spy.h"
#include "../engine/platform/TempFolder.h"

#include <fstream>
#include <string>

namespace quel_test {

using engine::test::LogCapture;
using engine::test::TempFolder;

inline void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

/// The entries at `level` whose text is exactly `text`.
inline int countExact(const LogCapture& log, engine::LogLevel level, const std::string& text)
{
    int n = 0;
    for (const engine::LogEntry& e : log.entries) {
        n += e.level == level && e.text == text;
    }
    return n;
}

} // namespace quel_test
