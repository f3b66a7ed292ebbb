#pragma once

#include "engine/core/Color.h"
#include "engine/core/Instance.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Camera;
class Light;
class Material;
class RenderTexture;
class Texture;
class MeshRenderer;
class ParticleSystem;
class Scene;
class Shape;
class World;
struct RenderSettings;

/// Draw figures of the last drawn frame.
struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int visibleRenderers = 0;      ///< Summed over cameras.
    double drawMilliseconds = 0.0; ///< Wall time of the whole frame's drawing, GPU finish included.
    /// Wall time of the cameras' passes on the calling thread: building the draw lists and the GL
    /// calls (a software GL such as llvmpipe does its vertex work inside those calls).
    double submitMilliseconds = 0.0;
    /// The CPU part of that alone: culling, sorting, batching and packing instance data.
    double buildMilliseconds = 0.0;
};

/// The world's renderer (`World::current().service<Renderer>()`). Each frame's render phase keeps
/// shapes and visibility up to date; it draws only when drawing is wanted: every frame after
/// `setDrawing(true)`, or once after `requestFrame()`. Headless (the default) it draws into an
/// offscreen image of the screen's size on a GL context made the first time anything is drawn; with
/// a window (`setWindowTarget(true)`, its context current) into the window's framebuffer.
class Renderer {
public:
    explicit Renderer(World& world);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void setDrawing(bool on) { drawing_ = on; }
    bool drawing() const { return drawing_; }
    /// This frame is drawn even when drawing is off.
    void requestFrame() { requested_ = true; }

    /// Draw to framebuffer 0 of the current context (the platform's window) at the screen's size;
    /// the platform swaps.
    void setWindowTarget(bool window);
    bool windowTarget() const { return window_; }

    /// RGBA8, four bytes a pixel, bottom row first, of the last drawn frame at the screen's size.
    /// Draws the frame first when this frame was not drawn. Empty without a GL context.
    const std::vector<uint8_t>& readPixels();
    /// The same as a PNG file (top row first); false, logged, when it cannot be written.
    bool savePng(const std::string& path);

    const RenderStats& stats() const { return stats_; }

    /// Draws now, whatever the drawing switch says (the render phase calls this when wanted).
    void drawFrame();

    // --- module side ---
    void add(Camera* c);
    void remove(Camera* c);
    void add(Light* l);
    void remove(Light* l);
    void add(MeshRenderer* r);
    void remove(MeshRenderer* r);
    void add(Shape* s);
    void remove(Shape* s);
    void add(ParticleSystem* p);
    void remove(ParticleSystem* p);
    /// Enabled cameras on active objects in drawing order (depth, then enabling order).
    std::vector<Camera*> cameras() const;
    const std::vector<Light*>& lights() const { return lights_; }

    RenderSettings& settingsOf(Scene* scene);
    RenderSettings& activeSettings();

    /// Pixels of the active render target (the screen image when none), bottom row first.
    std::vector<Color32> readActiveTarget(int x, int y, int width, int height);
    /// Graphics::blit and Graphics::clear.
    void blit(Texture* source, RenderTexture* destination, Material* material, const Vector2& scale,
              const Vector2& offset);
    void clearActiveTarget(bool depth, bool colour, const Color& background);

    struct Device;

private:
    void renderPhase();
    /// The GL context and the device, made when missing; false when there can be none.
    bool ensureDevice();
    void updateVisibility();
    void stepParticles();
    /// The active cameras by depth into `out` (emptied first, its storage kept).
    void activeCameras(std::vector<Camera*>& out) const;

    /// Lists a frame fills and empties again, kept so that a steady frame allocates nothing.
    struct Scratch;

    World& world_;
    bool drawing_ = false;
    bool requested_ = false;
    bool window_ = false;
    bool inDraw_ = false; ///< Reads from post-render hooks must not draw again.
    int64_t drawnFrame_ = -1;
    int64_t readFrame_ = -1;
    std::vector<uint8_t> pixels_;
    RenderStats stats_;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<MeshRenderer*> renderers_;
    std::vector<Shape*> shapes_;
    std::vector<ParticleSystem*> particles_;
    std::unordered_map<uint64_t, std::unique_ptr<RenderSettings>> settings_;
    std::unique_ptr<RenderSettings> sceneless_;
    std::unique_ptr<Device> device_;
    std::unique_ptr<Scratch> scratch_;
};

} // namespace engine
