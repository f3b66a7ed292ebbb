/*
 * Fades UI panels in and out through a picture of the panel shown on a quad. `awake` finds the
 * cameras and quads and gives the quads their material, and `resetRT` makes the textures that tie
 * camera and quad together. `In` and `Out` move the panel to a fade layer, let a camera draw it
 * for a frame or two, then start `quadAnimation` and blend the panel's alpha against the quad's.
 * The quad animation runs as its own routine, so it can outlast the fade that started it. If
 * `canSnapshot` says no, the alpha blend is all that happens.
 */
#include "ui/panels/UIGlintPanelFader.h"

#include "engine/core/Random.h"
#include "engine/core/Type.h"
#include "engine/physics/Layers.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "foundation/easing/TimeEquation.h"
#include "foundation/helpers/EntityEx.h"
#include "ui/panels/UIManager.h"

#include <algorithm>
#include <cmath>

REGISTER_TYPE(Quel::UI::UIGlintPanelFader);

namespace Quel::UI {

namespace {

using engine::Ref;

engine::CanvasGroup* groupOf(UIPanel& panel)
{
    // A panel without a group gets one here, and it stays on the panel after the fade.
    auto* g = panel.getComponent<engine::CanvasGroup>();
    return g ? g : panel.object().addComponent<engine::CanvasGroup>();
}

int uiLayer()
{
    UIManager* m = UIManager::singleton();
    return m ? m->layer() : 0;
}

/// Keeps a panel on a fade layer, with its snapshot camera on, for the scope's life: a fade that
/// ends early (its host gone) still puts the panel back on the UI layer and the camera off.
class OnFadeLayer {
public:
    OnFadeLayer(Ref<UIPanel> panel, int layer, engine::Camera* camera) : panel_(std::move(panel)), camera_(camera)
    {
        // A layer of -1 (a name not found in `awake`) leaves the panel on the layer it has.
        if (panel_ && layer >= 0) {
            EntityEx::setLayer(&panel_->object(), layer);
        }
        if (camera_) {
            camera_->setEnabled(true);
        }
    }
    ~OnFadeLayer()
    {
        cameraOff();
        back();
    }
    OnFadeLayer(const OnFadeLayer&) = delete;
    OnFadeLayer& operator=(const OnFadeLayer&) = delete;
    void cameraOff()
    {
        if (camera_) {
            camera_->setEnabled(false);
            // Forgetting the camera makes a second call do nothing, so the destructor cannot
            // switch off a camera that a later fade has switched on since.
            camera_ = nullptr;
        }
    }
    void back()
    {
        if (panel_) {
            EntityEx::setLayer(&panel_->object(), uiLayer());
            // Cleared for the same reason: after an early `back()`, the destructor must not move
            // the panel again.
            panel_ = nullptr;
        }
    }

private:
    Ref<UIPanel> panel_;
    Ref<engine::Camera> camera_;
};

void setAlpha(engine::Material* m, float a)
{
    if (m) {
        // The colour is read first and written back whole, so red, green and blue keep the
        // material's values.
        engine::Color c = m->getColor("_Color");
        c.a = a;
        m->setColor("_Color", c);
    }
}

} // namespace

void UIGlintPanelFader::reflect(engine::Type<UIGlintPanelFader>& type)
{
    type.field("fadeTime", &UIGlintPanelFader::fadeTime)
        .field("out2inTime", &UIGlintPanelFader::out2inTime)
        .field("scaleRT", &UIGlintPanelFader::scaleRT)
        .field("GlintMaterials", &UIGlintPanelFader::GlintMaterials)
        .field("fadeInLayer", &UIGlintPanelFader::fadeInLayer)
        .field("fadeOutLayer", &UIGlintPanelFader::fadeOutLayer)
        .property("usingFadeCanvasCamera", &UIGlintPanelFader::usingFadeCanvasCamera,
                  &UIGlintPanelFader::setUsingFadeCanvasCamera)
        .method("resetRT", &UIGlintPanelFader::resetRT);
}

void UIGlintPanelFader::awake()
{
    fadeInLayer = engine::Layers::nameToLayer("UIFadeIn");
    fadeOutLayer = engine::Layers::nameToLayer("UIFadeOut");
    if (fadeInLayer == -1) {
        engine::Log::error("fadeInLayer == -1", this);
    }
    if (fadeOutLayer == -1) {
        engine::Log::error("fadeOutLayer == -1", this);
    }
    fadeInCamera = EntityEx::find<engine::Camera>(&transform(), "GUICamera/fadeInCamera");
    fadeOutCamera = EntityEx::find<engine::Camera>(&transform(), "GUICamera/fadeOutCamera");
    fadeCanvasCamera = EntityEx::find<engine::Camera>(&transform(), "GUICamera/fadeCanvasCamera");
    if (!fadeInCamera) {
        engine::Log::error("fadeInCamera == null", this);
    }
    if (!fadeOutCamera) {
        engine::Log::error("fadeOutCamera == null", this);
    }
    if (!fadeCanvasCamera) {
        engine::Log::error("fadeCanvasCamera == null", this);
    } else {
        engine::Camera* c = fadeCanvasCamera.get();
        // These checks report a wrong camera setup in the log and correct nothing. The fader goes
        // on with the camera as it is.
        if (c->depth != 6.0f) {
            engine::Log::error("fadeCanvasCamera.depth != 6", c);
        }
        if (c->clearFlags != engine::CameraClearFlags::Depth) {
            engine::Log::error("fadeCanvasCamera.clearFlags is not depth only", c);
        }
        const int canvasLayer = engine::Layers::nameToLayer("UIFadeCanvas");
        // The mask must hold this one layer and no other: for layer 5 it has to be 1 << 5 = 32,
        // and 33 would be logged too.
        if (canvasLayer < 0 || c->cullingMask != (1u << canvasLayer)) {
            engine::Log::error("fadeCanvasCamera.cullingMask is not the UIFadeCanvas layer", c);
        }
        // Off until a quad animation runs. `setUsingFadeCanvasCamera` switches it from here on.
        c->setEnabled(false);
    }
    if (engine::Object* canvas = object().find("fadeCanvas")) {
        canvas->transform().setLocalPosition(engine::Vector3(0.0f));
    }
    fadeInRenderer = EntityEx::find<engine::MeshRenderer>(&transform(), "fadeCanvas/fadeInQuad");
    fadeOutRenderer = EntityEx::find<engine::MeshRenderer>(&transform(), "fadeCanvas/fadeOutQuad");
    if (!fadeInRenderer) {
        engine::Log::error("vFadeInRenderer == null", this);
    }
    if (!fadeOutRenderer) {
        engine::Log::error("vFadeOutRenderer == null", this);
    }
    for (engine::MeshRenderer* r : {fadeInRenderer.get(), fadeOutRenderer.get()}) {
        if (r) {
            r->setEnabled(false);
        }
    }
    // Must come after the quads are found, since `quad()` reads the two renderer fields.
    initGlintMaterial();
}

void UIGlintPanelFader::onDestroy()
{
    // The textures come from `resetRT` and are held by this fader, so they end with it.
    for (engine::RenderTexture* rt : {fadeInRT.get(), fadeOutRT.get()}) {
        if (rt) {
            engine::destroy(rt);
        }
    }
}

void UIGlintPanelFader::initGlintMaterial()
{
    // With no usable material `hasMaterial_` stays false. `quadMaterial` then gives null,
    // `canSnapshot` is false, and fades fall back to the plain alpha blend.
    if (GlintMaterials.empty()) {
        engine::Log::error("GlintMaterials.Length == 0", this);
        return;
    }
    engine::Material* chosen = GlintMaterials[static_cast<std::size_t>(
                                                  engine::Random::range(0, static_cast<int>(GlintMaterials.size())))]
                                   .get();
    if (!chosen) {
        engine::Log::error("mat == null", this);
        return;
    }
    hasMaterial_ = true;
    for (bool in : {true, false}) {
        engine::MeshRenderer* r = quad(in);
        if (!r) {
            continue;
        }
        r->setSharedMaterial(chosen);
        // The texture and floats are set on the quad's own copy, so the in and out quads can
        // differ although they share the chosen material.
        engine::Material* own = r->material();
        own->setTexture("_MainTex", in ? fadeInRT.get() : fadeOutRT.get());
        if (!in) {
            // The out quad gets the opposite phase direction to the in quad: 1 becomes 0, and 0
            // becomes 1.
            own->setFloat("_InvertPhase", own->getFloat("_InvertPhase") >= 1.0f ? 0.0f : 1.0f);
        }
    }
}

engine::Material* UIGlintPanelFader::quadMaterial(bool in) const
{
    engine::MeshRenderer* r = quad(in);
    return (r && hasMaterial_) ? r->material() : nullptr;
}

bool UIGlintPanelFader::canSnapshot(bool in) const
{
    // Material, texture and camera are all needed. A missing one would leave the quad with nothing
    // to show, so callers test this before they move the panel to a fade layer.
    return quadMaterial(in) && (in ? fadeInRT : fadeOutRT) && (in ? fadeInCamera : fadeOutCamera);
}

engine::Routine UIGlintPanelFader::onUIScreenChange(UIScreenEvent::Resolution)
{
    if (engine::RectTransform* root = UIManager::singletonRT()) {
        const engine::Rect r = root->rect();
        for (bool in : {true, false}) {
            if (engine::MeshRenderer* q = quad(in)) {
                // The quad is scaled by the root's size as it is at this moment: a root of 1920 by
                // 1080 gives the scale (1920, 1080, 1).
                q->transform().setLocalScale(engine::Vector3(r.width, r.height, 1.0f));
            }
        }
    }
    resetRT();
    return {};
}

void UIGlintPanelFader::resetRT()
{
    // The old pair goes first. Until the loop below has run, cameras and materials still refer to
    // the destroyed textures.
    for (engine::RenderTexture* rt : {fadeInRT.get(), fadeOutRT.get()}) {
        if (rt) {
            engine::destroy(rt);
        }
    }
    engine::Camera* main = engine::Camera::main();
    // With `scaleRT` 0.5, a main camera of 1920 by 1080 pixels gives textures of 960 by 540.
    // Without a main camera the screen's size is used.
    const float w = static_cast<float>(main ? main->pixelWidth() : engine::Screen::width());
    const float h = static_cast<float>(main ? main->pixelHeight() : engine::Screen::height());
    // At least one pixel: a small scale on a small screen must not make an empty texture.
    const int width = std::max(1, static_cast<int>(scaleRT * w));
    const int height = std::max(1, static_cast<int>(scaleRT * h));
    for (bool in : {true, false}) {
        auto* rt = new engine::RenderTexture(width, height, 32);
        rt->name = in ? "fadeInRT" : "fadeOutRT";
        rt->setWrapMode(engine::TextureWrapMode::Clamp);
        (in ? fadeInRT : fadeOutRT) = rt;
        // Both ends must get the new texture: the camera draws into it and the quad's material
        // reads from it.
        if (engine::Camera* c = (in ? fadeInCamera : fadeOutCamera).get()) {
            c->targetTexture = rt;
        }
        if (engine::Material* m = quadMaterial(in)) {
            m->setTexture("_MainTex", rt);
        }
    }
}

void UIGlintPanelFader::setUsingFadeCanvasCamera(int count)
{
    // A negative count is stored as 0. With an in and an out animation running the count is 2, and
    // the first to end lowers it to 1, which keeps the camera on for the other.
    usingFadeCanvasCameraCount = std::max(0, count);
    if (fadeCanvasCamera) {
        fadeCanvasCamera->setEnabled(usingFadeCanvasCameraCount != 0);
    }
}

engine::Routine UIGlintPanelFader::quadAnimation(bool in)
{
    // Ids start at 1, so they never equal the 0 of a quad without an animation. If animations 1
    // and 2 both run on the in quad, slot 0 holds 2, and the end of 1 leaves the quad enabled.
    const uint64_t id = ++nextAnimation_;
    const int index = in ? 0 : 1;
    quadOwner_[index] = id;
    // Counted for as long as this frame lives, however the animation ends.
    struct Using {
        UIGlintPanelFader& f;
        explicit Using(UIGlintPanelFader& fader) : f(fader) { f.setUsingFadeCanvasCamera(f.usingFadeCanvasCamera() + 1); }
        ~Using() { f.setUsingFadeCanvasCamera(f.usingFadeCanvasCamera() - 1); }
    } counted(*this);
    engine::MeshRenderer* q = quad(in);
    if (q) {
        q->setEnabled(true);
    }
    for (float v : TimeEquation().linear().playRealtime(fadeTime, !in)) {
        // Looked up on each frame, because the renderer may be destroyed while the animation
        // waits.
        if (engine::Material* m = quadMaterial(in)) {
            m->setFloat("_Phase", v);
        }
        co_await engine::nextFrame();
    }
    if (quadOwner_[index] == id && (q = quad(in))) {
        q->setEnabled(false);
    }
}

engine::Routine UIGlintPanelFader::In(Ref<UIPanel> panel)
{
    if (!panel) {
        co_return;
    }
    // Clamped so that neither part of the fade gets a negative time: an `out2inTime` of 1.5 counts
    // as 1, which makes the wait below 0 seconds.
    const float k = std::clamp(out2inTime, 0.0f, 1.0f);
    Ref<engine::CanvasGroup> group(groupOf(*panel));
    if (canSnapshot(true)) {
        // The panel must already be visible here, as `UIManager::fadeIn` sees to, or the camera
        // would have nothing to draw.
        OnFadeLayer snapshot(panel, fadeInLayer, fadeInCamera.get());
        co_await engine::nextFrame();
        co_await engine::nextFrame();
        // From here on the texture keeps its last picture, which the quad shows while the panel
        // itself stays on the fade layer.
        snapshot.cameraOff();
        startRoutine(quadAnimation(true));
        // With the defaults this waits 0.75 s and the blend below takes 0.25 s, so the blend ends
        // at about the same time as the 1 s quad animation started above.
        co_await engine::realSeconds((1.0f - k) * fadeTime);
        snapshot.back();
    }
    // (No conditional expressions around the waits here: GCC 12 destroys their temporaries twice in
    // a coroutine.)
    engine::Material* m = nullptr;
    // Asked again, since a quad, texture or camera may have gone during the waits.
    if (canSnapshot(true)) {
        m = quadMaterial(true);
    }
    for (float v : TimeEquation().linear().playRealtime(k * fadeTime)) {
        if (!group) {
            break;
        }
        // The two alphas add up to 1: at v = 0.25 the panel has 0.25 and the quad 0.75.
        group->setAlpha(v);
        setAlpha(m, 1.0f - v);
        co_await engine::nextFrame();
    }
    // The quad must be opaque again for the next `In`, which shows it for a while before touching
    // its alpha.
    setAlpha(m, 1.0f);
}

engine::Routine UIGlintPanelFader::Out(Ref<UIPanel> panel)
{
    if (!panel) {
        co_return;
    }
    const float k = std::clamp(out2inTime, 0.0f, 1.0f);
    Ref<engine::CanvasGroup> group(groupOf(*panel));
    const bool snapshotting = canSnapshot(false);
    Ref<UIPanel> onLayer;
    engine::Camera* camera = nullptr;
    engine::Material* m = nullptr;
    if (snapshotting) {
        onLayer = panel;
        camera = fadeOutCamera.get();
        m = quadMaterial(false);
    }
    // Built outside the `if` so that the panel stays on the fade layer until the blend is over.
    // Without a snapshot it holds no panel and no camera, and does nothing.
    OnFadeLayer snapshot(onLayer, fadeOutLayer, camera);
    if (snapshotting) {
        co_await engine::nextFrame();
        snapshot.cameraOff();
        // Not waited for. With the defaults `Out` returns after about 0.25 s, while the quad plays
        // on for the rest of its 1 s.
        startRoutine(quadAnimation(false));
    }
    for (float v : TimeEquation().linear().playInverseRealtime(k * fadeTime)) {
        if (!group) {
            break;
        }
        group->setAlpha(v);
        setAlpha(m, 1.0f - v);
        co_await engine::nextFrame();
    }
    if (group) {
        // The alpha must not stay at the end of the blend: the next `In` takes its snapshot before
        // it sets the alpha, and would picture a transparent panel.
        group->setAlpha(1.0f);
    }
    snapshot.back();
}

} // namespace Quel::UI
