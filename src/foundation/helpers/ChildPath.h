#pragma once

#include "engine/core/Component.h"
#include "engine/core/Log.h"

#include <string>
#include <string_view>

namespace Quel {

/// The child at the slash path `hierarchy` below `c`'s object, or none with "can not find
/// hierarchy=" and the path logged (`c` as context). The text and sprite helpers' path forms use it.
inline engine::Object* childAtPath(engine::Component* c, std::string_view hierarchy)
{
    engine::Object* child = c ? c->object().find(hierarchy) : nullptr;
    if (c && !child) {
        engine::Log::error("can not find hierarchy=" + std::string(hierarchy), c);
    }
    return child;
}

} // namespace Quel
