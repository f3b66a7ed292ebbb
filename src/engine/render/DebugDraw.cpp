#include "engine/render/DebugDraw.h"

#include "engine/core/Time.h"

namespace engine {

std::vector<DebugDraw::Line>& DebugDraw::lines()
{
    static std::vector<Line> list;
    return list;
}

void DebugDraw::line(const Vector3& from, const Vector3& to, const Color& color, float seconds)
{
    lines().push_back(Line{from, to, color, Time::time() + std::max(0.0f, seconds)});
}

void DebugDraw::expire(double now)
{
    std::erase_if(lines(), [now](const Line& l) { return l.until <= now; });
}

} // namespace engine
