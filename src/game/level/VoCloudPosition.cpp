/*
 * Each late update copies the main camera's position and leaves the rotation alone; without a main
 * camera the object stays put.
 */
#include "game/level/VoCloudPosition.h"

#include "engine/core/Object.h"
#include "engine/core/Type.h"
#include "engine/render/Camera.h"

REGISTER_TYPE(VoCloudPosition);

void VoCloudPosition::reflect(engine::Type<VoCloudPosition>& type) {}

void VoCloudPosition::lateUpdate()
{
    if (engine::Camera* camera = engine::Camera::main()) {
        transform().setPosition(camera->transform().position());
    }
}
