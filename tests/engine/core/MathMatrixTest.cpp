/*
 * Checks 4x4 transform matrices against the functions that take position, rotation and scale
 * separately, so that both routes give the same result. A shared table of poses feeds the forward
 * and the inverse checks. The remaining tests fix what a translation may affect and which way
 * cameras look: +z is ahead, x points right and y up.
 */
#include "engine/core/MathMatrix.h"

#include "engine/core/MathQuaternion.h"

#include "MathTestHelpers.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace engine::math;

namespace {

struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};

// Runs from the identity through uniform and uneven scales to a nearly vertical pitch with a far
// offset. No scale is 0, since inverse(m) has to exist for each pose.
const Pose kPoses[] = {
    {Vector3(0.0f), Quaternion(), Vector3(1.0f)},
    {Vector3(1, 2, 3), euler(0, 90, 0), Vector3(2.0f)},
    {Vector3(-4, 0.5f, 9), euler(30, -60, 15), Vector3(1, 3, 0.5f)},
    {Vector3(100, -20, 7), euler(-89, 200, 45), Vector3(0.1f, 0.2f, 4)},
};

} // namespace

TEST(MathMatrix, TrsScalesThenRotatesThenMoves)
{
    // Scale (0,0,1) to (0,0,2), yaw it right to (2,0,0), then move by (1,2,3).
    EXPECT_VEC3_NEAR(multiplyPoint(trs(Vector3(1, 2, 3), euler(0, 90, 0), Vector3(2.0f)), kForward),
                     Vector3(3, 2, 3), 1e-6f);

    const Vector3 local(0.3f, -1.5f, 2.0f);
    // Uneven scales combined with rotation would expose a wrong order of the steps, which the
    // identity pose cannot.
    for (const Pose& p : kPoses) {
        const Matrix4x4 m = trs(p.position, p.rotation, p.scale);
        EXPECT_VEC3_NEAR(multiplyPoint(m, local), transformPoint(p.position, p.rotation, p.scale, local),
                         1e-4f);
        EXPECT_VEC3_NEAR(multiplyVector(m, local), transformVector(p.rotation, p.scale, local), 1e-4f);
    }
}

TEST(MathMatrix, InversesUndoTheirTransforms)
{
    const Vector3 world(5, -6, 7);
    for (const Pose& p : kPoses) {
        const Matrix4x4 m = trs(p.position, p.rotation, p.scale);
        EXPECT_VEC3_NEAR(multiplyPoint(inverse(m), multiplyPoint(m, world)), world, 1e-4f);
        EXPECT_VEC3_NEAR(transformPoint(p.position, p.rotation, p.scale,
                                        inverseTransformPoint(p.position, p.rotation, p.scale, world)),
                         world, 1e-4f);
        EXPECT_VEC3_NEAR(transformDirection(p.rotation, inverseTransformDirection(p.rotation, world)), world,
                         1e-4f);
    }
    // A flattened axis cannot be undone; it reads as 0 instead of infinity.
    EXPECT_EQ(inverseTransformPoint(Vector3(0.0f), Quaternion(), Vector3(1, 0, 1), Vector3(1, 2, 3)),
              Vector3(1, 0, 3));
}

TEST(MathMatrix, DirectionsIgnoreTranslationAndScale)
{
    // As a point, (1,0,0) moves by 5 on each axis to (6,5,5); as a vector it stays (1,0,0).
    const Matrix4x4 moved = trs(Vector3(5.0f), Quaternion(), Vector3(1.0f));
    EXPECT_EQ(multiplyVector(moved, kRight), kRight);
    EXPECT_EQ(multiplyPoint(moved, kRight), Vector3(6, 5, 5));
    EXPECT_VEC3_NEAR(transformDirection(euler(0, 90, 0), kForward), kRight, 1e-6f);
}

TEST(MathMatrix, CamerasLookDownForwardWithRightOnTheRight)
{
    // The projection maps the near plane to depth -1 and the far plane to +1; multiplyPoint divides by w.
    const Matrix4x4 projection = glm::perspective(60.0f * kDegToRad, 1.0f, 0.1f, 100.0f);
    EXPECT_VEC3_NEAR(multiplyPoint(projection, Vector3(0, 0, 0.1f)), Vector3(0, 0, -1), 1e-5f);
    EXPECT_VEC3_NEAR(multiplyPoint(projection, Vector3(0, 0, 100)), Vector3(0, 0, 1), 1e-5f);
    // A point in front, to the right and above must land on the positive side of both screen axes;
    // a mirrored projection would fail here.
    const Vector3 rightUp = multiplyPoint(projection, Vector3(1, 1, 10));
    EXPECT_GT(rightUp.x, 0.0f);
    EXPECT_GT(rightUp.y, 0.0f);

    // A camera at the origin looking right sees the point to its right straight ahead.
    const Matrix4x4 view = glm::lookAt(Vector3(0.0f), kRight, kUp);
    EXPECT_VEC3_NEAR(multiplyPoint(view, Vector3(4, 0, 0)), Vector3(0, 0, 4), 1e-6f);
}
