/*
 * Checks the sliding layout groups by changing a column or row, letting frames pass and measuring
 * where the children end up. A change leads to a layout pass that sets sizes at once and queues
 * moves; the slide then carries the positions to their targets over 0.5 s, unless it is off or a
 * child refuses. Tests therefore call settle() before reading final places, and take a single
 * step() to catch a slide on its way or to prove there was none.
 */
#include "UIFixture.h"

#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "ui/widgets/ILayoutSlide.h"
#include "ui/widgets/LayoutGroup2.h"

using namespace Quel::UI;
using engine::RectTransform;
using engine::Vector2;

namespace {

// A child that refuses to be slid.
class NoSlide : public engine::Script, public ILayoutSlide {
public:
    bool slideEnabled() const override { return false; }
    static void reflect(engine::Type<NoSlide>&) {}
};
REGISTER_TYPE(NoSlide);

// Distance from the top of the parent to the top edge of o, which holds for a child anchored to
// the parent's top. With pivot 0.5 and height 100, an anchored y of -160 gives 160 - 50 = 110.
float insetTop(const engine::Object* o)
{
    const RectTransform* rt = RectTransform::of(*o);
    return -rt->anchoredPosition().y - rt->rect().height * (1.0f - rt->pivot().y);
}

float height(const engine::Object* o)
{
    return RectTransform::of(*o)->rect().height;
}

} // namespace

// A column 400 high of rows that want 100 each (minimum 0, no flexible size), 10 apart.
class AnimatedLayout : public UIFixture {
protected:
    void SetUp() override
    {
        makeRoot([this](engine::Object& r) {
            column = rect(&r, "column", Vector2(300.0f, 400.0f));
            group = column->addComponent<VerticalLayoutGroup2>();
            group->setSpacing(10.0f);
            group->setChildForceExpandHeight(false);
            for (int i = 0; i < 3; ++i) {
                rows.push_back(row("row" + std::to_string(i)));
            }
        });
    }

    engine::Object* row(const std::string& name)
    {
        engine::Object* o = rect(column, name, Vector2(300.0f, 50.0f));
        auto* e = o->addComponent<engine::LayoutElement>();
        // With a minimum of 0 a row may shrink below 100 when the column is too short, so a test
        // that expects 100 needs a column with room for all its rows.
        e->setMinHeight(0.0f);
        e->setPreferredHeight(100.0f);
        return o;
    }

    /// Runs the slide to its end: 0.5 s of values is 32 frames, the 33rd ends it.
    void settle() { step(34); }

    std::vector<float> insets() const
    {
        std::vector<float> out;
        for (const engine::Object* o : rows) {
            out.push_back(insetTop(o));
        }
        return out;
    }

    engine::Object* column = nullptr;
    VerticalLayoutGroup2* group = nullptr;
    std::vector<engine::Object*> rows;
};

TEST_F(AnimatedLayout, OnePassPlacesRowsByAlignmentAndExpansion)
{
    struct Case {
        engine::TextAnchor alignment;
        bool expand;
        std::vector<float> insets;
        float size;
    };
    // Three rows and two gaps need 3 * 100 + 2 * 10 = 320 of the 400, which leaves 80. MiddleLeft
    // puts half of it, 40, above the first row. Expansion shares it out: each row is 100 + 80 / 3
    // = 380 / 3 high, and the next starts 10 further on, at 410 / 3.
    const std::vector<Case> cases{
        {engine::TextAnchor::UpperLeft, false, {0.0f, 110.0f, 220.0f}, 100.0f},
        {engine::TextAnchor::MiddleLeft, false, {40.0f, 150.0f, 260.0f}, 100.0f},
        {engine::TextAnchor::UpperLeft, true, {0.0f, 410.0f / 3.0f, 820.0f / 3.0f}, 380.0f / 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment) * 10 + c.expand);
        group->setChildAlignment(c.alignment);
        group->setChildForceExpandHeight(c.expand);
        settle();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            EXPECT_NEAR(insetTop(rows[i]), c.insets[i], 1e-3f);
            EXPECT_NEAR(height(rows[i]), c.size, 1e-3f);
        }
        EXPECT_TRUE(group->queuedMoves().empty());
    }
    EXPECT_FLOAT_EQ(group->preferredHeight(), 320.0f);
    EXPECT_FLOAT_EQ(group->preferredWidth(), 0.0f); // a column computes only its heights
}

