#pragma once

#include "engine/core/Component.h"

namespace engine {

/// Clips the graphics below it (and their pointer hits) to its rectangle, as seen on the screen.
/// Masks below masks clip to the overlap.
class RectMask final : public Component {
public:
    static void reflect(Type<RectMask>& type);

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
};

} // namespace engine
