#include "engine/core/Random.h"

#include "engine/core/Log.h"

#include <cmath>

// A fused multiply-add rounds once where a multiply then an add rounds twice: let the compiler fuse
// nothing here, so phones (which have the instruction) and desktops give the same bits.
#if defined(__clang__)
#pragma clang fp contract(off)
#elif defined(__GNUC__)
#pragma GCC optimize("fp-contract=off")
#endif

namespace engine::Random {

namespace {

// SplitMix64 spreads the seed over all four words, so near seeds give unrelated streams; it never
// gives the all-zero state.
State seeded(uint32_t seed)
{
    uint64_t z = seed;
    State s;
    for (int i = 0; i < 2; ++i) {
        z += 0x9e3779b97f4a7c15ull;
        uint64_t x = z;
        x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
        x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
        x ^= x >> 31;
        s.words[2 * i] = static_cast<uint32_t>(x);
        s.words[2 * i + 1] = static_cast<uint32_t>(x >> 32);
    }
    return s;
}

State& current()
{
    static State s = seeded(0);
    return s;
}

uint32_t rotl(uint32_t x, int k)
{
    return (x << k) | (x >> (32 - k));
}

// xoshiro128**: 128 bits of state, period 2^128 - 1, passes the usual statistical batteries.
uint32_t nextWord(State& s)
{
    auto& w = s.words;
    uint32_t result = rotl(w[1] * 5u, 7) * 9u;
    uint32_t t = w[1] << 9;
    w[2] ^= w[0];
    w[3] ^= w[1];
    w[1] ^= w[2];
    w[0] ^= w[3];
    w[2] ^= t;
    w[3] = rotl(w[3], 11);
    return result;
}

constexpr int32_t kUnitSteps = (1 << 24) - 1; // 24 bits: every step is exact in a float

// An odd integer in [-kUnitSteps, kUnitSteps], uniformly: a coordinate of a point in [-1, 1] in
// units of 1 / kUnitSteps, kept as an integer so that length tests below are exact.
int64_t signedUnitSteps()
{
    return 2 * static_cast<int64_t>(nextWord(current()) >> 8) - kUnitSteps;
}

constexpr int64_t kUnitStepsSquared = static_cast<int64_t>(kUnitSteps) * kUnitSteps;

} // namespace

void seed(uint32_t seed)
{
    current() = seeded(seed);
}

State state()
{
    return current();
}

void setState(const State& state)
{
    if (state == State{}) {
        Log::error("Random::setState: the all-zero state is not a generator state; using seed 0");
        current() = seeded(0);
        return;
    }
    current() = state;
}

float value()
{
    return static_cast<float>(nextWord(current()) >> 8) / static_cast<float>(kUnitSteps);
}

float range(float a, float b)
{
    float u = value();
    return (1.0f - u) * a + u * b;
}

int range(int a, int b)
{
    if (b <= a) {
        return a;
    }
    // Lemire's multiply-and-shift with rejection: unbiased for any span up to 2^32 - 1.
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(b) - a);
    uint64_t product = static_cast<uint64_t>(nextWord(current())) * span;
    uint32_t low = static_cast<uint32_t>(product);
    if (low < span) {
        uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            product = static_cast<uint64_t>(nextWord(current())) * span;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<int>(a + static_cast<int64_t>(product >> 32));
}

Vector3 insideUnitSphere()
{
    for (;;) {
        int64_t x = signedUnitSteps();
        int64_t y = signedUnitSteps();
        int64_t z = signedUnitSteps();
        if (x * x + y * y + z * z <= kUnitStepsSquared) {
            constexpr float kStep = kUnitSteps;
            return Vector3(static_cast<float>(x) / kStep, static_cast<float>(y) / kStep,
                           static_cast<float>(z) / kStep);
        }
    }
}

Vector3 onUnitSphere()
{
    // A point of the ball pushed out to its surface; points near the centre have too little
    // direction left to push and are drawn again.
    constexpr int64_t kMinSquared = kUnitStepsSquared / 10000; // radius 0.01
    for (;;) {
        int64_t x = signedUnitSteps();
        int64_t y = signedUnitSteps();
        int64_t z = signedUnitSteps();
        int64_t squared = x * x + y * y + z * z;
        if (squared <= kUnitStepsSquared && squared >= kMinSquared) {
            double length = std::sqrt(static_cast<double>(squared));
            return Vector3(static_cast<float>(x / length), static_cast<float>(y / length),
                           static_cast<float>(z / length));
        }
    }
}

Vector2 insideUnitCircle()
{
    for (;;) {
        int64_t x = signedUnitSteps();
        int64_t y = signedUnitSteps();
        if (x * x + y * y <= kUnitStepsSquared) {
            constexpr float kStep = kUnitSteps;
            return Vector2(static_cast<float>(x) / kStep, static_cast<float>(y) / kStep);
        }
    }
}

Quaternion rotation()
{
    // A uniform point on the unit sphere in four dimensions is a uniform rotation.
    constexpr int64_t kMinSquared = kUnitStepsSquared / 10000;
    for (;;) {
        int64_t w = signedUnitSteps();
        int64_t x = signedUnitSteps();
        int64_t y = signedUnitSteps();
        int64_t z = signedUnitSteps();
        int64_t squared = w * w + x * x + y * y + z * z;
        if (squared <= kUnitStepsSquared && squared >= kMinSquared) {
            double length = std::sqrt(static_cast<double>(squared));
            return Quaternion(static_cast<float>(w / length), static_cast<float>(x / length),
                              static_cast<float>(y / length), static_cast<float>(z / length));
        }
    }
}

} // namespace engine::Random
