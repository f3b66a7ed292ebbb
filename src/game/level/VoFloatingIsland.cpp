/*
 * Places the platform on the first waypoint, then eases it from waypoint to waypoint in a routine
 * that advances once a frame. The path is looked up again for each leg, so changed waypoints count
 * from the next one.
 */
#include "game/level/VoFloatingIsland.h"

#include "engine/core/Object.h"
#include "engine/core/Type.h"
#include "foundation/easing/TimeEquation.h"

REGISTER_TYPE(VoFloatingIsland);

void VoFloatingIsland::reflect(engine::Type<VoFloatingIsland>& type)
{
    type.field("playAtStart", &VoFloatingIsland::playAtStart)
        .field("pathRoot", &VoFloatingIsland::pathRoot)
        .field("time", &VoFloatingIsland::time)
        .field("equation", &VoFloatingIsland::equation)
        .method("play", &VoFloatingIsland::play);
}

// A path of fewer than two waypoints is the level checker's report; the platform then stays put.
void VoFloatingIsland::awake()
{
    if (!pathRoot || pathRoot->childCount() == 0) {
        return;
    }
    transform().setPosition(pathRoot->child(0)->transform().position());
    startRoutine(play());
}

engine::Routine VoFloatingIsland::play()
{
    if (!playAtStart) {
        co_return;
    }
    const Quel::TimeEquation curve(equation);
    std::size_t i = 1;
    while (pathRoot && pathRoot->childCount() >= 2) {
        engine::Object& path = *pathRoot;
        // Wraps to the first waypoint after the last: with 4 children, 4 becomes 0.
        i %= path.childCount();
        const engine::Vector3 b = transform().position();
        const engine::Vector3 e = path.child(i)->transform().position();
        bool moved = false;
        for (float v : curve.play(time)) {
            transform().setPosition(engine::math::lerpUnclamped(b, e, v));
            moved = true;
            co_await engine::nextFrame();
        }
        // A leg without a single step must still give up the frame, or the endless loop would
        // never return.
        if (!moved) {
            co_await engine::nextFrame();
        }
        ++i;
    }
}
