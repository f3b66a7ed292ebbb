/*
 * Checks the small math helpers against results worked out by hand or against the engine's own
 * math functions. The vector, quaternion, rect and ray tests build their values in place and need
 * no scene. The camera test runs on QuelFixture, because it needs an object with a component on it
 * and turns that object's transform from case to case. Results that pass through trigonometry go
 * to expectNear, while values that come out exact in binary are compared with EXPECT_EQ.
 */
#include "QuelFixture.h"

#include "engine/core/MathQuaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Type.h"
#include "foundation/helpers/CameraEx.h"
#include "foundation/helpers/QuaternionEx.h"
#include "foundation/helpers/RayEx.h"
#include "foundation/helpers/RectEx.h"
#include "foundation/helpers/Vector3Ex.h"

#include <cmath>

using namespace engine;
using namespace Quel;

namespace {
// The tolerance is absolute and applies to each component by itself. `what` is added to the
// failure text so that a failing axis or table row can be told apart inside a loop.
void expectNear(const Vector3& got, const Vector3& expected, const char* what)
{
    EXPECT_NEAR(got.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(got.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(got.z, expected.z, 1e-5f) << what;
}

class Lens : public Script {};
} // namespace

TEST(Vector3ExTest, EqualityIsStrictlyBelowTheSquaredTolerance)
{
    // The default tolerance applies to the squared length: 0.03 gives 0.0009 and passes, 0.04
    // gives 0.0016 and fails.
    EXPECT_TRUE(Vector3Ex::isZero(Vector3(0.03f, 0.0f, 0.0f)));
    EXPECT_FALSE(Vector3Ex::isZero(Vector3(0.04f, 0.0f, 0.0f)));
    EXPECT_TRUE(Vector3Ex::notZero(Vector3(0.0f, 0.0f, -0.04f)));
    // The points are 0.5 apart, and 0.5 squared is exactly 0.25 in binary, so this pins the
    // comparison as < and not <=.
    EXPECT_FALSE(Vector3Ex::equals(Vector3(1.0f, 0.0f, 0.0f), Vector3(1.5f, 0.0f, 0.0f), 0.25f))
        << "0.25 is not < 0.25";
    EXPECT_TRUE(Vector3Ex::equals(Vector3(1.0f, 0.0f, 0.0f), Vector3(1.5f, 0.0f, 0.0f), 0.2501f));
    EXPECT_TRUE(Vector3Ex::equals(Vector3(2.0f, 1.0f, 0.0f), Vector3(2.0f, 1.0f, 0.031f)));
}

TEST(QuaternionExTest, AxesAreTheRotatedRightUpAndForward)
{
    // A fixed seed makes the 20 rotations the same on each run, so a failure can be repeated.
    Random::seed(4);
    for (int i = 0; i < 20; ++i) {
        Quaternion q = Random::rotation();
        expectNear(QuaternionEx::xAxis(q), math::right(q), "x");
        expectNear(QuaternionEx::yAxis(q), math::up(q), "y");
        expectNear(QuaternionEx::zAxis(q), math::forward(q), "z");
        Vector3 x, y, z;
        QuaternionEx::ToAxes(q, x, y, z);
        expectNear(x, math::right(q), "ToAxes x");
        expectNear(y, math::up(q), "ToAxes y");
        expectNear(z, math::forward(q), "ToAxes z");
    }
}

TEST(RectExTest, ClampAndEncapsulate)
{
    const Rect r{0.0f, 0.0f, 2.0f, 2.0f};
    // Each axis is clamped by itself: x = 5 comes down to 2 and y = -5 comes up to 0.
    EXPECT_EQ(RectEx::clamp(r, Vector2(5.0f, -5.0f)), Vector2(2.0f, 0.0f));
    EXPECT_EQ(RectEx::clamp(r, Vector2(1.0f, 1.5f)), Vector2(1.0f, 1.5f));
    const Rect grown = RectEx::encapsulate(r, Vector2(3.0f, -1.0f));
    EXPECT_EQ(grown.xMin(), 0.0f);
    EXPECT_EQ(grown.xMax(), 3.0f);
    EXPECT_EQ(grown.yMin(), -1.0f);
    EXPECT_EQ(grown.yMax(), 2.0f);
    EXPECT_EQ(RectEx::encapsulate(r, Vector2(1.0f, 1.0f)), r);
}

TEST(RayExTest, AimsFromOriginAtTarget)
{
    const engine::Ray ray = RayEx::Ray(Vector3(1.0f, 0.0f, 0.0f), Vector3(1.0f, 0.0f, 5.0f));
    EXPECT_EQ(ray.direction(), Vector3(0.0f, 0.0f, 1.0f));
    const engine::Ray moved = RayEx::Ray(ray, Vector3(0.0f), Vector3(0.0f, -2.0f, 0.0f));
    EXPECT_EQ(moved.origin, Vector3(0.0f));
    EXPECT_EQ(moved.direction(), Vector3(0.0f, -1.0f, 0.0f));
}

using CameraExTest = QuelFixture;

TEST_F(CameraExTest, ScreenDirectionsLandOnTheGround)
{
    struct Case {
        const char* name;
        Vector3 euler; // camera pitch, yaw, roll in degrees
        Vector2 v;
        Vector3 expected;
    };
    // With this factor the diagonal input has length 1. At yaw 45 the flattened forward is (s, 0,
    // s) and right is (s, 0, -s), so s * forward + s * right = (1, 0, 0).
    const float s = std::sqrt(0.5f);
    const Case cases[] = {
        {"tilted down, stick up: flattened forward", {45.0f, 0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.0f, 1.0f}},
        {"tilted down, stick right", {45.0f, 0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},
        {"yawed right, stick up", {30.0f, 90.0f, 0.0f}, {0.0f, 0.5f}, {0.5f, 0.0f, 0.0f}},
        {"yawed 45, diagonal", {10.0f, 45.0f, 0.0f}, {s, s}, {1.0f, 0.0f, 0.0f}},
        // Looking straight down the screen already lies on the ground: no NaN reaches the actor.
        {"straight down, stick up", {90.0f, 0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.0f, 1.0f}},
        {"straight up, stick right", {-90.0f, 0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},
    };
    Object* o = Object::create("camera");
    Lens* lens = o->addComponent<Lens>();
    for (const Case& c : cases) {
        o->transform().setRotation(math::euler(c.euler));
        const Vector3 got = CameraEx::screenDirectionToWorld(*lens, c.v, math::kUp);
        EXPECT_FALSE(std::isnan(got.x) || std::isnan(got.y) || std::isnan(got.z)) << c.name;
        expectNear(got, c.expected, c.name);
    }
}
