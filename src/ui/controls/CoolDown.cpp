/*
 * Drives the fill amount of a shade image from full to empty over a given time, one step per frame
 * in a routine that play starts.
 */
#include "ui/controls/CoolDown.h"

#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/ui/Image.h"
#include "foundation/helpers/EntityEx.h"

REGISTER_TYPE(Quel::UI::CoolDown);

namespace Quel::UI {

void CoolDown::reflect(engine::Type<CoolDown>& type)
{
    type.field("cdImage", &CoolDown::cdImage)
        .method("play", &CoolDown::play)
        .method("onPlay", &CoolDown::onPlay);
}

void CoolDown::awake()
{
    if (!cdImage) {
        cdImage = EntityEx::find<engine::Image>(&transform(), "cd");
    }
    if (!cdImage) {
        cdImage = getComponent<engine::Image>();
    }
    if (cdImage) {
        cdImage->setFillAmount(0.0f);
    }
}

engine::RoutineHandle CoolDown::play(float time)
{
    return startRoutine(onPlay(time));
}

// With `time` 4 and 1 second left the fill is 0.25. A `time` of 0 or less skips the loop, so the
// division never sees zero and the shade is simply cleared.
engine::Routine CoolDown::onPlay(float time)
{
    float remaining = time;
    while (remaining > 0.0f) {
        if (cdImage) {
            cdImage->setFillAmount(remaining / time);
        }
        remaining -= engine::Time::deltaTime();
        co_await engine::nextFrame();
    }
    if (cdImage) {
        cdImage->setFillAmount(0.0f);
    }
}

} // namespace Quel::UI
