// Drawing a frame in steady play allocates nothing on the heap: the frame plan, the batches, the
// instance data, the uniforms and the passes reuse what the first frames grew. This binary counts
// every allocation made through operator new (the GL driver allocates with malloc, not counted).

#include "RenderFixture.h"

#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shapes.h"
#include "engine/render/SoftShapes.h"
#include "engine/render/TextMesh.h"

#include "../../support/AllocationCounter.h"

using namespace engine;

TEST_F(RenderTest, DrawingAFrameInSteadyPlayAllocatesNothing)
{
    Object* eye = Object::create("eye");
    eye->transform().setPosition(Vector3(0.0f, 2.0f, -6.0f));
    eye->transform().setEulerAngles(Vector3(15.0f, 0.0f, 0.0f));
    auto* camera = eye->addComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    Object* sunObject = Object::create("sun");
    sunObject->transform().setEulerAngles(Vector3(50.0f, 30.0f, 0.0f));
    auto* sun = sunObject->addComponent<Light>();
    sun->shadows = LightShadows::Soft;
    Object* lamp = Object::create("lamp");
    lamp->transform().setPosition(Vector3(1.0f, 1.0f, 0.0f));
    lamp->addComponent<Light>()->type = LightType::Point;
    for (int i = 0; i < 12; ++i) {
        Object* o = Object::create("box");
        o->transform().setPosition(Vector3(static_cast<float>(i % 4) - 1.5f, 0.5f, static_cast<float>(i / 4)));
        o->addComponent<BevelBox>();
    }
    Object::create("ball")->addComponent<FacetSphere>();
    Object::create("body")->addComponent<SoftCapsule>();
    auto* label = Object::create("label")->addComponent<TextMesh>();
    label->setText("steady");
    quad("glass", 2.0f, Color(1.0f, 1.0f, 1.0f, 0.5f), 0.5f, "ui");
    renderer().setDrawing(true);
    step(30); // programs, buffers, targets and the plan's lists grow to their working size
    uint64_t before = testing_support::allocationCount();
    step(20);
    EXPECT_EQ(testing_support::allocationCount() - before, 0u);
    EXPECT_GT(renderer().stats().drawCalls, 5);
}
