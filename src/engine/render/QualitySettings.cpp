#include "engine/render/QualitySettings.h"

#include "engine/core/Type.h"

#include <algorithm>

// A record, so that scene data can hold a level's settings (the framework's stored settings do).
REGISTER_TYPE(engine::QualityLevel);

namespace engine {

void QualityLevel::reflect(Type<QualityLevel>& type)
{
    type.field("name", &QualityLevel::name)
        .field("resolutionScale", &QualityLevel::resolutionScale)
        .field("shadowMapSize", &QualityLevel::shadowMapSize)
        .field("shadowDistance", &QualityLevel::shadowDistance)
        .field("softShadows", &QualityLevel::softShadows)
        .field("antiAliasing", &QualityLevel::antiAliasing);
}

namespace {

std::vector<QualityLevel>& levels()
{
    static std::vector<QualityLevel> list = {
        {"Low", 0.75f, 1024, 25.0f, true, 0},
        {"Medium", 1.0f, 2048, 35.0f, true, 2},
        {"High", 1.0f, 4096, 45.0f, true, 4},
    };
    return list;
}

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
