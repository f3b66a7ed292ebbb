#pragma once

#include "engine/physics/Joint.h"

namespace engine {

/// A joint that lets its body turn about `axis` only. Limit the turn with angularXMotion Limited
/// and lowAngularXLimit, highAngularXLimit; drive it with angularXDrive.
class HingeJoint : public Joint {
public:
    HingeJoint();

    static void reflect(Type<HingeJoint>& type);
};

} // namespace engine
