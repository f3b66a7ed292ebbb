#pragma once

#include "engine/core/Math.h"

#include <string>

namespace Quel {

/// What an on-screen button calls, in the order the pointer's enter, down, up and exit come. A
/// finger dragged onto the button from another control enters it without pressing it.
class IButtonHandler {
public:
    virtual std::string buttonName() const = 0;
    /// `pos`: the pointer's screen position in pixels, origin at the bottom left.
    virtual void onDown(engine::Vector2 pos) = 0;
    virtual void onUp(engine::Vector2 pos) = 0;
    virtual void onEnter() = 0;
    virtual void onExit() = 0;

protected:
    ~IButtonHandler() = default;
};

} // namespace Quel
