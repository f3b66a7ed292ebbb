#pragma once

#include "engine/core/Math.h"

namespace engine {

enum class PointerPhase { Down, Move, Up, Cancel };

/// One step of one pointer, for the pointer events.
struct PointerSample {
    int pointerId = 0;
    PointerPhase phase = PointerPhase::Move;
    Vector2 position{0.0f}; ///< Screen pixels from the bottom left.
    int button = 0;         ///< 0 left (fingers), 1 right, 2 middle.
};

/// Where the pointer events get their pointers. Every frame they read the platform's fingers (and
/// the right and middle mouse buttons) and whatever was injected here since the last frame, in the
/// order injected, so that a press and a release injected for one frame are both delivered in it.
/// Injected pointers are for tests and tools; do not give them the ids of real fingers.
class PointerInput {
public:
    static void inject(int pointerId, PointerPhase phase, Vector2 position, int button = 0);
};

} // namespace engine
