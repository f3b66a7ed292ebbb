#pragma once

// The benchmark's scene as plain numbers, so that the engine and raw Bullet build the same thing:
// 10 ragdolls of 15 bodies with 14 driven joints each, 200 boxes, and a triangle-mesh floor.

#include <array>
#include <cmath>
#include <vector>

namespace bench {

struct Vec {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

struct Body {
    enum Shape { Box, Sphere, Capsule } shape = Box;
    Vec size;     ///< box: full size; sphere: radius in x; capsule: radius in x, end-to-end height in y
    int axis = 1; ///< a capsule's long axis
    Vec position;
    float mass = 1.0f;
    bool ragdoll = false;
};

/// A joint between `child` and `parent` at a world point, in the world's axes.
struct Joint {
    int child = 0;
    int parent = 0;
    Vec anchor;
};

/// Joint limits (degrees) and the drive of every ragdoll joint.
constexpr float kTwist = 45.0f;
constexpr float kSwing = 30.0f;
constexpr float kDriveSpring = 800.0f; ///< newton-metres a radian
constexpr float kDriveDamper = 40.0f;
constexpr float kFriction = 0.6f;
/// Joules a kilogram below which a loose box may sleep (2 s), on every side alike.
constexpr float kSleepThreshold = 0.005f;
constexpr int kSteps = 600;
constexpr int kSubsteps = 2;
constexpr int kSolverIterations = 10;
constexpr float kFixedStep = 0.02f;
constexpr float kJointErp = 0.8f;

struct Scene {
    /// Steps before the clock starts (the ragdoll scene is timed whole; the heap once asleep).
    int untimedSteps = 0;
    int steps = kSteps;
    std::vector<Body> bodies;
    std::vector<Joint> joints;
    std::vector<Vec> floorVertices;
    std::vector<int> floorTriangles;
};

inline void addRagdoll(Scene& s, float x, float z)
{
    auto add = [&](Body::Shape shape, Vec size, int axis, Vec at, float mass) {
        Body b;
        b.shape = shape;
        b.size = size;
        b.axis = axis;
        b.position = {at.x + x, at.y, at.z + z};
        b.mass = mass;
        b.ragdoll = true;
        s.bodies.push_back(b);
        return static_cast<int>(s.bodies.size()) - 1;
    };
    auto join = [&](int child, int parent, Vec at) {
        s.joints.push_back({child, parent, {at.x + x, at.y, at.z + z}});
    };
    int pelvis = add(Body::Box, {0.32f, 0.22f, 0.2f}, 1, {0.0f, 1.0f, 0.0f}, 10.0f);
    int chest = add(Body::Box, {0.36f, 0.4f, 0.22f}, 1, {0.0f, 1.33f, 0.0f}, 10.0f);
    int head = add(Body::Sphere, {0.11f, 0.0f, 0.0f}, 1, {0.0f, 1.66f, 0.0f}, 5.0f);
    join(chest, pelvis, {0.0f, 1.11f, 0.0f});
    join(head, chest, {0.0f, 1.54f, 0.0f});
    for (float side : {-1.0f, 1.0f}) {
        int upper = add(Body::Capsule, {0.05f, 0.3f, 0.0f}, 0, {side * 0.34f, 1.48f, 0.0f}, 3.0f);
        int fore = add(Body::Capsule, {0.045f, 0.28f, 0.0f}, 0, {side * 0.63f, 1.48f, 0.0f}, 2.5f);
        int hand = add(Body::Sphere, {0.05f, 0.0f, 0.0f}, 1, {side * 0.82f, 1.48f, 0.0f}, 2.0f);
        join(upper, chest, {side * 0.19f, 1.48f, 0.0f});
        join(fore, upper, {side * 0.49f, 1.48f, 0.0f});
        join(hand, fore, {side * 0.77f, 1.48f, 0.0f});
        int thigh = add(Body::Capsule, {0.07f, 0.45f, 0.0f}, 1, {side * 0.1f, 0.665f, 0.0f}, 7.0f);
        int shin = add(Body::Capsule, {0.06f, 0.42f, 0.0f}, 1, {side * 0.1f, 0.23f, 0.0f}, 6.0f);
        int foot = add(Body::Box, {0.1f, 0.05f, 0.22f}, 1, {side * 0.1f, 0.025f, 0.05f}, 5.0f);
        join(thigh, pelvis, {side * 0.1f, 0.89f, 0.0f});
        join(shin, thigh, {side * 0.1f, 0.44f, 0.0f});
        join(foot, shin, {side * 0.1f, 0.05f, 0.0f});
    }
}

inline void addFloor(Scene& s);

inline Scene makeScene()
{
    Scene s;
    for (int i = 0; i < 10; ++i) {
        addRagdoll(s, -8.0f + 4.0f * static_cast<float>(i % 5), i < 5 ? -4.0f : 4.0f);
    }
    for (int i = 0; i < 200; ++i) {
        Body b;
        b.size = {0.5f, 0.5f, 0.5f};
        // A loose heap: 10 by 10 columns, two layers, every other column a little offset.
        int column = i % 100;
        b.position = {-3.0f + 0.6f * static_cast<float>(column % 10) + 0.1f * static_cast<float>(column % 2),
                      3.0f + 0.7f * static_cast<float>(i / 100),
                      10.0f + 0.6f * static_cast<float>(column / 10)};
        b.mass = 1.0f;
        s.bodies.push_back(b);
    }
    addFloor(s);
    return s;
}

/// 1600 boxes of 0.5 m resting on the floor, apart, timed once they have fallen asleep: what
/// sleeping bodies cost.
inline Scene makeSleepingHeap()
{
    Scene s;
    s.untimedSteps = 130; // asleep 2 s after they settle, about 105 steps in
    s.steps = 250;
    for (int i = 0; i < 1600; ++i) {
        Body b;
        b.size = {0.5f, 0.5f, 0.5f};
        b.position = {-24.0f + 1.2f * static_cast<float>(i % 40), 0.25f, -24.0f + 1.2f * static_cast<float>(i / 40)};
        b.mass = 1.0f;
        s.bodies.push_back(b);
    }
    addFloor(s);
    return s;
}

inline void addFloor(Scene& s)
{
    // A 60 m square floor of 30 by 30 cells, two triangles each, fronts up.
    constexpr int kCells = 30;
    constexpr float kCell = 2.0f;
    for (int r = 0; r <= kCells; ++r) {
        for (int c = 0; c <= kCells; ++c) {
            s.floorVertices.push_back(
                {-30.0f + kCell * static_cast<float>(c), 0.0f, -30.0f + kCell * static_cast<float>(r)});
        }
    }
    for (int r = 0; r < kCells; ++r) {
        for (int c = 0; c < kCells; ++c) {
            int a = r * (kCells + 1) + c;
            int b = a + 1;
            int d = a + kCells + 1;
            int e = d + 1;
            for (int i : {a, d, e, a, e, b}) {
                s.floorTriangles.push_back(i);
            }
        }
    }
}

} // namespace bench
