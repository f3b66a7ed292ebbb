/*
 * Samples random points from the bounding volumes and from BoundsEx and checks that they stay in
 * the shape, follow the object's position and rotation, and collapse to the centre when the shape
 * has no extent. Sampling tests seed the shared random generator first, so a run repeats the same
 * points. The last test loads the volumes from scene JSON instead of building them in code.
 */
#include "foundation/core/Bounding.h"
#include "foundation/core/BoundsEx.h"

#include "../Support.h"

#include "engine/core/MathQuaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace Quel;

namespace {

// Makes an object with one volume of type T on it. Each caller creates its TestWorld first, so the
// object has a world to live in. The default quaternion is written w first and means no rotation.
template <class T>
T* volumeAt(const Vector3& position, const Quaternion& rotation = Quaternion(1, 0, 0, 0))
{
    Object* o = Object::create("volume");
    o->transform().setPosition(position);
    o->transform().setRotation(rotation);
    return o->addComponent<T>();
}

constexpr int kDraws = 500;

} // namespace

TEST(Bounding, ASizeOnlyAlongXSamplesALine)
{
    TestWorld world;
    Random::seed(5);
    auto* v = volumeAt<BoundingSize>(Vector3(0.0f));
    v->size = Vector3(2, 0, 0);
    // Each starts at the opposite end of the range, so the first draws replace them.
    float lowest = 1, highest = -1;
    for (int i = 0; i < kDraws; ++i) {
        Vector3 p = v->randomPosition();
        EXPECT_EQ(p.y, 0.0f);
        EXPECT_EQ(p.z, 0.0f);
        EXPECT_GE(p.x, -1.0f);
        EXPECT_LE(p.x, 1.0f);
        lowest = std::min(lowest, p.x);
        highest = std::max(highest, p.x);
    }
    EXPECT_LT(lowest, -0.9f); // spread over the whole line
    EXPECT_GT(highest, 0.9f);
}

TEST(Bounding, VolumesOfNoExtentGiveTheirCentre)
{
    TestWorld world;
    auto* box = volumeAt<BoundingBox>(Vector3(5, 0, 0));
    box->_bounds = Bounds::fromCenterSize(Vector3(0, 1, 0), Vector3(0.0f));
    // Compared exactly: the object's (5, 0, 0) plus the local centre (0, 1, 0), with no residue
    // from the random draw.
    EXPECT_EQ(box->randomPosition(), Vector3(5, 1, 0));
    EXPECT_EQ(box->center(), Vector3(5, 1, 0));

    auto* ball = volumeAt<BoundingSphere>(Vector3(0.0f));
    ball->sphere.center = Vector3(0, 2, 0);
    ball->sphere.radius = 0;
    EXPECT_EQ(ball->randomPosition(), Vector3(0, 2, 0));
    EXPECT_EQ(ball->randomOnUnitSpherePosition(), Vector3(0, 2, 0));
    EXPECT_EQ(ball->center(), Vector3(0, 2, 0));
}

TEST(Bounding, ARadiusSurfaceSampleLiesAtTheRadius)
{
    TestWorld world;
    Random::seed(9);
    auto* v = volumeAt<BoundingRadius>(Vector3(1, 2, 3));
    v->radius = 3;
    EXPECT_EQ(v->center(), Vector3(1, 2, 3));
    for (int i = 0; i < kDraws; ++i) {
        // Despite the method's name the distance is the volume's radius of 3, not 1. The tolerance
        // covers float rounding.
        EXPECT_NEAR(math::distance(v->randomOnUnitSpherePosition(), Vector3(1, 2, 3)), 3.0f, 1e-5f);
        EXPECT_LE(math::distance(v->randomPosition(), Vector3(1, 2, 3)), 3.0f + 1e-5f);
    }
}

TEST(Bounding, BoxesTurnWithTheirObject)
{
    TestWorld world;
    Random::seed(3);
    // Turned 90 degrees about up: the box's x extent lies along world z.
    auto* v = volumeAt<BoundingSize>(Vector3(0.0f), math::euler(Vector3(0, 90, 0)));
    v->size = Vector3(4, 0, 0);
    for (int i = 0; i < kDraws; ++i) {
        Vector3 p = v->randomLocalPosition();
        // The local position already includes the object's rotation: the 4 long side shows up as
        // -2..2 on z and nothing is left on x.
        EXPECT_NEAR(p.x, 0.0f, 1e-5f);
        EXPECT_LE(std::abs(p.z), 2.0f + 1e-5f);
    }
}

TEST(BoundsEx, PointsStayInsideTheBoxAndFollowTheSeed)
{
    Bounds b = Bounds::fromCenterSize(Vector3(1, 2, 3), Vector3(2, 4, 6));
    Random::seed(11);
    std::vector<Vector3> first;
    for (int i = 0; i < kDraws; ++i) {
        Vector3 p = BoundsEx::getRandomPoint(b);
        EXPECT_TRUE(b.contains(p));
        first.push_back(p);
    }
    // Seeding again replays the sequence. The overload taking centre and size must then draw its
    // numbers in the same order as the one taking Bounds, or the points differ.
    Random::seed(11);
    for (int i = 0; i < kDraws; ++i) {
        EXPECT_EQ(BoundsEx::getRandomPoint(Vector3(1, 2, 3), Vector3(2, 4, 6)), first[i]);
    }
    for (int i = 0; i < kDraws; ++i) {
        // The overload with only a size samples round the origin.
        EXPECT_TRUE(Bounds::fromCenterSize(Vector3(0.0f), Vector3(2, 4, 6)).contains(BoundsEx::getRandomPoint(Vector3(2, 4, 6))));
    }
}

TEST(Bounding, FieldsLoadFromASceneFile)
{
    TestWorld world;
    // The types carry their namespace and the keys match the C++ member names, so renaming a
    // member means changing such scene files too.
    Scene* scene = SceneManager::buildScene(R"({"objects":[{"name":"spawn","components":[
        {"type":"Quel.BoundingBox","fields":{"_bounds":{"center":[0,1,0],"size":[2,2,2]}}},
        {"type":"Quel.BoundingSphere","fields":{"sphere":{"center":[0,3,0],"radius":2}}},
        {"type":"Quel.BoundingRadius","fields":{"radius":4}},
        {"type":"Quel.BoundingSize","fields":{"size":[1,2,3]}}]}]})",
                                            "volumes");
    ASSERT_NE(scene, nullptr);
    Object* spawn = scene->rootObjects().at(0);
    // The file gives a full size of 2, which is held as half sizes of 1.
    EXPECT_EQ(spawn->getComponent<BoundingBox>()->_bounds.extents, Vector3(1, 1, 1));
    EXPECT_EQ(spawn->getComponent<BoundingBox>()->center(), Vector3(0, 1, 0));
    EXPECT_EQ(spawn->getComponent<BoundingSphere>()->sphere.radius, 2.0f);
    EXPECT_EQ(spawn->getComponent<BoundingRadius>()->radius, 4.0f);
    EXPECT_EQ(spawn->getComponent<BoundingSize>()->size, Vector3(1, 2, 3));
}
