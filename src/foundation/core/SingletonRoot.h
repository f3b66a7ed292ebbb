#pragma once

#include "engine/core/Script.h"

#include <vector>

namespace engine {
template <class T>
class Type;
}

namespace Quel {

/// Registers the singletons on its direct children, and on the direct children of each of `roots`,
/// in its creation step, active or not, so that panels that start hidden are reachable at once.
class SingletonRoot : public engine::Script {
public:
    /// Further parents whose direct children are registered; every entry is set in the scene data.
    std::vector<Ref<engine::Object>> roots;

    static void reflect(engine::Type<SingletonRoot>& type);

protected:
    void awake() override;
};

} // namespace Quel
