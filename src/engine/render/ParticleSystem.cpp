/*
 * Simulates particles in world space and rebuilds them as quads in a mesh shown by the object's
 * MeshRenderer. awake prepares renderer, material and mesh; simulate then ages, moves, removes and
 * emits particles, and updateMesh writes out those that remain. play and stop change only the
 * emission state, so live particles carry on after a stop. emitDebt_ carries fractions of a
 * particle from one step to the next.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Type.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

#include <cmath>

REGISTER_TYPE(engine::ParticleSystem);

namespace engine {

namespace {
constexpr float kGravity = 9.81f; ///< m/s^2.

// Lets play, stop and clear share one loop whether or not descendants take part.
std::vector<ParticleSystem*> withChildrenOf(ParticleSystem& root, bool withChildren)
{
    if (!withChildren) {
        return {&root};
    }
    return root.object().getComponentsInChildren<ParticleSystem>(false);
}
} // namespace

void ParticleSystem::reflect(Type<ParticleSystem>& type)
{
    type.field("duration", &ParticleSystem::duration)
        .field("loop", &ParticleSystem::loop)
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("startLifetime", &ParticleSystem::startLifetime)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("startSize", &ParticleSystem::startSize)
        .field("startColor", &ParticleSystem::startColor)
        .field("endColor", &ParticleSystem::endColor)
        .field("endSizeScale", &ParticleSystem::endSizeScale)
        .field("gravityModifier", &ParticleSystem::gravityModifier)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("rateOverTime", &ParticleSystem::rateOverTime)
        .field("coneAngle", &ParticleSystem::coneAngle)
        .field("radius", &ParticleSystem::radius)
        .property("isPlaying", &ParticleSystem::isPlaying)
        .property("particleCount", &ParticleSystem::particleCount)
        .method("play", &ParticleSystem::play)
        .method("stop", &ParticleSystem::stop)
        .method("clear", &ParticleSystem::clear)
        .method("emit", &ParticleSystem::emit)
        .method("isAlive", &ParticleSystem::isAlive);
}

void ParticleSystem::awake()
{
    auto* r = object().getComponent<MeshRenderer>();
    if (!r) {
        r = object().addComponent<MeshRenderer>();
    }
    r->castShadows = false;
    r->receiveShadows = false;
    // A material set beforehand is kept. One made here is also noted in ownMaterial_, so that
    // onDestroy deletes that one and never a shared one.
    if (!r->sharedMaterial()) {
        auto* m = new Material("particles");
        m->name = "Default-Particle";
        r->setSharedMaterial(m);
        ownMaterial_ = m;
    }
    // The mesh is rewritten by updateMesh, so each system makes its own and replaces whatever the
    // renderer held.
    auto* mesh = new Mesh();
    mesh->name = "Particles";
    mesh_ = mesh;
    r->mesh = mesh_;
    if (playOnAwake) {
        // Starts this system alone; descendants go by their own playOnAwake.
        play(false);
    }
}

void ParticleSystem::onEnable()
{
    World::current().service<Renderer>().add(this);
}
void ParticleSystem::onDisable()
{
    World::current().service<Renderer>().remove(this);
}

void ParticleSystem::onDestroy()
{
    delete mesh_.get();
    delete ownMaterial_.get();
}

void ParticleSystem::play(bool withChildren)
{
    for (ParticleSystem* p : withChildrenOf(*this, withChildren)) {
        // A system already playing keeps its cycle time and emission debt, so calling play again
        // does not restart it.
        if (!p->playing_) {
            p->playing_ = true;
            p->cycleTime_ = 0.0f;
            p->emitDebt_ = 0.0f;
        }
    }
}

void ParticleSystem::stop(bool withChildren)
{
    for (ParticleSystem* p : withChildrenOf(*this, withChildren)) {
        p->playing_ = false;
    }
}

void ParticleSystem::clear(bool withChildren)
{
    for (ParticleSystem* p : withChildrenOf(*this, withChildren)) {
        p->particles_.clear();
    }
}

void ParticleSystem::emit(int count)
{
    // Leaves the emission debt untouched, but spawn still enforces maxParticles. A count of zero
    // or less does nothing.
    for (int i = 0; i < count; ++i) {
        spawn();
    }
}

bool ParticleSystem::isAlive(bool withChildren) const
{
    if (playing_ || !particles_.empty()) {
        return true;
    }
    if (!withChildren) {
        return false;
    }
    for (ParticleSystem* p : object().getComponentsInChildren<ParticleSystem>(false)) {
        if (p != this && (p->playing_ || !p->particles_.empty())) {
            return true;
        }
    }
    return false;
}

void ParticleSystem::spawn()
{
    // When full, the new particle is dropped rather than replacing an old one, and no random
    // numbers are drawn. A negative limit counts as zero.
    if (static_cast<int>(particles_.size()) >= std::max(maxParticles, 0)) {
        return;
    }
    const Transform& t = transform();
    // The draws run disc, cone angle, then phi; reordering them would change every effect made
    // from the same seed.
    Vector2 disc = Random::insideUnitCircle() * radius;
    // Drawing the cosine evenly, not the angle, spreads directions evenly over the cone's cap
    // instead of crowding its axis. At 90 degrees the cosine runs from 1 to 0, a half sphere; at 0
    // it stays 1, straight up.
    float cosTheta =
        math::lerp(1.0f, std::cos(math::clamp(coneAngle, 0.0f, 180.0f) * math::kDegToRad), Random::value());
    // Rounding could push the difference just below zero, and its root would be NaN.
    float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    float phi = Random::range(0.0f, 2.0f * math::kPi);
    Vector3 local(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
    Particle p;
    // Position and velocity are fixed in world space at birth, so particles do not follow the
    // object when it moves later.
    p.position = t.transformPoint(Vector3(disc.x, 0.0f, disc.y));
    p.velocity = t.transformDirection(local) * startSpeed;
    // The floor keeps updateMesh from dividing age by zero.
    p.lifetime = std::max(startLifetime, 1e-3f);
    p.size = startSize;
    particles_.push_back(p);
}

void ParticleSystem::simulate(float dt)
{
    if (dt <= 0.0f) {
        return;
    }
    for (Particle& p : particles_) {
        p.age += dt;
        // Velocity changes before position. From rest with gravityModifier 1 and dt 0.1, the speed
        // becomes -0.981 and the particle drops 0.0981 in the same step.
        p.velocity.y -= kGravity * gravityModifier * dt;
        p.position += p.velocity * dt;
    }
    // Removing the dead before emitting makes room under maxParticles. Particles spawned below
    // keep age zero until the next call.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_) {
        return;
    }
    // A zero-length cycle would make every step zero and the loop below endless.
    float cycle = std::max(duration, 1e-3f);
    float remaining = dt;
    // Splits dt at cycle ends. With duration 2, cycleTime_ 1.9, dt 0.3 and rate 10, the first step
    // of 0.1 earns one particle; a looping system then earns two more from the remaining 0.2,
    // while a non-looping one stops.
    while (remaining > 0.0f && playing_) {
        float step = std::min(remaining, cycle - cycleTime_);
        emitDebt_ += std::max(rateOverTime, 0.0f) * step;
        // At rate 10 and dt 0.016 each call adds 0.16, so a particle appears about every sixth or
        // seventh call.
        while (emitDebt_ >= 1.0f) {
            emitDebt_ -= 1.0f;
            spawn();
        }
        cycleTime_ += step;
        remaining -= step;
        if (cycleTime_ >= cycle) {
            if (loop) {
                cycleTime_ = 0.0f;
            } else {
                playing_ = false;
                cycleTime_ = cycle;
            }
        }
    }
}

void ParticleSystem::updateMesh()
{
    Mesh* mesh = mesh_.get();
    if (!mesh) {
        return;
    }
    const Transform& t = transform();
    std::vector<Vector3> vertices;
    std::vector<Vector3> corners;
    std::vector<Vector2> uv;
    std::vector<Color32> colors;
    std::vector<uint32_t> indices;
    vertices.reserve(particles_.size() * 4);
    // Corners of a square one unit across; adding 0.5 to each gives UVs from 0 to 1.
    const Vector2 offsets[4] = {{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}};
    for (const Particle& p : particles_) {
        // Runs from 0 at birth towards 1 at death. Halfway, a size of 0.3 with endSizeScale 1.5
        // becomes 0.375.
        float life = p.age / p.lifetime;
        float size = p.size * math::lerp(1.0f, endSizeScale, life);
        Color32 c(math::lerp(startColor, endColor, life));
        // Mesh vertices are in the object's space, so the world position is converted back.
        Vector3 local = t.inverseTransformPoint(p.position);
        auto base = static_cast<uint32_t>(vertices.size());
        for (const Vector2& o : offsets) {
            // All four vertices sit at the particle's centre; the scaled corner offsets travel in
            // the normals array, so these are not surface normals.
            vertices.push_back(local);
            corners.emplace_back(o.x * size, o.y * size, 0.0f);
            uv.emplace_back(o.x + 0.5f, o.y + 0.5f);
            colors.push_back(c);
        }
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    // Runs even with no particles left, which empties the mesh of the last ones.
    mesh->clear();
    mesh->setVertices(std::move(vertices));
    mesh->setNormals(std::move(corners));
    mesh->setUv(std::move(uv));
    mesh->setColors(std::move(colors));
    mesh->setTriangles(std::move(indices));
}

} // namespace engine
