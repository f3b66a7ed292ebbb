/*
 * Keeps an object's forward direction equal to the main camera's, so it stays parallel to the view
 * instead of pointing at the camera's position.
 */
#include "foundation/core/Face2Camera.h"

#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

REGISTER_TYPE(Quel::Face2Camera);

namespace Quel {

void Face2Camera::reflect(engine::Type<Face2Camera>& type)
{
    type.field("_renderer", &Face2Camera::_renderer);
}

void Face2Camera::awake()
{
    if (!_renderer) {
        _renderer = getComponent<engine::MeshRenderer>();
    }
    // Children are searched only when neither the scene nor the object itself gives a renderer.
    if (!_renderer) {
        _renderer = getComponentInChildren<engine::MeshRenderer>();
    }
    if (!_renderer) {
        engine::Log::error("renderer == null", this);
    }
}

void Face2Camera::lateUpdate()
{
    engine::Camera* camera = engine::Camera::main();
    if (!_renderer || !_renderer->enabled() || !camera) {
        return;
    }
    engine::Vector3 forward = camera->transform().forward();
    // The transform is written only when the direction has changed.
    if (transform().forward() != forward) {
        transform().setForward(forward);
    }
}

} // namespace Quel
