#pragma once

#include "engine/core/Script.h"

namespace engine {
template <class T>
class Type;
}

/// Keeps a sky or cloud shell centred on the main camera, after the frame's other work has moved it.
class VoCloudPosition : public engine::Script {
public:
    static void reflect(engine::Type<VoCloudPosition>& type);

protected:
    void lateUpdate() override;
};
