#include "UITest.h"

#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerInput.h"

using namespace engine;

namespace {

class PressRecorder : public Component, public IPointerDownHandler {
public:
    int presses = 0;
    Camera* camera = nullptr;
    void onPointerDown(PointerEventData& p) override
    {
        ++presses;
        camera = p.pressEventCamera.get();
    }
};

} // namespace

// A world-space canvas at z = 0 seen by an orthographic camera, as the game's UI root is.
class WorldCanvases : public UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        Object::create("EventSystem")->addComponent<EventSystem>();
        Object* eye = Object::create("GUICamera");
        eye->transform().setPosition(Vector3(0.0f, 0.0f, -10.0f));
        camera = eye->addComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 5.0f; // 10 world units over 720 pixels
        // Set up while inactive, as a scene file does, so it never starts as a screen overlay.
        root = Object::create("UI");
        root->setActive(false);
        root->addComponent<RectTransform>()->setSizeDelta(Vector2(1280.0f, 720.0f));
        auto* canvas = root->addComponent<Canvas>();
        canvas->setRenderMode(Canvas::RenderMode::WorldSpace);
        canvas->worldCamera = camera;
        root->transform().setLocalScale(Vector3(kUnitsPerPixel));
        button = makeRect(root, "button", Vector2(200.0f, 100.0f), Vector2(100.0f, 50.0f));
        button->addComponent<Image>();
        recorder = button->addComponent<PressRecorder>();
        root->setActive(true);
        w.step();
    }

    static constexpr float kUnitsPerPixel = 10.0f / 720.0f;

    Camera* camera = nullptr;
    Object* root = nullptr;
    Object* button = nullptr;
    PressRecorder* recorder = nullptr;
};

TEST_F(WorldCanvases, PointersReachThemThroughTheirCameraOnItsLayers)
{
    Canvas* canvas = root->getComponent<Canvas>();
    EXPECT_NEAR(canvas->pixelsPerUnit(), 1.0f, 1e-4f); // one canvas unit is one pixel
    std::optional<Vector2> centre = EventSystem::screenCenterOf(*button);
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x, 740.0f, 1e-2f);
    EXPECT_NEAR(centre->y, 410.0f, 1e-2f);

    PointerInput::inject(1, PointerPhase::Down, *centre);
    PointerInput::inject(1, PointerPhase::Up, *centre);
    w.step();
    EXPECT_EQ(recorder->presses, 1);
    EXPECT_EQ(recorder->camera, camera);

    // On a layer the camera does not draw, the button is not hit either.
    button->setLayer(9);
    camera->cullingMask = ~(1u << 9);
    PointerInput::inject(1, PointerPhase::Down, *centre);
    PointerInput::inject(1, PointerPhase::Up, *centre);
    w.step();
    EXPECT_EQ(recorder->presses, 1);
}

TEST_F(WorldCanvases, AScalerBelowLaysItsObjectOverTheCamerasView)
{
    Screen::setSize(2560, 1080);
    Object* shaped = makeRect(root, "layout", Vector2(1.0f));
    auto* scaler = shaped->addComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
    shaped->setActive(false);
    w.step();
    shaped->setActive(true); // laid out within the frame it is switched on
    layout();
    float factor = 1.5f; // min(2560 / 1280, 1080 / 720)
    EXPECT_NEAR(rt(shaped).rect().width, 2560.0f / factor, 1e-2f);
    EXPECT_NEAR(rt(shaped).rect().height, 720.0f, 1e-2f);
    // Scale: world units per canvas unit, so that the rectangle spans the camera's 10 units of height.
    EXPECT_NEAR(shaped->transform().localScale().x * 720.0f, 10.0f, 1e-3f);
}
