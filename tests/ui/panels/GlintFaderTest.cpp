/*
 * Checks the panel fader that moves a panel to a fade layer, takes a snapshot of it with a camera
 * and plays the transition on a quad through the material's _Phase. SetUp builds the cameras,
 * quads and one red panel, and a separate runner object hosts the fade routines. A fade needs
 * onUIScreenChange() first, since that creates the snapshot texture; without it the panel only
 * cross-fades. The quad's transition outlasts the part that moves the panel, so the tests count
 * frames to tell the two apart.
 */
#include "UIFixture.h"

#include "engine/core/Type.h"
#include "engine/physics/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shapes.h"
#include "ui/panels/UIGlintPanelFader.h"

using namespace Quel::UI;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr int kUI = 5;
constexpr int kFadeIn = 14;
constexpr int kFadeOut = 15;
constexpr int kFadeCanvas = 16;

// Has no code of its own; it exists to host routines, so that a test can stop a fade by
// deactivating the object.
class GlintRunner : public engine::Script {};
REGISTER_TYPE(GlintRunner);

engine::Camera* camera(engine::Object* parent, const std::string& name, int layer, float depth,
                       engine::CameraClearFlags clear)
{
    engine::Object* o = engine::Object::create(name, parent);
    o->transform().setLocalPosition(Vector3(0.0f, 0.0f, -10.0f));
    auto* c = o->addComponent<engine::Camera>();
    c->orthographic = true;
    c->orthographicSize = 90.0f;
    // One bit, so the camera draws a single layer: 1u << 5 is 32 for the UI layer. Moving a panel
    // to another layer therefore changes which camera draws it.
    c->cullingMask = 1u << layer;
    c->depth = depth;
    c->clearFlags = clear;
    c->backgroundColor = engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
    return c;
}

} // namespace