TEST_F(AnimatedLayout, ANewRowSlidesTheOthersDownInUnscaledTimeAndAChangeRestartsTheSlide)
{
    // Four rows need 430, and 460 once the spacing is 20. In a column of 400 they would shrink,
    // and the checks on height and insets would fail.
    RectTransform::of(*column)->setSizeDelta(Vector2(300.0f, 500.0f));
    settle();
    // With scaled time stopped, a slide that still advances must be running on unscaled time.
    engine::Time::setTimeScale(0.0f);
    engine::Object* top = row("top");
    top->setSiblingIndex(0);
    rows.insert(rows.begin(), top);
    step(); // the pass runs in this frame and the slide shows its first value
    EXPECT_EQ(group->queuedMoves().size(), 4u);
    EXPECT_FLOAT_EQ(height(rows[1]), 100.0f); // sizes are set at once
    step(15);
    const float halfWay = insetTop(rows[1]);
    EXPECT_GT(halfWay, 0.0f);
    EXPECT_LT(halfWay, 110.0f);

    // A second change mid-slide starts again from where the rows are.
    group->setSpacing(20.0f);
    engine::LayoutRebuilder::forceRebuildLayoutImmediate(*RectTransform::of(*column));
    ASSERT_EQ(group->queuedMoves().size(), 4u);
    EXPECT_NEAR(group->queuedMoves()[1].insetL, halfWay, 1e-3f);
    settle();
    EXPECT_EQ(insets(), (std::vector<float>{0.0f, 120.0f, 240.0f, 360.0f}));
    EXPECT_TRUE(group->queuedMoves().empty());
    engine::Time::setTimeScale(1.0f);
}

TEST_F(AnimatedLayout, RowsArePlacedAtOnceWhenTheSlideIsOff)
{
    struct Case {
        const char* name;
        std::function<void()> setUp;
    };
    // The case where the children refuse has to stay last: its NoSlide components remain on the
    // rows, so a case after it would pass whatever its own setting did.
    const std::vector<Case> cases{
        {"fadeTime 0", [this] { group->fadeTime = 0.0f; }},
        {"fadeEnable clear", [this] { group->fadeEnable = false; }},
        {"child refuses", [this] {
             for (engine::Object* o : rows) {
                 o->addComponent<NoSlide>();
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settle();
        c.setUp();
        group->setSpacing(20.0f);
        // One frame is enough for the pass but far too short for a slide of 32, so exact places
        // here mean there was none.
        step();
        EXPECT_EQ(insets(), (std::vector<float>{0.0f, 120.0f, 240.0f}));
        group->setSpacing(10.0f);
        group->fadeTime = 0.5f;
        group->fadeEnable = true;
    }
}

TEST_F(AnimatedLayout, InactiveAndIgnoredRowsTakeNoSpace)
{
    rows[0]->setActive(false);
    rows[1]->getComponent<engine::LayoutElement>()->setIgnoreLayout(true);
    settle();
    EXPECT_EQ(group->rectChildren().size(), 1u);
    EXPECT_FLOAT_EQ(insetTop(rows[2]), 0.0f);
}

TEST_F(AnimatedLayout, AFitterOnARowGroupGetsItsWidthAndNoHeight)
{
    engine::Object* bar = rect(root, "bar", Vector2(10.0f, 77.0f));
    auto* h = bar->addComponent<HorizontalLayoutGroup2>();
    h->setSpacing(5.0f);
    auto* fitter = bar->addComponent<ContentSizeFitter2>();
    fitter->setHorizontalFit(ContentSizeFitter2::FitMode::PreferredSize);
    fitter->setVerticalFit(ContentSizeFitter2::FitMode::PreferredSize);
    for (int i = 0; i < 2; ++i) {
        engine::Object* cell = rect(bar, "cell" + std::to_string(i), Vector2(10.0f, 10.0f));
        cell->addComponent<engine::LayoutElement>()->setPreferredWidth(60.0f);
    }
    settle();
    // Two cells of 60 and one gap of 5 make 125. A row group computes widths and reports 0 for
    // heights, so the vertical fit brings the height down from 77 to 0.
    EXPECT_FLOAT_EQ(RectTransform::of(*bar)->rect().width, 125.0f);
    EXPECT_FLOAT_EQ(RectTransform::of(*bar)->rect().height, 0.0f);
    EXPECT_FLOAT_EQ(h->minHeight(), 0.0f);
    EXPECT_FLOAT_EQ(h->flexibleHeight(), 0.0f);
}
