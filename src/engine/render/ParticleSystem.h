#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {

class Material;
class Mesh;

/// Sprites emitted, moved and faded on the CPU, drawn as camera-facing quads by the MeshRenderer on
/// its object. Deterministic: every random draw comes from the engine's seeded source, in a fixed
/// order, on game time.
class ParticleSystem : public Component {
public:
    // --- main ---
    float duration = 2.0f; ///< Seconds of one emission cycle.
    bool loop = true;      ///< Writable while playing: cleared, the system ends after this cycle.
    bool playOnAwake = true;
    float startLifetime = 1.5f; ///< Seconds each particle lives.
    float startSpeed = 2.0f;    ///< Metres a second along the emission direction.
    float startSize = 0.3f;     ///< Metres across.
    Color startColor = Color::white;
    Color endColor{1.0f, 1.0f, 1.0f, 0.0f}; ///< Colour at the end of a particle's life.
    float endSizeScale = 1.5f;              ///< Size at death over size at birth.
    float gravityModifier = 0.0f;           ///< Times the world's 9.81 m/s^2 downwards.
    int maxParticles = 500;
    // --- emission and shape ---
    float rateOverTime = 10.0f; ///< Particles a second while emitting.
    float coneAngle = 25.0f;    ///< Degrees from the object's up; 0 a straight jet, 90 a half sphere.
    float radius = 0.1f;        ///< Metres around the object's position where particles start.

    /// Plays this system and those of its descendants.
    void play(bool withChildren = true);
    /// Stops emitting; live particles play out their lives.
    void stop(bool withChildren = true);
    /// Stops and removes every particle.
    void clear(bool withChildren = true);
    /// Emits n particles at once (playing or not).
    void emit(int count);
    bool isPlaying() const { return playing_; }
    /// Playing or with live particles, here or (withChildren) in a descendant.
    bool isAlive(bool withChildren = true) const;
    int particleCount() const { return static_cast<int>(particles_.size()); }
    /// Seconds into the current cycle.
    float time() const { return cycleTime_; }

    /// Advances by `dt` seconds of game time; the renderer calls this once a frame.
    void simulate(float dt);
    /// Writes the particles into the mesh for the camera's orientation.
    void updateMesh();

    static void reflect(Type<ParticleSystem>& type);

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    struct Particle {
        Vector3 position; ///< World space, metres.
        Vector3 velocity;
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 0.3f;
    };

    void spawn();

    std::vector<Particle> particles_;
    bool playing_ = false;
    float cycleTime_ = 0.0f;
    float emitDebt_ = 0.0f;
    Ref<Mesh> mesh_;
    Ref<Material> ownMaterial_;
};

} // namespace engine
