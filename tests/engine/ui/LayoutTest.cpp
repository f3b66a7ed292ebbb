/*
 * Checks layout results in numbers: columns and rows, fitted lists, size queries and canvas
 * scaling. The tests build rectangles whose LayoutElements state minimum, preferred and flexible
 * sizes, run a layout pass and compare each child's size and its inset from the parent's edges.
 * Layout doesn't follow a change at once: positions are read after layout(), a world step or an
 * explicit rebuild.
 */
#include "UITest.h"

#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"

#include <cmath>

using namespace engine;

namespace {

// The -1 defaults stand for "no size given", so a test names only the sizes it is about. Zero is
// different: it is a real size.
struct Sizes {
    float minWidth = -1, preferredWidth = -1, flexibleWidth = -1;
    float minHeight = -1, preferredHeight = -1, flexibleHeight = -1;
};

} // namespace

class Layouts : public UITest {
protected:
    // Starts every child at 10 x 10, a size none of the group tests expects, so a child the layout
    // failed to size stands out. All six values are passed on, including those left at -1.
    Object* child(Object* parent, const Sizes& s)
    {
        Object* o = makeRect(parent, "item" + std::to_string(parent->childCount()), Vector2(10.0f));
        auto* e = o->addComponent<LayoutElement>();
        e->setMinWidth(s.minWidth);
        e->setPreferredWidth(s.preferredWidth);
        e->setFlexibleWidth(s.flexibleWidth);
        e->setMinHeight(s.minHeight);
        e->setPreferredHeight(s.preferredHeight);
        e->setFlexibleHeight(s.flexibleHeight);
        return o;
    }

    /// Distance from the parent's top edge to the child's.
    static float insetFromTop(Object* o) { return rt(o->parent()).rect().yMax() - inParent(o).yMax(); }
    // Positive when the child starts to the right of its parent's left edge, whatever the pivots
    // are.
    static float insetFromLeft(Object* o) { return inParent(o).xMin() - rt(o->parent()).rect().xMin(); }
};

// Three children of 100 and two gaps of 10 need 320 of the 400, leaving 80. The alignment puts 0,
// 40 or 80 of that above the first child, and each next one follows 110 lower. With forced
// expansion the children share it all: (400 - 20) / 3 = 126.67 each, so the second starts at
// 136.67, that is 410 / 3.
TEST_F(Layouts, ColumnPlacesChildrenByAlignmentAndForcedExpansion)
{
    struct Case {
        TextAnchor alignment;
        bool expandHeight;
        float insets[3];
        float height;
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, false, {0, 110, 220}, 100},
        {TextAnchor::MiddleLeft, false, {40, 150, 260}, 100},
        {TextAnchor::LowerLeft, false, {80, 190, 300}, 100},
        {TextAnchor::UpperLeft, true, {0, 410.0f / 3, 820.0f / 3}, 380.0f / 3},
    };
    for (const Case& c : cases) {
        Object* column = makeRect(makeCanvas(), "column", Vector2(200.0f, 400.0f));
        auto* group = column->addComponent<VerticalLayoutGroup>();
        group->setSpacing(10.0f);
        group->setChildAlignment(c.alignment);
        group->setChildForceExpandHeight(c.expandHeight);
        Object* items[3];
        for (Object*& item : items) {
            item = child(column, Sizes{.minHeight = 0, .preferredHeight = 100});
        }
        layout();
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(insetFromTop(items[i]), c.insets[i], 1e-3f)
                << "case " << static_cast<int>(c.alignment);
            EXPECT_NEAR(inParent(items[i]).height, c.height, 1e-3f);
            EXPECT_EQ(inParent(items[i]).width, 200.0f); // force-expanded across
        }
        // The preferred height comes from the children, padding and spacing, so alignment and
        // expansion don't change it.
        EXPECT_EQ(group->preferredHeight(), 320.0f);
        // Destroying the parent removes the whole canvas, and the next case starts from an empty
        // screen.
        destroyImmediate(column->parent());
    }
}

