#pragma once

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"

namespace engine {
class Toggle;
}

namespace Quel::UI {

/// Shows `target` while the toggle on its object is on and hides it while off. The state at
/// creation is left as the scene has it; only changes count.
class Toggle2Transform : public engine::Script {
public:
    engine::Ref<engine::Object> target;

    static void reflect(engine::Type<Toggle2Transform>& type);

protected:
    void awake() override;
    void onDestroy() override;

private:
    void onToggle(bool isOn);

    engine::Ref<engine::Toggle> toggle_;
    int listener_ = 0;
};

} // namespace Quel::UI
