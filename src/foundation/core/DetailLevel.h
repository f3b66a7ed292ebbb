#pragma once

#include "engine/core/Script.h"

namespace Quel {

/// Shows its object only from a detail level up, told by the by-name message "onDetailLevel".
class DetailLevel : public engine::Script {
public:
    int level = 1; ///< The lowest detail level at which the object is shown.

    void onDetailLevel(int detailLevel);

    static void reflect(engine::Type<DetailLevel>& type);
};

} // namespace Quel
