#pragma once

#include "engine/core/Script.h"

namespace Quel::UI {

/// Shows "Version " and the build's version on the UI text of its object.
class Version : public engine::Script {
public:
    static void reflect(engine::Type<Version>& type);

protected:
    void awake() override;
};

} // namespace Quel::UI