// A world-space UI root drawn by "GUICamera" on a 320 x 180 screen, with the snapshot cameras, the two
// quads and a red panel; frames of 1/64 s, so the 1 s transition is 64 frames.
class GlintFader : public UIFixture {
protected:
    void SetUp() override
    {
        engine::Screen::setSize(320, 180);
        engine::Layers::setName(kUI, "UI");
        engine::Layers::setName(kFadeIn, "UIFadeIn");
        engine::Layers::setName(kFadeOut, "UIFadeOut");
        engine::Layers::setName(kFadeCanvas, "UIFadeCanvas");
        root = engine::Object::create("UI");
        // Kept inactive until the cameras, quads, material and layers are in place, because the
        // fader looks for its pieces when the root is activated.
        root->setActive(false);
        root->setLayer(kUI);
        root->addComponent<engine::RectTransform>()->setSizeDelta(Vector2(320.0f, 180.0f));
        auto* canvas = root->addComponent<engine::Canvas>();
        canvas->setRenderMode(engine::Canvas::RenderMode::WorldSpace);
        manager = root->addComponent<UIManager>();
        root->addComponent<Quel::SingletonRoot>();
        engine::Camera* gui = camera(root, "GUICamera", kUI, 5.0f, engine::CameraClearFlags::SolidColor);
        gui->object().setTag("MainCamera");
        canvas->worldCamera = gui;
        camera(&gui->object(), "fadeInCamera", kFadeIn, 4.0f, engine::CameraClearFlags::SolidColor);
        camera(&gui->object(), "fadeOutCamera", kFadeOut, 4.0f, engine::CameraClearFlags::SolidColor);
        // At depth 6 this camera comes after the GUI camera's 5, and it clears only depth, so the
        // quads go over the picture already there.
        camera(&gui->object(), "fadeCanvasCamera", kFadeCanvas, 6.0f, engine::CameraClearFlags::Depth);
        engine::Object* quads = engine::Object::create("fadeCanvas", root);
        for (const char* n : {"fadeInQuad", "fadeOutQuad"}) {
            engine::Object* q = engine::Object::create(n, quads);
            q->setLayer(kFadeCanvas);
            q->addComponent<engine::FlatQuad>();
            q->addComponent<engine::MeshRenderer>();
        }
        // Only GlintMaterials is filled in here. The fader has to find the cameras and quads in
        // the tree itself, so their names matter.
        fader = root->addComponent<UIGlintPanelFader>();
        fader->GlintMaterials.emplace_back(new engine::Material("transition"));
        p = panel(root, "red", 1);
        p->object().find("view")->getComponent<engine::Image>()->setColor(engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
        p->object().setLayer(kUI);
        p->object().find("view")->setLayer(kUI);
        root->setActive(true);
        // Made outside the UI root, so switching it off stops the fade without hiding the panel.
        runner = engine::Object::create("runner")->addComponent<GlintRunner>();
        step();
    }

    // Reads the centre of the fade-in snapshot: it is 160 x 90, half the screen each way, so the
    // centre is 80, 45. fadeInRT must exist. The previous render target is put back so later
    // drawing is not redirected, and an empty read gives transparent black, which fails the check
    // for red.
    engine::Color32 snapshotPixel()
    {
        engine::Renderer& r = world.service<engine::Renderer>();
        engine::RenderTexture* previous = engine::RenderTexture::active();
        engine::RenderTexture::setActive(fader->fadeInRT.get());
        std::vector<engine::Color32> px = r.readActiveTarget(80, 45, 1, 1);
        engine::RenderTexture::setActive(previous);
        return px.empty() ? engine::Color32(0, 0, 0, 0) : px[0];
    }

    float phase(bool in) { return (in ? fader->fadeInRenderer : fader->fadeOutRenderer)->material()->getFloat("_Phase"); }

    UIGlintPanelFader* fader = nullptr;
    UIPanel* p = nullptr;
    GlintRunner* runner = nullptr;
};

TEST_F(GlintFader, TheSnapshotHoldsThePanelAndTheLayersComeBack)
{
    EXPECT_TRUE(errors().empty()) << errors().front();
    EXPECT_FALSE(fader->fadeCanvasCamera->enabled());
    fader->onUIScreenChange(UIScreenEvent::Resolution::_16x9);
    ASSERT_TRUE(fader->fadeInRT);
    EXPECT_EQ(fader->fadeInRT->width(), 160);
    // Pixels are read back below, so the renderer has to really draw in this test.
    world.service<engine::Renderer>().setDrawing(true);
    runner->startRoutine(p->In());
    EXPECT_EQ(p->object().layer(), kFadeIn);
    EXPECT_TRUE(fader->fadeInCamera->enabled());
    step();
    engine::Color32 c = snapshotPixel();
    EXPECT_GT(c.r, 200);
    EXPECT_LT(c.g, 40);
    step();
    EXPECT_FALSE(fader->fadeInCamera->enabled());
    EXPECT_EQ(fader->usingFadeCanvasCamera(), 1);
    EXPECT_TRUE(fader->fadeCanvasCamera->enabled());
    EXPECT_TRUE(fader->fadeInRenderer->enabled());
    // The phase climbs while the panel stays on the fade layer for 0.75 s.
    float last = phase(true);
    // Two frames have passed, and 2 + 46 = 48 is 0.75 of the 64-frame transition, so the panel
    // must still be on the fade layer in this whole loop. The two steps after it cross that point.
    for (int i = 0; i < 46; ++i) {
        step();
        ASSERT_GE(phase(true), last);
        last = phase(true);
        ASSERT_EQ(p->object().layer(), kFadeIn) << "frame " << i;
    }
    step(2);
    EXPECT_EQ(p->object().layer(), kUI);
    EXPECT_EQ(p->object().find("view")->layer(), kUI);
    step(20);
    EXPECT_FLOAT_EQ(phase(true), 1.0f);
    EXPECT_FLOAT_EQ(p->getComponent<engine::CanvasGroup>()->alpha(), 1.0f);
    EXPECT_EQ(fader->usingFadeCanvasCamera(), 0);
    EXPECT_FALSE(fader->fadeCanvasCamera->enabled());
    EXPECT_FALSE(fader->fadeInRenderer->enabled());
    EXPECT_TRUE(inputOn());
}

TEST_F(GlintFader, AnAbortedFadeGivesTheLayerCameraAndInputBack)
{
    fader->onUIScreenChange(UIScreenEvent::Resolution::_16x9);
    runner->startRoutine(p->In());
    step(10);
    ASSERT_EQ(p->object().layer(), kFadeIn);
    // Stopping the routine gives back the layer, the snapshot camera and the input at once,
    // without a step. The count of canvas camera users is read only after 70 frames, more than the
    // 64 of a transition.
    runner->object().setActive(false);
    EXPECT_EQ(p->object().layer(), kUI);
    EXPECT_FALSE(fader->fadeInCamera->enabled());
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(manager->getFadingState(1), UIPanel::FadeState::None);
    step(70);
    EXPECT_EQ(fader->usingFadeCanvasCamera(), 0);
}

TEST_F(GlintFader, OverlappingFadesLeaveTheSharedQuadToTheLaterOne)
{
    fader->onUIScreenChange(UIScreenEvent::Resolution::_16x9);
    // Uses channel 2, so its fade can run beside the first panel's instead of replacing it.
    UIPanel* second = panel(root, "second", 2);
    runner->startRoutine(p->In());
    step(20);
    runner->startRoutine(second->In());
    step(50); // the first transition has ended, the second runs on
    EXPECT_TRUE(fader->fadeInRenderer->enabled());
    EXPECT_EQ(fader->usingFadeCanvasCamera(), 1);
    EXPECT_TRUE(fader->fadeCanvasCamera->enabled());
    // The second transition is now 50 + 30 = 80 frames old, past its 64, so the shared quad and
    // its camera are released.
    step(30);
    EXPECT_FALSE(fader->fadeInRenderer->enabled());
    EXPECT_EQ(fader->usingFadeCanvasCamera(), 0);
}

TEST_F(GlintFader, BeforeTheFirstScreenNoticeAFadeOnlyCrossFades)
{
    ASSERT_FALSE(fader->fadeInRT);
    runner->startRoutine(p->In());
    EXPECT_EQ(p->object().layer(), kUI);
    step(18);
    EXPECT_TRUE(p->visible());
    EXPECT_FLOAT_EQ(p->getComponent<engine::CanvasGroup>()->alpha(), 1.0f);
    EXPECT_TRUE(inputOn());
    EXPECT_EQ(fader->usingFadeCanvasCamera(), 0);
}

TEST_F(GlintFader, OutReturnsAfterTheCrossFadeWhileItsQuadGoesOn)
{
    fader->onUIScreenChange(UIScreenEvent::Resolution::_16x9);
    p->setVisible(true);
    runner->startRoutine(p->Out());
    EXPECT_EQ(p->object().layer(), kFadeOut);
    // After 18 frames the cross-fade is over and the panel is hidden and back on its layer, but
    // the quad plays on. 50 frames more make 68, past the 64-frame end, where this phase stands at
    // 0 and not at 1 as for a fade in.
    step(1 + 17);
    EXPECT_FALSE(p->visible());
    EXPECT_EQ(p->object().layer(), kUI);
    EXPECT_TRUE(fader->fadeOutRenderer->enabled());
    step(50);
    EXPECT_FLOAT_EQ(phase(false), 0.0f);
    EXPECT_FALSE(fader->fadeOutRenderer->enabled());
}

TEST(GlintFaderSetUp, MissingPiecesAreReported)
{
    // A fixture built by hand inside a plain TEST, so the framework does not call its SetUp.
    // TestBody is pure virtual in the base and needs an empty body before the struct can be
    // created.
    struct Bare : UIFixture {
        void TestBody() override {}
        void run()
        {
            makeRoot([](engine::Object& r) { r.addComponent<UIGlintPanelFader>(); }, false);
        }
        bool has(const char* text) const { return logged(text); }
    } f;
    f.run();
    for (const char* text : {"fadeInCamera == null", "fadeOutCamera == null", "fadeCanvasCamera == null",
                             "vFadeInRenderer == null", "vFadeOutRenderer == null", "GlintMaterials.Length == 0"}) {
        EXPECT_TRUE(f.has(text)) << text;
    }
}
