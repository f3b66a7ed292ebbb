#pragma once

#include "engine/core/Script.h"
#include "foundation/easing/Equations.h"
#include "ui/panels/IUIPanelFader.h"

namespace engine {
template <class T>
class Type;
}

namespace Quel::UI {

/// Fades the panel's canvas-group alpha along an easing curve, in real time (so also while the game
/// is paused): up to exactly 1 on the way in, down to exactly 0 on the way out.
class UIPanelFader : public engine::Script, public IUIPanelFader {
public:
    float fadeOutTime = 0.5f; ///< Seconds.
    float fadeInTime = 0.5f;  ///< Seconds.
    Equations::Enum fadeOutEquation = Equations::Enum::inCubic;
    Equations::Enum fadeInEquation = Equations::Enum::outCubic;

    engine::Routine In(Ref<UIPanel> panel) override;
    engine::Routine Out(Ref<UIPanel> panel) override;

    static void reflect(engine::Type<UIPanelFader>& type);
};

/// Plays the panel's animator states "fadein" and "fadeout" and waits a fixed real time.
class UIAnimatorPanelFader : public engine::Script, public IUIPanelFader {
public:
    float fadeOutTime = 0.5f; ///< Seconds.
    float fadeInTime = 0.5f;  ///< Seconds.

    engine::Routine In(Ref<UIPanel> panel) override;
    engine::Routine Out(Ref<UIPanel> panel) override;

    static void reflect(engine::Type<UIAnimatorPanelFader>& type);
};

} // namespace Quel::UI