// The preferred total is 200 for the children, 30 for padding and 20 for gaps. At width 500 the
// surplus of 250 is split by flexible weights 1, 0 and 3, 62.5 per unit: 162.5, 50 and 237.5. At
// width 150 there is too little room, and each child gets its minimum plus the same fraction t of
// its way to the preferred size.
TEST_F(Layouts, RowSharesSurplusByFlexibleSizeAndShortfallByMinimumSize)
{
    struct Case {
        float width;
        float sizes[3];
        float insets[3];
    };
    const float t = 10.0f / 110.0f; // (150 - total minimum 140) / (total preferred 250 - 140)
    const Case cases[] = {
        {500, {162.5f, 50, 237.5f}, {10, 182.5f, 242.5f}},
        {150, {50 + 50 * t, 20 + 30 * t, 20 + 30 * t}, {10, 20 + 50 + 50 * t, 30 + 70 + 80 * t}},
    };
    for (const Case& c : cases) {
        Object* row = makeRect(makeCanvas(), "row", Vector2(c.width, 100.0f));
        auto* group = row->addComponent<HorizontalLayoutGroup>();
        group->setPadding(RectOffset{10, 20, 5, 5});
        group->setSpacing(10.0f);
        // Forced expansion would share surplus with the child of flexible weight 0 as well, so it
        // is off.
        group->setChildForceExpandWidth(false);
        group->setChildForceExpandHeight(false);
        group->setChildAlignment(TextAnchor::MiddleCenter);
        Object* items[] = {
            child(row, {.minWidth = 50, .preferredWidth = 100, .flexibleWidth = 1, .preferredHeight = 40}),
            child(row, {.minWidth = 20, .preferredWidth = 50, .flexibleWidth = 0, .preferredHeight = 40}),
            child(row, {.minWidth = 20, .preferredWidth = 50, .flexibleWidth = 3, .preferredHeight = 40}),
        };
        layout();
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(inParent(items[i]).width, c.sizes[i], 1e-3f) << "width " << c.width << " item " << i;
            EXPECT_NEAR(insetFromLeft(items[i]), c.insets[i], 1e-3f) << "width " << c.width << " item " << i;
            EXPECT_NEAR(insetFromTop(items[i]), 30.0f, 1e-3f); // 5 + (100 - 40 - 10) / 2
            EXPECT_EQ(inParent(items[i]).height, 40.0f);
        }
        // The group reports its own sizes with padding and gaps included: 90 + 50 = 140 and 200 +
        // 50 = 250. The flexible weights are simply added up.
        EXPECT_EQ(group->minWidth(), 140.0f);
        EXPECT_EQ(group->preferredWidth(), 250.0f);
        EXPECT_EQ(group->flexibleWidth(), 4.0f);
        destroyImmediate(row->parent());
    }
}

// Only "first" and "last" count at the start, so "last" begins at 50 and the total is 110. Once
// the inactive child of 80 takes part, "last" moves to 50 + 80 = 130; the ignored one stays out.
TEST_F(Layouts, IgnoredAndInactiveChildrenTakeNoSpace)
{
    Object* column = makeRect(makeCanvas(), "column", Vector2(200.0f, 400.0f));
    auto* group = column->addComponent<VerticalLayoutGroup>();
    group->setChildForceExpandHeight(false);
    Object* first = child(column, {.preferredHeight = 50});
    Object* ignored = child(column, {.preferredHeight = 70});
    ignored->getComponent<LayoutElement>()->setIgnoreLayout(true);
    Object* inactive = child(column, {.preferredHeight = 80});
    inactive->setActive(false);
    Object* last = child(column, {.preferredHeight = 60});
    layout();
    EXPECT_EQ(group->rectChildren().size(), 2u);
    EXPECT_EQ(insetFromTop(first), 0.0f);
    EXPECT_EQ(insetFromTop(last), 50.0f);
    EXPECT_EQ(group->preferredHeight(), 110.0f);

    inactive->setActive(true); // activation marks the layout again
    layout();
    EXPECT_EQ(insetFromTop(last), 130.0f);
}

// The height is padding 5 + 15, gaps 2 * 10 and three children of 100, together 340; the third
// child starts at 5 + 200 + 20 = 225. Raising the first child by 50 moves both figures by 50.
TEST_F(Layouts, FitterSizesItsRectangleToItsGroupAndCanBeRunAtOnce)
{
    Object* column = makeRect(makeCanvas(), "list", Vector2(200.0f, 10.0f));
    auto* group = column->addComponent<VerticalLayoutGroup>();
    group->setPadding(RectOffset{0, 0, 5, 15});
    group->setSpacing(10.0f);
    auto* fitter = column->addComponent<ContentSizeFitter>();
    fitter->setVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
    Object* items[3];
    for (Object*& item : items) {
        item = child(column, {.preferredHeight = 100});
    }
    layout();
    EXPECT_EQ(rt(column).rect().height, 340.0f);
    EXPECT_EQ(insetFromTop(items[2]), 225.0f);

    // A frame later a changed child moves the rest and grows the list.
    items[0]->getComponent<LayoutElement>()->setPreferredHeight(150.0f);
    w.step();
    EXPECT_EQ(rt(column).rect().height, 390.0f);
    EXPECT_EQ(insetFromTop(items[2]), 275.0f);

    // Without a rebuild, the fitter applies what the group computed last.
    LayoutRebuilder::forceRebuildLayoutImmediate(rt(column));
    // Changing the mode and calling the fitter directly is enough, because the group's minimum is
    // known from the rebuild just before. The children give no minimum, so only 20 of padding and
    // 20 of gaps remain.
    fitter->setVerticalFit(ContentSizeFitter::FitMode::MinSize);
    fitter->setLayoutVertical();
    EXPECT_EQ(rt(column).rect().height, 40.0f); // padding and spacing only
}

