#pragma once

#include "foundation/core/Singleton.h"

#include <string>

namespace engine {
class RectTransform;
}

namespace Quel::UI {

class TipsBubblesHandler;

/// The tutorial bubbles: a chain of pointers at screen controls, one shown at a time over the UI,
/// each making its target pulse. How many more times a bubble may appear is kept in the preferences
/// under "parent.bubble", so a finished step stays away in later runs. Timing is real time.
class TipsBubbles : public Singleton<TipsBubbles> {
public:
    static constexpr float fadeTime = 0.25f; ///< Seconds of each fade.

    float targetBounceTime = 1.0f; ///< Period of the target's pulse, real seconds; 0 or less: no pulse.
    float targetBounceSize = 1.2f; ///< Largest scale of the pulsing target.
    Ref<TipsBubblesHandler> vCurTips; ///< The bubble shown now.

    /// Starts the bubble at child path `key` (`target` may be none).
    void show(const std::string& key, engine::RectTransform* target = nullptr);
    /// Closes the current bubble and goes on with its `next`; nothing without a current bubble.
    void next();
    void test();
    void deleteSaveStore();
    void onPrepareAwake();

    static void reflect(engine::Type<TipsBubbles>& type);

private:
    engine::Routine showE(Ref<TipsBubblesHandler> bubble);
    engine::Routine nextE(Ref<TipsBubblesHandler> bubble);
    void runOnRoot(engine::Routine r);
    void setAlpha(float a);
};

/// One bubble of the chain.
class TipsBubblesHandler : public engine::Script {
public:
    Ref<engine::RectTransform> target; ///< The control pointed at; may be empty.
    int showCount = 1;                 ///< Appearances in total while nothing is stored.
    Ref<TipsBubblesHandler> next;      ///< The bubble that follows.

    /// The stored count's key: the parent's name, ".", this object's name.
    std::string key() const;
    /// Uses one appearance (the stored count keeps falling below 0); false while disabled.
    bool showEnable();
    /// Destroys the bubble once its appearances are used up.
    void autoDestroyEnt();
    void deleteSaveStore();
    void show();
    void hide();
    void updatePosition();
    void on_i_know();
    /// The step is done: never shown again, the chain goes on and the target is pressed.
    void on_clickTarget();

    static void reflect(engine::Type<TipsBubblesHandler>& type);

protected:
    void onDisable() override;

private:
    engine::Routine playBounceE();
    int stored() const;
};

} // namespace Quel::UI
