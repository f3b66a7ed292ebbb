/*
 * Checks the camera's conversions between world, screen and ray, the pixel size it derives from
 * its viewport and target, which camera counts as the main one, and the direction of its frustum
 * planes. The tests set the screen size themselves where pixel numbers matter, so that expected
 * values can be worked out by hand.
 */
#include "RenderFixture.h"

#include "engine/render/RenderTexture.h"

using namespace engine;

TEST_F(RenderTest, ScreenPointsAndRaysAgree)
{
    Screen::setSize(200, 100);
    Object* o = Object::create("cam");
    o->transform().setPosition(Vector3(1.0f, 2.0f, -3.0f));
    o->transform().setEulerAngles(Vector3(10.0f, 30.0f, 0.0f));
    auto* c = o->addComponent<Camera>();
    Ray centre = c->screenPointToRay(Vector3(100.0f, 50.0f, 0.0f));
    EXPECT_NEAR(math::dot(centre.direction(), o->transform().forward()), 1.0f, 1e-5f);
    // The ray begins 0.3 m in front of the camera, not at the camera itself.
    EXPECT_LT(math::distance(centre.origin, o->transform().position() + o->transform().forward() * 0.3f),
              1e-4f);

    const Vector3 points[] = {{1.0f, 2.0f, 4.0f}, {3.0f, 1.0f, 8.0f}, {-2.0f, 4.0f, 20.0f}};
    for (const Vector3& p : points) {
        Vector3 s = c->worldToScreenPoint(p);
        Ray r = c->screenPointToRay(s);
        // Goes along the ray as far as the point's projection onto it. If the ray passes through
        // the point, the two coincide.
        Vector3 along = r.getPoint(math::dot(p - r.origin, r.direction()));
        EXPECT_LT(math::distance(along, p), 1e-3f) << "the ray through a point's pixel passes through it";
        EXPECT_LT(math::distance(c->screenToWorldPoint(s), p), 1e-3f);
    }
    // Depth: metres in front of the camera.
    Vector3 ahead = o->transform().position() + o->transform().forward() * 7.0f;
    EXPECT_NEAR(c->worldToScreenPoint(ahead).z, 7.0f, 1e-4f);
}

TEST_F(RenderTest, ViewportAndTargetDecidePixelSize)
{
    Screen::setSize(200, 100);
    auto* c = Object::create("cam")->addComponent<Camera>();
    c->rect = Rect{0.5f, 0.0f, 0.5f, 1.0f};
    EXPECT_EQ(c->pixelWidth(), 100);
    EXPECT_EQ(c->pixelHeight(), 100);
    // The viewport is the right half, x from 100 to 200, so straight ahead lands in its middle at
    // 150.
    EXPECT_FLOAT_EQ(c->worldToScreenPoint(c->transform().forward() * 5.0f).x, 150.0f);
    c->targetTexture = new RenderTexture(40, 30);
    // Once there is a target the screen's size no longer counts: half of 40 is 20, and the full
    // height is 30.
    EXPECT_EQ(c->pixelWidth(), 20);
    EXPECT_EQ(c->pixelHeight(), 30);
}

TEST_F(RenderTest, MainCameraIsTheFirstEnabledTaggedOne)
{
    EXPECT_EQ(Camera::main(), nullptr);
    auto* untagged = Object::create("a")->addComponent<Camera>();
    auto* first = Object::create("b")->addComponent<Camera>();
    first->object().setTag("MainCamera");
    auto* second = Object::create("c")->addComponent<Camera>();
    second->object().setTag("MainCamera");
    EXPECT_EQ(Camera::main(), first);
    first->setEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    // An inactive object takes its camera out just as disabling the component does, both here and
    // in allCameras().
    second->object().setActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{untagged}));
}

TEST_F(RenderTest, FrustumPlanesFaceInwards)
{
    auto* c = Object::create("cam")->addComponent<Camera>();
    auto planes = c->frustumPlanes();
    for (const Plane& p : planes) {
        EXPECT_TRUE(p.positiveSide(Vector3(0.0f, 0.0f, 10.0f)));
    }
    int outside = 0;
    for (const Plane& p : planes) {
        // Counts the planes that reject a point 2000 m ahead. It lies on the camera's axis, so the
        // four sides and the near plane still accept it.
        outside += p.positiveSide(Vector3(0.0f, 0.0f, 2000.0f)) ? 0 : 1;
    }
    EXPECT_EQ(outside, 1) << "straight ahead past the far plane only the far plane rejects";
}
