#pragma once

#include "engine/core/Script.h"

namespace engine {
class Image;
template <class T>
class Type;
} // namespace engine

namespace Quel::UI {

/// A radial shade over a button that empties as its cool-down runs out, on game time (it stands
/// still while the game is paused).
class CoolDown : public engine::Script {
public:
    /// Its fill amount is the remaining share. Default the image on the child "cd", else its own.
    Ref<engine::Image> cdImage;

    /// Starts a cool-down of `time` seconds; several may run, each writing the shade every frame.
    engine::RoutineHandle play(float time);
    engine::Routine onPlay(float time);

    static void reflect(engine::Type<CoolDown>& type);

protected:
    void awake() override;
};

} // namespace Quel::UI
