// The frame plan is worked out without GL: none of these tests makes a context.

#include "RenderFixture.h"

#include "engine/render/gl/Gpu.h"

#include "engine/render/FramePlan.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"

using namespace engine;

namespace {

// Runs the planner on hand-made renderers and lights. A test creates them, fills points if it
// needs point lights, calls see() and inspects the plan that comes back. Nothing is drawn.
class FramePlanTest : public RenderTest {
protected:
    // Runs before SetUp(), so whatever orthoCamera() relies on must be ready once the base class
    // is constructed.
    FramePlanTest() : camera(orthoCamera()) {}

    std::vector<MeshRenderer*> renderers(std::initializer_list<MeshRenderer*> list) { return list; }

    plan::CameraPlan see(const std::vector<MeshRenderer*>& list, const Light* sun = nullptr)
    {
        plan::CameraPlan out;
        // The planner takes the chosen point lights from the plan itself, so they have to be in
        // place before the call.
        out.points = points;
        plan::planCamera(list, *camera, camera->frustumPlanes(), camera->transform().position(), sun,
                         fallback, out);
        return out;
    }

    Light* light(const char* name, LightType type, const Vector3& at, float intensity = 1.0f)
    {
        Object* o = Object::create(name);
        o->transform().setPosition(at);
        auto* l = o->addComponent<Light>();
        l->type = type;
        l->intensity = intensity;
        return l;
    }

    Camera* camera;
    Material* fallback = new Material("unlit");
    // Empty unless a test fills it, normally through choosePointLights().
    std::vector<Light*> points;
};

} // namespace

TEST_F(FramePlanTest, OnlyWhatTheCameraCanSeeIsPlanned)
{
    MeshRenderer* seen = quad("seen", 5.0f, Color::white);
    MeshRenderer* otherLayer = quad("otherLayer", 5.0f, Color::white);
    otherLayer->object().setLayer(3);
    // Clears just bit 3, the layer given to otherLayer; the other layers stay visible.
    camera->cullingMask = ~(1u << 3);
    MeshRenderer* disabled = quad("disabled", 5.0f, Color::white);
    disabled->setEnabled(false);
    MeshRenderer* inactive = quad("inactive", 5.0f, Color::white);
    inactive->object().setActive(false);
    MeshRenderer* behind = quad("behind", -5.0f, Color::white);
    MeshRenderer* aside = quad("aside", 5.0f, Color::white);
    // In front of the camera at the same depth as seen, but 9 units to the side and so outside the
    // view.
    aside->transform().setPosition(Vector3(9.0f, 0.0f, 5.0f));
    MeshRenderer* noMesh = quad("noMesh", 5.0f, Color::white);
    noMesh->mesh = nullptr;
    plan::CameraPlan p = see({seen, otherLayer, disabled, inactive, behind, aside, noMesh});
    ASSERT_EQ(p.opaque.size(), 1u);
    EXPECT_EQ(p.opaque[0].renderer, seen);
    // Six of the seven renderers each fail for a reason of their own, so a count of 2 or more
    // points to one missing test.
    EXPECT_EQ(p.visibleRenderers, 1);
}

TEST_F(FramePlanTest, OpaqueItemsBatchByStateAndTransparentOnesGoBackToFront)
{
    // One mesh for all, so that among the opaque items only the material can split a batch.
    Mesh* mesh = quadMesh(0.2f);
    auto* shared = new Material("unlit");
    auto* other = new Material("unlit");
    auto* glass = new Material("ui"); // alpha-blended, queue 3000
    std::vector<MeshRenderer*> list;
    auto add = [&](const char* name, float z, Material* m) {
        MeshRenderer* r = quad(name, z, Color::white);
        r->mesh = mesh;
        r->setSharedMaterial(m);
        list.push_back(r);
        return r;
    };
    add("a", 5.0f, shared);
    add("b", 6.0f, other);
    add("c", 7.0f, shared);
    add("d", 8.0f, shared);
    MeshRenderer* nearGlass = add("nearGlass", 2.0f, glass);
    MeshRenderer* farGlass = add("farGlass", 9.0f, glass);
    plan::CameraPlan p = see(list);
    ASSERT_EQ(p.opaque.size(), 4u);
    ASSERT_EQ(p.transparent.size(), 2u);
    EXPECT_EQ(p.transparent[0].renderer, farGlass);
    EXPECT_EQ(p.transparent[1].renderer, nearGlass);
    // The two panes share mesh and material, yet they stay separate draws.
    EXPECT_EQ(plan::batchEnd(p.transparent, 0, plan::Batching::Transparent), 1u);
    // The three sharing a material come together, drawn in one call.
    std::vector<std::size_t> batches;
    // batchEnd() gives the index just past the batch that starts at i, which is also where the
    // next one starts. The difference between the two is the batch's size.
    for (std::size_t i = 0; i < p.opaque.size(); i = plan::batchEnd(p.opaque, i, plan::Batching::Opaque)) {
        batches.push_back(plan::batchEnd(p.opaque, i, plan::Batching::Opaque) - i);
    }
    // Sorted because the order of the two materials is not part of what is promised: a, c and d
    // make the 3, b makes the 1.
    std::sort(batches.begin(), batches.end());
    EXPECT_EQ(batches, (std::vector<std::size_t>{1, 3}));
}

