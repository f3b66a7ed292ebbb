#pragma once

#include "engine/core/Math.h"

#include <array>
#include <cstdint>

namespace engine {

/// The one seeded random source of the process, for gameplay and effects. Main thread only.
///
/// Deterministic: the generator (xoshiro128**) and every mapping to floats, ranges and shapes use
/// integer steps and exactly rounded float operations only, so one seed gives one stream on every
/// machine, compiler and standard library. Until the first `seed` call the stream is that of seed 0.
/// Each call draws a varying number of 32-bit words (shapes reject and redraw), so replaying needs
/// the same calls in the same order.
namespace Random {

/// The generator's whole state, to save and restore for a replay.
struct State {
    std::array<uint32_t, 4> words{};
    friend bool operator==(const State&, const State&) = default;
};

/// Starts the stream for `seed`.
void seed(uint32_t seed);

State state();
/// Restores a state from `state()`. The all-zero state, which would only ever give 0, is logged
/// as an error and replaced by seed 0.
void setState(const State& state);

/// A float in [0, 1], both ends included: the top 24 bits of a word over 2^24 - 1.
float value();

/// A float between a and b, both included; a > b is fine. Exactly a or b at the ends of value().
float range(float a, float b);

/// An integer in [a, b), each equally likely; a when b <= a.
int range(int a, int b);

/// A point in the ball of radius 1 (boundary included), uniformly spread.
Vector3 insideUnitSphere();
/// A point on the sphere of radius 1, uniformly spread.
Vector3 onUnitSphere();
/// A point in the disc of radius 1 (boundary included), uniformly spread.
Vector2 insideUnitCircle();
/// A rotation drawn uniformly from all rotations.
Quaternion rotation();

} // namespace Random
} // namespace engine
