// The showcase scene grown to about 500 objects at 1280x720 on whatever GL the machine has
// (llvmpipe headless): CPU time to build and submit a frame, draw calls, and the whole frame.

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shapes.h"
#include "game/level/Scenery.h"
#include "Showcase.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

// A loaded machine makes single runs wander: every figure is min and median over several runs.
double minOf(const std::vector<double>& runs)
{
    return runs.empty() ? 0.0 : *std::min_element(runs.begin(), runs.end());
}


using namespace engine;
using namespace Quel::Level;

/// The showcase plus a grove of repeated props on a wide island: 500 renderers in all.
int buildBenchScene()
{
    Object* root = buildShowcaseScene();
    Object* grove = Object::create("grove", root);
    grove->transform().setPosition(Vector3(-14.0f, 0.0f, 18.0f));
    auto* rock = grove->addComponent<Rock>();
    rock->radius = 12.0f;
    rock->depth = 10.0f;
    rock->sides = 12;
    int count = 0;
    for (MeshRenderer* r : Object::findObjectsOfType<MeshRenderer>()) {
        (void)r;
        ++count;
    }
    for (int i = 0; count < 500; ++i, ++count) {
        Object* o = Object::create("prop", grove);
        float x = static_cast<float>(i % 20) - 9.5f;
        float z = static_cast<float>(i / 20) - 9.5f;
        o->transform().setLocalPosition(Vector3(x, 0.0f, z));
        switch (i % 4) {
        case 0:
            o->addComponent<Tuft>();
            break;
        case 1:
            o->addComponent<Tree>()->height = 1.5f;
            break;
        case 2: {
            auto* b = o->addComponent<BevelBox>();
            b->size = Vector3(0.5f);
            o->transform().setLocalPosition(Vector3(x, 0.25f, z));
            break;
        }
        default:
            o->addComponent<FacetCylinder>()->height = 0.8f;
            break;
        }
    }
    return count;
}

void frameOf500Objects(benchmark::State& state)
{
    Log::setEcho(false);
    Screen::setSize(1280, 720);
    QualitySettings::setLevel(static_cast<int>(state.range(0)));
    World world;
    int objects = buildBenchScene();
    Renderer& renderer = world.service<Renderer>();
    renderer.setDrawing(true);
    double t = 0.0;
    for (int i = 0; i < 3; ++i) {
        world.frame(t += 1.0 / 60.0); // shaders, uploads and shadow maps made here
    }
    double submit = 0.0;
    double draw = 0.0;
    double build = 0.0;
    for (auto _ : state) {
        world.frame(t += 1.0 / 60.0);
        submit += renderer.stats().submitMilliseconds;
        build += renderer.stats().buildMilliseconds;
        draw += renderer.stats().drawMilliseconds;
    }
    auto n = static_cast<double>(state.iterations());
    state.counters["objects"] = objects;
    state.counters["drawCalls"] = renderer.stats().drawCalls;
    state.counters["triangles"] = renderer.stats().triangles;
    state.counters["submitMs"] = submit / n;
    state.counters["frameMs"] = draw / n;
    state.counters["buildMs"] = build / n;
    state.SetLabel(QualitySettings::current().name);
}

} // namespace

BENCHMARK(frameOf500Objects)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(20)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("min", minOf);

BENCHMARK_MAIN();
