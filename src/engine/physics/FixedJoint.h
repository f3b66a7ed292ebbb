#pragma once

#include "engine/physics/Joint.h"

namespace engine {

/// A joint that holds its body fast to the connected one (or the world): all six motions locked.
class FixedJoint : public Joint {
public:
    FixedJoint();

    static void reflect(Type<FixedJoint>& type);
};

} // namespace engine
