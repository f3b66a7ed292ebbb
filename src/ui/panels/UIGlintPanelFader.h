#pragma once

#include "engine/core/Script.h"
#include "ui/panels/IUIPanelFader.h"
#include "ui/panels/UIScreenEvent.h"

#include <cstdint>
#include <vector>

namespace engine {
class Camera;
class Material;
class MeshRenderer;
class RenderTexture;
template <class T>
class Type;
} // namespace engine

namespace Quel::UI {

/// A transition through a snapshot: the panel is rendered into a texture by a camera of its own fade
/// layer, shown on a full-screen quad through a transition material ("_Phase" 0..1, "_InvertPhase",
/// "_Color", main texture), then cross-faded with the live panel. It needs the UI root drawn by
/// "GUICamera" (a world-space root), the three fade cameras below it and the two quads under
/// "fadeCanvas". The snapshot textures are made at each screen-class change (`onUIScreenChange`);
/// before the first, a fade has no snapshot and only cross-fades the panel's alpha.
class UIGlintPanelFader : public engine::Script, public IUIPanelFader, public UIScreenEvent::IRceiver {
public:
    float fadeTime = 1.0f;    ///< Seconds of the shader transition.
    float out2inTime = 0.25f; ///< Share of `fadeTime` for the cross-fade with the live panel, 0..1.
    float scaleRT = 0.5f;     ///< Snapshot size relative to the main camera's pixel size.
    int fadeInLayer = -1;
    int fadeOutLayer = -1;
    Ref<engine::Camera> fadeInCamera;
    Ref<engine::Camera> fadeOutCamera;
    Ref<engine::Camera> fadeCanvasCamera;
    Ref<engine::RenderTexture> fadeInRT;
    Ref<engine::RenderTexture> fadeOutRT;
    Ref<engine::MeshRenderer> fadeInRenderer;
    Ref<engine::MeshRenderer> fadeOutRenderer;
    std::vector<Ref<engine::Material>> GlintMaterials; ///< Candidates; one is picked per run.

    engine::Routine In(Ref<UIPanel> panel) override;
    engine::Routine Out(Ref<UIPanel> panel) override;
    /// The screen's aspect class changed: the quads take the root's size and the snapshot textures
    /// are made again. Returns nothing to wait for.
    engine::Routine onUIScreenChange(UIScreenEvent::Resolution resolution) override;
    void resetRT();

    int usingFadeCanvasCamera() const { return usingFadeCanvasCameraCount; }
    /// Stores the count of running quad animations; the fade-canvas camera is on exactly while it is
    /// not 0.
    void setUsingFadeCanvasCamera(int count);

    static void reflect(engine::Type<UIGlintPanelFader>& type);

protected:
    void awake() override;
    void onDestroy() override;

private:
    void initGlintMaterial();
    engine::Routine quadAnimation(bool in);
    engine::MeshRenderer* quad(bool in) const { return (in ? fadeInRenderer : fadeOutRenderer).get(); }
    /// The quad's own copy of the chosen material; none without one.
    engine::Material* quadMaterial(bool in) const;
    bool canSnapshot(bool in) const;

    int usingFadeCanvasCameraCount = 0;
    /// Per quad (in, out), the animation that may switch it off: the latest started. An earlier
    /// one that ends while a later one runs leaves the quad on.
    uint64_t quadOwner_[2] = {0, 0};
    uint64_t nextAnimation_ = 0;
    bool hasMaterial_ = false;
};

} // namespace Quel::UI