TEST_F(FramePlanTest, TheNearestFourPointLightsLightWhatTheirMasksTake)
{
    // Comes first in the list passed below, so that picking by list order instead of distance
    // would show.
    Light* far = light("far", LightType::Point, Vector3(0, 0, 50));
    Light* l1 = light("l1", LightType::Point, Vector3(0, 0, 1));
    Light* l2 = light("l2", LightType::Point, Vector3(0, 0, 2));
    // Nearer than l2, but with no intensity it must not use up one of the four places.
    Light* off = light("off", LightType::Point, Vector3(0, 0, 1.5f), 0.0f);
    Light* l3 = light("l3", LightType::Point, Vector3(0, 0, 3));
    Light* l4 = light("l4", LightType::Point, Vector3(0, 0, 4));
    Light* sun = light("sun", LightType::Directional, Vector3(0.0f), 0.5f);
    Light* brighter = light("brighter", LightType::Directional, Vector3(0.0f), 2.0f);
    l2->cullingMask = ~(1u << 4);
    plan::choosePointLights({far, l1, l2, off, l3, l4, sun}, Vector3(0.0f), points);
    // Nearest first. The directional light is left out although it is in the list, and far would
    // be the fifth.
    EXPECT_EQ(points, (std::vector<Light*>{l1, l2, l3, l4}));

    RenderSettings settings;
    // Intensity 2 beats 0.5. The point light l1 is no candidate for the sun.
    EXPECT_EQ(plan::chooseSun(settings, {sun, brighter, l1}), brighter);
    // Now the weaker light has to win, because the settings name it.
    settings.sun = sun;
    EXPECT_EQ(plan::chooseSun(settings, {sun, brighter, l1}), sun) << "the scene's own sun first";

    MeshRenderer* onFour = quad("onFour", 5.0f, Color::white);
    onFour->object().setLayer(4);
    MeshRenderer* onZero = quad("onZero", 5.0f, Color::white);
    plan::CameraPlan p = see({onFour, onZero}, sun);
    ASSERT_EQ(p.opaque.size(), 2u);
    for (const plan::DrawItem& item : p.opaque) {
        // Five bits for five lights, the sun and the four point lights. The mask of l2 leaves out
        // layer 4, so the renderer on that layer loses one bit, bit 2, and keeps the rest.
        EXPECT_EQ(item.lightMask, item.renderer == onFour ? 0b11011 : 0b11111) << item.renderer->object().name();
    }
}

TEST_F(FramePlanTest, ShadowCastersAreOpaqueCastingRenderersOnBothMasks)
{
    Light* sun = light("sun", LightType::Directional, Vector3(0.0f));
    MeshRenderer* caster = quad("caster", 5.0f, Color::white);
    MeshRenderer* noCast = quad("noCast", 5.0f, Color::white);
    noCast->castShadows = false;
    MeshRenderer* glass = quad("glass", 5.0f, Color::white, 1.0f, "ui");
    MeshRenderer* unlitForSun = quad("unlitForSun", 5.0f, Color::white);
    unlitForSun->object().setLayer(2);
    // The sun does not light layer 2, so a renderer there has no shadow to cast from it.
    sun->cullingMask = ~(1u << 2);
    std::vector<plan::DrawItem> casters;
    plan::planShadowCasters({caster, noCast, glass, unlitForSun}, *sun, *camera, camera->frustumPlanes(), casters);
    // Of the other three, one has casting switched off, one is transparent and one is outside the
    // sun's mask.
    ASSERT_EQ(casters.size(), 1u);
    EXPECT_EQ(casters[0].renderer, caster);
}

TEST_F(FramePlanTest, PlanningMakesNoContext)
{
    // A context outlives the test that made it, so after a drawing test in the same process this
    // check could say nothing about planning.
    if (gpu::headlessContextExists()) {
        GTEST_SKIP() << "an earlier test in this process made the context";
    }
    // The plan is thrown away; only the side effect it must not have is of interest.
    see({quad("q", 5.0f, Color::white)});
    EXPECT_FALSE(gpu::headlessContextExists());
}
