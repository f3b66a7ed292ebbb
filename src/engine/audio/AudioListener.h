#pragma once

#include "engine/core/Component.h"

namespace engine {

class Mixer;

/// Where the player's ears are: 3D sources are heard from this object's place, turned with it.
/// With several enabled, the last enabled listens; with none, the world's origin does.
class AudioListener : public Component {
public:
    ~AudioListener() override;

    /// The master volume of every sound, 0..1; 1 at start.
    static float volume();
    /// Values are limited to 0..1; NaN is refused (logged) and the volume stays.
    static void setVolume(float volume);

    static void reflect(Type<AudioListener>& type);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class Mixer;

    Mixer* mixer_ = nullptr;
};

} // namespace engine
