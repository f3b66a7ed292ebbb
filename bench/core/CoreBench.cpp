// What the engine's core costs: updates, routines, messages, scene loads and copies.

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Script.h"
#include "engine/core/Type.h"
#include "engine/core/World.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include <nlohmann/json.hpp>

using namespace engine;

namespace {

// A loaded machine makes single runs wander: every figure is min and median over several runs.
double minOf(const std::vector<double>& runs)
{
    // The library also hands its custom statistic a plain vector, and min_element on an empty one
    // returns end(), which must not be dereferenced.
    return runs.empty() ? 0.0 : *std::min_element(runs.begin(), runs.end());
}


// With nothing in its body, what the frames of updates() spend on it is the engine's cost of
// calling an update.
class Empty : public Script {
protected:
    void update() override {}
};

// Serves three benchmarks: routines() resumes its spin, messages() calls its onPlayFx by name, and
// sceneText() names it as a component with a speed field.
class Counter : public Script {
public:
    int hits = 0;
    float speed = 1.0f;
    void onPlayFx() { ++hits; }
    // Never finishes: each resume adds one hit and suspends until the next frame, so the number of
    // live routines stays the same through the whole timing.
    Routine spin()
    {
        while (true) {
            ++hits;
            co_await nextFrame();
        }
    }
    // These strings are lookup keys. "speed" must match the field written by sceneText(), and
    // "onPlayFx" the name broadcast in messages().
    static void reflect(Type<Counter>& type)
    {
        type.field("hits", &Counter::hits).field("speed", &Counter::speed).method("onPlayFx", &Counter::onPlayFx);
    }
};

// Steps a World on a made-up clock: the first frame is at 1/60 s, the next at 2/60 s, so results
// do not hang on how long a frame really took.
struct Frames {
    World world;
    int64_t n = 0;
    void step() { world.frame(static_cast<double>(++n) / 60.0); }
};

void updates(benchmark::State& state)
{
    Frames f;
    for (int i = 0; i < 10000; ++i) {
        Object::create("s")->addComponent<Empty>();
    }
    // One frame before the clock starts keeps the first-frame work of the new components out of
    // the figure.
    f.step();
    for (auto _ : state) {
        f.step();
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(updates)->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("min", minOf);

void routines(benchmark::State& state)
{
    Frames f;
    for (int i = 0; i < 10000; ++i) {
        auto* c = Object::create("r")->addComponent<Counter>();
        c->startRoutine(c->spin());
    }
    f.step();
    for (auto _ : state) {
        f.step();
    }
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(routines)->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("min", minOf);

void messages(benchmark::State& state)
{
    Frames f;
    Object* root = Object::create("root");
    for (int i = 0; i < 1000; ++i) {
        Object::create("r", root)->addComponent<Counter>();
    }
    for (auto _ : state) {
        root->broadcastMessage("onPlayFx");
    }
    // Only the 1000 children carry a Counter, the root has none, so one broadcast counts as 1000
    // items.
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(messages)->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("min", minOf);

// Builds count / 10 roots with nine children each, so count should be a multiple of ten: 100 gives
// 10 roots and 90 children. Only the children carry a Counter.
std::string sceneText(int count)
{
    nlohmann::json objects = nlohmann::json::array();
    for (int i = 0; i < count / 10; ++i) {
        nlohmann::json children = nlohmann::json::array();
        for (int j = 0; j < 9; ++j) {
            children.push_back({{"name", "c" + std::to_string(j)},
                                {"position", {j, 0, 0}},
                                {"components", {{{"type", "Counter"}, {"fields", {{"speed", 2.5}}}}}}});
        }
        objects.push_back({{"name", "o" + std::to_string(i)}, {"children", children}});
    }
    return nlohmann::json{{"objects", objects}}.dump();
}

void sceneLoad(benchmark::State& state)
{
    std::string text = sceneText(10000);
    for (auto _ : state) {
        // A new World in each pass keeps scenes from piling up; building it and tearing it down
        // are part of the time.
        World world;
        Scene* scene = SceneManager::buildScene(text, "bench.json");
        benchmark::DoNotOptimize(scene);
    }
    state.SetLabel("10000 objects");
}
BENCHMARK(sceneLoad)->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("min", minOf);

void copies(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        World world;
        Scene* scene = SceneManager::buildScene(sceneText(100), "template.json");
        Object* original = scene->rootObjects()[0];
        // One tree of 100 objects.
        for (int i = 1; i < 10; ++i) {
            // Index 1, not i: an object given a parent leaves the list of roots, so the next one
            // moves up into its place.
            scene->rootObjects()[1]->setParent(original);
        }
        state.ResumeTiming();
        for (int i = 0; i < 1000; ++i) {
            benchmark::DoNotOptimize(instantiate(*original));
        }
    }
    state.SetLabel("100-object tree x 1000");
}
BENCHMARK(copies)->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("min", minOf);

} // namespace

REGISTER_TYPE(Empty);
REGISTER_TYPE(Counter);

BENCHMARK_MAIN();