// Each size is looked up on its own: the element of highest priority that states this size wins,
// and one that doesn't is passed over. A disabled element no longer counts, so 300 takes over from
// 120. A size nobody states comes out as 0.
TEST_F(Layouts, SizeQueriesTakeTheHighestPriorityOpinion)
{
    Object* o = makeRect(makeCanvas(), "item", Vector2(10.0f));
    auto* low = o->addComponent<LayoutElement>();
    low->setLayoutPriority(0);
    low->setPreferredWidth(300.0f);
    low->setMinWidth(20.0f);
    auto* high = o->addComponent<LayoutElement>();
    high->setPreferredWidth(120.0f);
    EXPECT_EQ(LayoutUtility::preferredWidth(rt(o)), 120.0f);
    EXPECT_EQ(LayoutUtility::minWidth(rt(o)), 20.0f); // the high one has no opinion
    high->setEnabled(false);
    EXPECT_EQ(LayoutUtility::preferredWidth(rt(o)), 300.0f);
    EXPECT_EQ(LayoutUtility::flexibleWidth(rt(o)), 0.0f);
}

TEST_F(Layouts, CanvasScalerFitsTheReferenceResolutionToEachScreenShape)
{
    struct Case {
        int width, height;
        CanvasScaler::ScreenMatchMode mode;
        Vector2 canvasSize;
    };
    // At a match of 0.5 the scale is the geometric mean of the width and height ratios to 1280 x
    // 720. For 2560 x 1080 these are 2 and 1.5, so the scale is the root of 3 and the canvas about
    // 1478 x 624.
    const float s43 = std::sqrt(1024.0f * 768.0f / (1280.0f * 720.0f));
    const float s219 = std::sqrt(3.0f);
    // Expand takes the smaller ratio, so the canvas is never below the reference: 2560 x 1080 with
    // 1.5 gives 1706.7 x 720. Shrink takes the larger one, 2, and gives 1280 x 540.
    const Case cases[] = {
        {1024, 768, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, {1024 / s43, 768 / s43}},
        {1280, 720, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, {1280, 720}},
        {2560, 1080, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, {2560 / s219, 1080 / s219}},
        {1024, 768, CanvasScaler::ScreenMatchMode::Expand, {1280, 960}},
        {2560, 1080, CanvasScaler::ScreenMatchMode::Expand, {2560 / 1.5f, 720}},
        {2560, 1080, CanvasScaler::ScreenMatchMode::Shrink, {1280, 540}},
    };
    for (const Case& c : cases) {
        // The screen size is set before the canvas is made, so the layout below works with the
        // shape of this case.
        Screen::setSize(c.width, c.height);
        Object* canvas = makeCanvas();
        auto* scaler = canvas->addComponent<CanvasScaler>();
        scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler->screenMatchMode = c.mode;
        scaler->matchWidthOrHeight = 0.5f;
        // A second scaler on a plain object lays out that object the same way.
        Object* plain = makeRect(nullptr, "plain", Vector2(1.0f));
        auto* own = plain->addComponent<CanvasScaler>();
        own->uiScaleMode = scaler->uiScaleMode;
        own->screenMatchMode = c.mode;
        own->matchWidthOrHeight = 0.5f;
        layout();
        Rect r = rt(canvas).rect();
        EXPECT_NEAR(r.width, c.canvasSize.x, 1e-2f) << c.width << "x" << c.height;
        EXPECT_NEAR(r.height, c.canvasSize.y, 1e-2f) << c.width << "x" << c.height;
        float scale = canvas->transform().localScale().x;
        // Whatever the mode, the canvas size times its scale must fill the screen exactly, with
        // the canvas centred on it.
        EXPECT_NEAR(r.width * scale, static_cast<float>(c.width), 1e-2f);
        EXPECT_EQ(canvas->transform().position(), Vector3(c.width * 0.5f, c.height * 0.5f, 0.0f));
        EXPECT_NEAR(rt(plain).rect().width, c.canvasSize.x, 1e-2f);
        EXPECT_NEAR(plain->transform().localScale().y, scale, 1e-5f);
        destroyImmediate(canvas);
        destroyImmediate(plain);
    }
}
