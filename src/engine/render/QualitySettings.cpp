/*
 * Keeps the table of quality levels and the index of the one in force, clamping indices on the way
 * in.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>

namespace engine {
namespace {

std::vector<QualityLevel>& levels()
{
    // Built on first use and never resized, so references from current and settings stay valid and
    // show later tuning.
    static std::vector<QualityLevel> list = {
        {"Low", 0.75f, 1024, 25.0f, true, 0},
        {"Medium", 1.0f, 2048, 35.0f, true, 2},
        {"High", 1.0f, 4096, 45.0f, true, 4},
    };
    return list;
}

// Only setLevel writes this, clamped, so current can index without a check.
int gLevel = 1;

} // namespace

std::vector<std::string> QualitySettings::names()
{
    std::vector<std::string> out;
    for (const QualityLevel& l : levels()) {
        out.push_back(l.name);
    }
    return out;
}

int QualitySettings::count()
{
    return static_cast<int>(levels().size());
}
int QualitySettings::level()
{
    return gLevel;
}
void QualitySettings::setLevel(int level)
{
    // With three levels, 7 becomes 2 and -1 becomes 0.
    gLevel = std::clamp(level, 0, count() - 1);
}
const QualityLevel& QualitySettings::current()
{
    return levels()[static_cast<std::size_t>(gLevel)];
}
QualityLevel& QualitySettings::settings(int level)
{
    return levels()[static_cast<std::size_t>(std::clamp(level, 0, count() - 1))];
}

} // namespace engine
