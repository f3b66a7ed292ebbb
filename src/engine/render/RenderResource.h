#pragma once

#include "engine/core/Instance.h"

#include <string>

namespace engine {

/// A render asset made at run time (mesh, material, texture, sprite, render texture). Made with
/// `new`, ended with `destroy` or `destroyImmediate`; whatever is still alive when the world ends
/// (its renderer goes) is freed then.
class RenderResource : public Instance {
public:
    std::string name;

    ~RenderResource() override;
    std::string textForm() const override { return name; }

    /// Frees every live resource (the renderer does this as it goes).
    static void destroyAll();

protected:
    RenderResource();
};

} // namespace engine
