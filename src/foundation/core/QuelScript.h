#pragma once

#include "engine/core/Script.h"

namespace Quel {

/// The framework's script base; it adds nothing.
class QuelScript : public engine::Script {};

} // namespace Quel
