#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Script.h"

namespace engine {
class MeshRenderer;
}

namespace Quel {

/// Turns a sprite or label to face the way the main camera looks, each frame after the updates,
/// while one of its object's renderers is seen by some camera.
class Face2Camera : public engine::Script {
public:
    /// Scene data; else, at creation, the renderer on the object or the first one below it.
    engine::Ref<engine::MeshRenderer> _renderer;

    static void reflect(engine::Type<Face2Camera>& type);

protected:
    void awake() override;
    void lateUpdate() override;
    void onBecameVisible() override { setEnabled(true); }
    void onBecameInvisible() override { setEnabled(false); }
};

} // namespace Quel
