/*
 * Sorts the pixel size of the main camera, or of the screen when there is no camera, into an
 * aspect class and tells the receivers on its own object when that class changes. `start` and
 * `update` both go through `check`, which stops early while the size is the same, else classifies
 * it and starts `notifyE`. The classification tries a table of ratios in order and falls back to
 * the nearest row, which it collects in static members that the next classification overwrites.
 */
#include "ui/panels/UIScreenEvent.h"

#include "engine/core/Type.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"

#include <cmath>
#include <limits>

REGISTER_TYPE(Quel::UI::UIScreenEvent);
// The numbers repeat the enum's values from the header, so the two lists have to change together.
REGISTER_ENUM(Quel::UI::UIScreenEvent::Resolution, {"_4x3", 0}, {"_3x4", 1}, {"_16x10", 2}, {"_10x16", 3},
              {"_16x9", 4}, {"_9x16", 5}, {"_18x9", 6}, {"_9x18", 7}, {"_19x9", 8}, {"_9x19", 9},
              {"Unknow", 10});

namespace Quel::UI {

namespace {

struct AspectClass {
    UIScreenEvent::Resolution resolution;
    float ratio;
    // Distance in ratio units, exclusive: 1366x768 gives 1.7786, about 0.0009 from 16/9, and so
    // counts as `_16x9`.
    float tolerance;
};

/// In the order they are tried: the first within its tolerance wins.
constexpr AspectClass kClasses[] = {
    {UIScreenEvent::Resolution::_3x4, 3.0f / 4.0f, 0.01f},
    {UIScreenEvent::Resolution::_4x3, 4.0f / 3.0f, 0.01f},
    {UIScreenEvent::Resolution::_10x16, 10.0f / 16.0f, 0.01f},
    {UIScreenEvent::Resolution::_16x10, 16.0f / 10.0f, 0.01f},
    {UIScreenEvent::Resolution::_9x16, 9.0f / 16.0f, 0.01f},
    {UIScreenEvent::Resolution::_16x9, 16.0f / 9.0f, 0.01f},
    {UIScreenEvent::Resolution::_9x18, 9.0f / 18.0f, 0.01f},
    {UIScreenEvent::Resolution::_18x9, 18.0f / 9.0f, 0.01f},
    {UIScreenEvent::Resolution::_9x19, 9.0f / 19.0f, 0.02f},
    {UIScreenEvent::Resolution::_19x9, 19.0f / 9.0f, 0.02f},
};

std::string sizeText(float width, float height)
{
    return "Unknow Resolution!  Screen.width=" + std::to_string(static_cast<int>(width)) +
           "  Screen.height=" + std::to_string(static_cast<int>(height));
}

} // namespace

void UIScreenEvent::reflect(engine::Type<UIScreenEvent>& type)
{
    type.field("resolution", &UIScreenEvent::resolution)
        .field("last_width", &UIScreenEvent::last_width)
        .field("last_height", &UIScreenEvent::last_height)
        .method("check", &UIScreenEvent::check);
}

void UIScreenEvent::closeResolution(float close, Resolution r)
{
    // Strictly less, so of two equally near classes the one offered first stays.
    if (close < lastClose) {
        lastClose = close;
        _closeResolution = r;
    }
}

UIScreenEvent::Resolution UIScreenEvent::getResolution()
{
    const engine::Camera* main = engine::Camera::main();
    const float w = static_cast<float>(main ? main->pixelWidth() : engine::Screen::width());
    const float h = static_cast<float>(main ? main->pixelHeight() : engine::Screen::height());
    return getResolution(w, h);
}

UIScreenEvent::Resolution UIScreenEvent::getResolution(float width, float height)
{
    // Each call starts afresh: the nearest class is never one left over from an earlier screen.
    lastClose = std::numeric_limits<float>::max();
    _closeResolution = Resolution::Unknow;
    // Written as negated comparisons so that NaN is turned away too; `width <= 0` would let it
    // through.
    if (!(width > 0.0f) || !(height > 0.0f)) {
        engine::Log::error(sizeText(width, height), singleton());
        return Resolution::Unknow;
    }
    const float a = width / height;
    Resolution found = Resolution::Unknow;
    for (const AspectClass& c : kClasses) {
        const float d = std::fabs(a - c.ratio);
        // Order matters where tolerances overlap: 0.492 is within 0.01 of 9/18 and within 0.02 of
        // 9/19 (0.474), and `_9x18` wins because it stands earlier in the table.
        if (d < c.tolerance && found == Resolution::Unknow) {
            found = c.resolution;
        } else {
            closeResolution(d, c.resolution);
        }
    }
    if (found != Resolution::Unknow) {
        return found;
    }
    // 2400x1080 gets here: its ratio 2.222 is 0.111 from `_19x9` and 0.222 from `_18x9`, so the
    // size is logged and `_19x9` returned.
    engine::Log::error(sizeText(width, height), singleton());
    return _closeResolution;
}

void UIScreenEvent::awake()
{
    Singleton::awake();
    vRceivers.clear();
    for (IRceiver* r : object().getComponents<IRceiver>()) {
        // The interface is not a component, so the pointer is cast across to one that a `Ref` can
        // hold; `notifyE` casts it back.
        vRceivers.emplace_back(dynamic_cast<engine::Component*>(r));
    }
}

void UIScreenEvent::start()
{
    // The first check waits for start: the receivers' own creation steps have run by then.
    check();
}

void UIScreenEvent::update()
{
    check();
}

void UIScreenEvent::check()
{
    const engine::Camera* main = engine::Camera::main();
    const float w = static_cast<float>(main ? main->pixelWidth() : engine::Screen::width());
    const float h = static_cast<float>(main ? main->pixelHeight() : engine::Screen::height());
    if (w == last_width && h == last_height) {
        return;
    }
    // Stored before classifying, so a size that fits no class is logged once and not again on
    // every frame.
    last_width = w;
    last_height = h;
    const Resolution r = getResolution(w, h);
    // A new size of the same shape, such as 1280x720 after 1920x1080, tells nobody.
    if (r == resolution) {
        return;
    }
    resolution = r;
    startRoutine(notifyE(r));
}

engine::Routine UIScreenEvent::notifyE(Resolution r)
{
    // The loop can be suspended for many frames while a receiver's routine runs, so it walks its
    // own copy and changes to the member cannot invalidate it.
    const std::vector<Ref<engine::Component>> receivers = vRceivers;
    for (const Ref<engine::Component>& c : receivers) {
        auto* receiver = dynamic_cast<IRceiver*>(c.get());
        if (!receiver) {
            continue;
        }
        if (engine::Routine step = receiver->onUIScreenChange(r)) {
            co_await std::move(step);
        }
    }
}

} // namespace Quel::UI
