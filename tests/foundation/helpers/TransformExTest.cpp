/*
 * Checks that the single-axis setters for position, scale and angles change one component and keep
 * the others, in local and in world space, on a child whose parent is moved but not rotated.
 */
#include "QuelFixture.h"

#include "foundation/helpers/TransformEx.h"

using namespace engine;
using Quel::TransformEx;

using TransformExTest = QuelFixture;

TEST_F(TransformExTest, SettingOneAxisKeepsTheOtherTwo)
{
    Object* parent = Object::create("parent");
    parent->transform().setPosition(Vector3(10.0f, 0.0f, 0.0f));
    Object* o = Object::create("o", parent);
    Transform& t = o->transform();
    t.setLocalPosition(Vector3(1.0f, 2.0f, 3.0f));
    t.setLocalScale(Vector3(1.0f, 2.0f, 3.0f));

    TransformEx::setLocalPositionY(t, 5.0f);
    EXPECT_EQ(t.localPosition(), Vector3(1.0f, 5.0f, 3.0f));
    TransformEx::setPositionX(t, 0.0f);
    // The parent adds 10 to x, so world 0 needs a local x of 0 - 10 = -10.
    EXPECT_EQ(t.localPosition(), Vector3(-10.0f, 5.0f, 3.0f)) << "world x 0 under a parent at x 10";
    TransformEx::setLocalScaleZ(t, 7.0f);
    EXPECT_EQ(t.localScale(), Vector3(1.0f, 2.0f, 7.0f));
    TransformEx::setLocalEulerAnglesY(t, 90.0f);
    EXPECT_NEAR(t.localEulerAngles().y, 90.0f, 1e-3f);
    TransformEx::setEulerAnglesX(t, 30.0f);
    EXPECT_NEAR(t.eulerAngles().x, 30.0f, 1e-3f);
    // The parent has no rotation, so the 90 degrees set locally must also survive as the world y
    // angle.
    EXPECT_NEAR(t.eulerAngles().y, 90.0f, 1e-3f);
}
