// A canvas of 550 elements at 1280x720: 50 panels in a grid, each a column of 5 rows with an image
// and a label. What a layout rebuild after one change costs, a raycast of 10 pointers, building the
// draw batches, and a whole frame drawn headless.

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIDrawList.h"
#include "engine/ui/UISystem.h"

#include <benchmark/benchmark.h>

namespace {

using namespace engine;

// The scene each benchmark builds for itself before its timed loop, so no change made by one is
// carried into the next. The world is the first member and so exists before the constructor body
// creates objects; rows keeps the layout elements in creation order for the benchmarks to alter.
struct Screenful {
    World world;
    int64_t frames = 0;
    std::vector<LayoutElement*> rows;
    int elements = 0;

    Screenful()
    {
        Log::setEcho(false);
        Screen::setSize(1280, 720);
        Object::create("EventSystem")->addComponent<EventSystem>();
        Object* canvas = Object::create("canvas");
        canvas->addComponent<RectTransform>();
        canvas->addComponent<Canvas>();
        for (int p = 0; p < 50; ++p) {
            Object* panel = Object::create("panel", canvas);
            auto* rt = panel->addComponent<RectTransform>();
            rt->setSizeDelta(Vector2(120.0f, 130.0f));
            // Ten columns and five rows around the canvas centre: panel 0 is at (-570, 280), panel
            // 49 at (564, -280). Steps of 126 and 140 leave gaps of 6 and 10 between panels of 120
            // by 130.
            rt->setAnchoredPosition(Vector2(-570.0f + 126.0f * static_cast<float>(p % 10),
                                            280.0f - 140.0f * static_cast<float>(p / 10)));
            panel->addComponent<Image>()->setColor(Color(0.95f, 0.93f, 0.9f, 1.0f));
            auto* column = panel->addComponent<VerticalLayoutGroup>();
            column->setPadding(RectOffset{4, 4, 4, 4});
            column->setSpacing(2.0f);
            column->setChildForceExpandHeight(false);
            ++elements;
            for (int r = 0; r < 5; ++r) {
                Object* row = Object::create("row", panel);
                row->addComponent<RectTransform>();
                row->addComponent<Image>()->setColor(Color(0.97f, 0.6f, 0.24f, 1.0f));
                auto* e = row->addComponent<LayoutElement>();
                e->setPreferredHeight(22.0f);
                rows.push_back(e);
                Object* label = Object::create("label", row);
                auto* lrt = label->addComponent<RectTransform>();
                // Anchors at opposite corners with no extra size stretch the label over its whole
                // row, so it follows when the layout resizes the row.
                lrt->setAnchorMin(Vector2(0.0f));
                lrt->setAnchorMax(Vector2(1.0f));
                lrt->setSizeDelta(Vector2(0.0f));
                auto* t = label->addComponent<Text>();
                t->setText("Row " + std::to_string(r));
                t->setFontSize(16);
                t->setAlignment(TextAnchor::MiddleCenter);
                // The row and its label. With the panel that makes 11 for each panel, 550 in all.
                elements += 2;
            }
        }
        // One frame runs before any timing, so the work of a new scene's first frame isn't
        // measured.
        step();
    }

    // Counts up before use, so the first frame is at 1/60 s and time rises with each call.
    void step() { world.frame(static_cast<double>(++frames) / 60.0); }
};

void layoutRebuildAfterOneChange(benchmark::State& state)
{
    Screenful s;
    bool tall = false;
    for (auto _ : state) {
        tall = !tall;
        // Alternating between 24 and 22 makes each pass a real change. Index 137 is row 2 of panel
        // 27, as each panel adds five.
        s.rows[137]->setPreferredHeight(tall ? 24.0f : 22.0f);
        LayoutRebuilder::rebuildQueued();
    }
    state.counters["elements"] = s.elements;
}
BENCHMARK(layoutRebuildAfterOneChange)->Unit(benchmark::kMicrosecond);

void raycastTenPointers(benchmark::State& state)
{
    Screenful s;
    EventSystem* system = EventSystem::current();
    std::vector<RaycastResult> hits;
    std::size_t found = 0;
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i) {
            // The points run diagonally from (70, 100) to (1087, 550), all within the 1280x720
            // screen.
            system->raycastAll(
                Vector2(70.0f + 113.0f * static_cast<float>(i), 100.0f + 50.0f * static_cast<float>(i)),
                hits);
            found += hits.size();
        }
    }
    // Uses the total, so the compiler can't drop the counting as dead code.
    benchmark::DoNotOptimize(found);
}
BENCHMARK(raycastTenPointers)->Unit(benchmark::kMicrosecond);

void drawBatchesAfterAChange(benchmark::State& state)
{
    Screenful s;
    UISystem& ui = UISystem::of();
    bool tall = false;
    for (auto _ : state) {
        // A panel moves: every canvas vertex is placed again and batched.
        tall = !tall;
        // Only the first row moves, one unit up and back, so no pass finds the position unchanged.
        s.rows[0]->transform().setLocalPosition(Vector3(0.0f, tall ? 1.0f : 0.0f, 0.0f));
        ui.drawList().update(ui);
    }
    state.counters["drawCalls"] = ui.drawList().drawCalls();
}
BENCHMARK(drawBatchesAfterAChange)->Unit(benchmark::kMicrosecond);

void wholeFrameDrawn(benchmark::State& state)
{
    Screenful s;
    Renderer& r = s.world.service<Renderer>();
    r.setDrawing(true);
    // A first drawn frame outside the timing takes the one-time cost of starting to draw.
    s.step();
    for (auto _ : state) {
        s.step();
    }
    state.counters["drawCalls"] = r.stats().drawCalls;
}
BENCHMARK(wholeFrameDrawn)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
