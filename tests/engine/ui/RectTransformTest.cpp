/*
 * Checks that a RectTransform turns anchors, pivot, size and position into the right rectangle,
 * and keeps it right through parent resizes, edge insets, transform writes and reparenting. The
 * fixture supplies one parent of 400 x 200 centred on the origin, and the tests hang children
 * under it and compare their rectangles in the parent's space, with y pointing up. A small
 * listener component counts shape notices, so the last test can tell a resize from a move.
 */
#include "UITest.h"

#include "engine/core/Type.h"

using namespace engine;

namespace {

class DimensionCounter : public Component, public IRectTransformDimensionsListener {
public:
    // Starts at zero when the component is added, so setup done before that point is not counted.
    int count = 0;
    void onRectTransformDimensionsChange() override { ++count; }
};

} // namespace

REGISTER_TYPE(DimensionCounter);

class RectTransforms : public UITest {
protected:
    void SetUp() override
    {
        // The base sets the screen size, so it runs before the first object is made.
        UITest::SetUp();
        parent = Object::create("parent");
        // Only the size is set. The default pivot and anchors are centred, so the parent spans
        // -200..200 by -100..100, and the expected numbers below rest on that.
        parent->addComponent<RectTransform>()->setSizeDelta(Vector2(400.0f, 200.0f));
    }

    Object* parent = nullptr;
};

TEST_F(RectTransforms, PlaceTheRectangleFromAnchorsPivotSizeAndPosition)
{
    struct Case {
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, position;
        Rect expected; // in the parent's space
    };
    // Fourth case traced: both anchors sit at the parent's upper right corner (200, 100), the
    // position moves the pivot to (190, 90), and a pivot of (1, 1) puts the 50 x 50 rectangle's
    // lower left at (140, 40). With the anchors apart, sizeDelta is added to the anchored span: in
    // the third, 400 - 20 = 380 and 200 - 20 = 180.
    const Case cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {10, 20}, {-40, -5, 100, 50}},
        {{0, 0}, {0, 0}, {0, 0}, {100, 50}, {5, 5}, {-195, -95, 100, 50}},
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {0, 0}, {-190, -90, 380, 180}},
        {{1, 1}, {1, 1}, {1, 1}, {50, 50}, {-10, -10}, {140, 40, 50, 50}},
        {{0, 1}, {1, 1}, {0.5f, 1}, {0, 40}, {0, 0}, {-200, 60, 400, 40}},
    };
    for (const Case& c : cases) {
        Object* child = Object::create("child", parent);
        auto* r = child->addComponent<RectTransform>();
        r->setAnchorMin(c.anchorMin);
        r->setAnchorMax(c.anchorMax);
        r->setPivot(c.pivot);
        r->setSizeDelta(c.sizeDelta);
        r->setAnchoredPosition(c.position);
        EXPECT_EQ(inParent(child), c.expected) << "anchors " << c.anchorMin.x << "," << c.anchorMin.y;
        destroyImmediate(child);
    }
}

TEST_F(RectTransforms, StretchedChildrenFollowTheParentsSizeAndKeepTheirOffsets)
{
    Object* child = Object::create("child", parent);
    auto* r = child->addComponent<RectTransform>();
    r->setAnchorMin(Vector2(0.0f));
    r->setAnchorMax(Vector2(1.0f));
    r->setOffsetMin(Vector2(10.0f, 10.0f));
    r->setOffsetMax(Vector2(-10.0f, -10.0f));
    EXPECT_EQ(inParent(child), (Rect{-190, -90, 380, 180}));

    // Only the parent is written. The child must come out as 600 - 20 by 300 - 20, while the
    // offsets read back unchanged.
    rt(parent).setSizeDelta(Vector2(600.0f, 300.0f));
    EXPECT_EQ(inParent(child), (Rect{-290, -140, 580, 280}));
    EXPECT_EQ(r->offsetMin(), Vector2(10.0f, 10.0f));
    EXPECT_EQ(r->offsetMax(), Vector2(-10.0f, -10.0f));
}

TEST_F(RectTransforms, SetInsetAndSizeFromEachParentEdge)
{
    struct Case {
        RectTransform::Edge edge;
        Rect expected;
    };
    // The inset is 10 from the named edge. For Right, the far side is at 200 - 10 = 190, so an 80
    // wide child starts at 110. The other axis keeps its centred place and its size from makeRect.
    const Case cases[] = {
        {RectTransform::Edge::Left, {-190, -25, 80, 50}},
        {RectTransform::Edge::Right, {110, -25, 80, 50}},
        {RectTransform::Edge::Top, {-50, 60, 100, 30}},
        {RectTransform::Edge::Bottom, {-50, -90, 100, 30}},
    };
    for (const Case& c : cases) {
        Object* child = makeRect(parent, "child", Vector2(100.0f, 50.0f));
        bool vertical = c.edge == RectTransform::Edge::Top || c.edge == RectTransform::Edge::Bottom;
        // The two sizes differ, so a size written to the wrong axis would show in the result.
        rt(child).setInsetAndSizeFromParentEdge(c.edge, 10.0f, vertical ? 30.0f : 80.0f);
        EXPECT_EQ(inParent(child), c.expected) << static_cast<int>(c.edge);
        destroyImmediate(child);
    }
}

TEST_F(RectTransforms, ReadBackTransformWritesAndReparenting)
{
    Object* child = makeRect(parent, "child", Vector2(100.0f, 50.0f));
    rt(child).setAnchorMin(Vector2(0.0f));
    rt(child).setAnchorMax(Vector2(0.0f));
    // The anchors are at the parent's lower left (-200, -100), so a local position of (5, 6) reads
    // back as 5 + 200 and 6 + 100, and z passes through.
    child->transform().setLocalPosition(Vector3(5.0f, 6.0f, 7.0f));
    EXPECT_EQ(rt(child).anchoredPosition3D(), Vector3(205.0f, 106.0f, 7.0f));

    Object* other = makeRect(nullptr, "other", Vector2(100.0f, 100.0f), Vector2(300.0f, 0.0f));
    Vector3 world = child->transform().position();
    child->setParent(other);
    EXPECT_EQ(child->transform().position(), world);
    // (5, 6) in the old parent at the origin is (-295, 6) in the new one, whose lower left is (-50, -50).
    EXPECT_EQ(rt(child).anchoredPosition(), Vector2(-245.0f, 56.0f));
}

TEST_F(RectTransforms, TellListenersWhenTheRectangleChangesShapeNotWhenItMoves)
{
    auto* parentCounter = parent->addComponent<DimensionCounter>();
    Object* stretched = Object::create("stretched", parent);
    auto* s = stretched->addComponent<RectTransform>();
    s->setAnchorMin(Vector2(0.0f));
    s->setAnchorMax(Vector2(1.0f));
    // Added after the anchors are set, since those writes change the rectangle and would be
    // counted too.
    auto* stretchedCounter = stretched->addComponent<DimensionCounter>();
    Object* fixed = makeRect(parent, "fixed", Vector2(10.0f, 10.0f));
    auto* fixedCounter = fixed->addComponent<DimensionCounter>();

    rt(parent).setAnchoredPosition(Vector2(50.0f, 0.0f));
    rt(parent).setSizeDelta(Vector2(500.0f, 200.0f));
    // One notice after two writes: the resize counts and the move before it does not. The
    // stretched child is told because its width follows the parent, the fixed one is not because
    // it stays 10 x 10.
    EXPECT_EQ(parentCounter->count, 1);
    EXPECT_EQ(stretchedCounter->count, 1);
    EXPECT_EQ(fixedCounter->count, 0);
}
