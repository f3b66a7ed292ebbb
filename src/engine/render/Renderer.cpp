/*
 * Runs the world's render work from two frame hooks: one steps the particles, the other refreshes
 * shapes, updates visibility and draws if a frame is wanted. Components add and remove themselves
 * in plain lists that each frame reads. Drawing collects those lists into a Device::Scene and
 * hands it to the Device, which is created on demand. Two frame numbers, one for the last draw and
 * one for the last read-back, decide when readPixels must draw or fetch again.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Script.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Files.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shape.h"
#include "engine/render/gl/Device.h"
#include "engine/render/internal/Images.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace engine {

// Assigning to or clearing a vector keeps its capacity, which is why these lists live here and not
// on the stack of each method.
struct Renderer::Scratch {
    std::vector<Shape*> shapes;
    std::vector<Camera*> cameras;
    std::vector<std::pair<uint32_t, std::array<Plane, 6>>> views;
    std::vector<MeshRenderer*> changed;
    std::vector<ParticleSystem*> particles;
    Device::Scene scene;
};

Renderer::Renderer(World& world)
    : world_(world), sceneless_(std::make_unique<RenderSettings>()), scratch_(std::make_unique<Scratch>())
{
    world.addHook(FrameSlot::Particles, [this] { stepParticles(); });
    world.addHook(FrameSlot::Cameras, [this] { renderPhase(); });
}

Renderer::~Renderer()
{
    // The device goes before the resources. Left to member destruction it would outlive
    // destroyAll, as members are destroyed after this body.
    device_.reset();
    RenderResource::destroyAll();
}

void Renderer::setWindowTarget(bool window)
{
    window_ = window;
    gpu::setExternalContext(window);
}

// --- registration ---

namespace {
// Adding an item twice keeps its first place in the list, which matters for cameras of equal
// depth.
template <class T>
void addOnce(std::vector<T*>& list, T* item)
{
    if (std::find(list.begin(), list.end(), item) == list.end()) {
        list.push_back(item);
    }
}
} // namespace

void Renderer::add(Camera* c)
{
    addOnce(cameras_, c);
}
void Renderer::remove(Camera* c)
{
    std::erase(cameras_, c);
}
void Renderer::add(Light* l)
{
    addOnce(lights_, l);
}
void Renderer::remove(Light* l)
{
    std::erase(lights_, l);
}
void Renderer::add(MeshRenderer* r)
{
    addOnce(renderers_, r);
}
void Renderer::remove(MeshRenderer* r)
{
    std::erase(renderers_, r);
}
void Renderer::add(Shape* s)
{
    addOnce(shapes_, s);
}
void Renderer::remove(Shape* s)
{
    std::erase(shapes_, s);
}
void Renderer::add(ParticleSystem* p)
{
    addOnce(particles_, p);
}
void Renderer::remove(ParticleSystem* p)
{
    std::erase(particles_, p);
}

std::vector<Camera*> Renderer::cameras() const
{
    std::vector<Camera*> out;
    activeCameras(out);
    return out;
}

void Renderer::activeCameras(std::vector<Camera*>& out) const
{
    out.clear();
    for (Camera* c : cameras_) {
        if (c->isActiveAndEnabled()) {
            // By depth, equal depths in the order they came: an insertion sort, which needs no
            // buffer of its own (std::stable_sort takes one every call).
            auto at = out.end();
            // The strict comparison keeps ties in order: with depths 0 and 1 already placed,
            // another 0 stops after the first 0 and goes in before the 1.
            while (at != out.begin() && (*(at - 1))->depth > c->depth) {
                --at;
            }
            out.insert(at, c);
        }
    }
}

// --- settings ---

RenderSettings& Renderer::settingsOf(Scene* scene)
{
    if (!scene) {
        return *sceneless_;
    }
    InstanceId id = scene->id();
    // Generation fills the high half and index the low half: generation 2, index 5 gives
    // 0x200000005. A later scene that reuses an index under a new generation thus gets settings of
    // its own.
    uint64_t key = (static_cast<uint64_t>(id.generation) << 32) | id.index;
    auto& slot = settings_[key];
    if (!slot) {
        slot = std::make_unique<RenderSettings>();
    }
    return *slot;
}

RenderSettings& Renderer::activeSettings()
{
    return settingsOf(world_.activeScene());
}

// --- frame ---

void Renderer::stepParticles()
{
    // Iterates over a copy, because add or remove during simulate would invalidate iterators into
    // particles_.
    float dt = Time::deltaTime();
    std::vector<ParticleSystem*>& list = scratch_->particles; // a system may come or go while stepping
    list = particles_;
    for (ParticleSystem* p : list) {
        if (p->isActiveAndEnabled()) {
            p->simulate(dt);
        }
    }
}

void Renderer::renderPhase()
{
    {
        std::vector<Shape*>& list = scratch_->shapes;
        list = shapes_;
        for (Shape* s : list) {
            s->refresh();
        }
    }
    // Follows the shape refresh so that culling works from any geometry the shapes have just
    // changed.
    updateVisibility();
    if (drawing_ || requested_) {
        // Cleared before drawing, so a request made while the frame is being drawn still counts
        // for the next one.
        requested_ = false;
        drawFrame();
    }
    DebugDraw::expire(Time::time());
}

// Works in two passes: the first tests each renderer against the cameras and records those whose
// visibility flipped, the second tells their scripts. Scripts run only after the walk over
// renderers_ has ended, so one that adds or removes a renderer does not disturb it.
void Renderer::updateVisibility()
{
    std::vector<Camera*>& cams = scratch_->cameras;
    activeCameras(cams);
    auto& views = scratch_->views;
    views.clear();
    for (Camera* c : cams) {
        views.emplace_back(c->cullingMask, c->frustumPlanes());
    }
    std::vector<MeshRenderer*>& changed = scratch_->changed;
    changed.clear();
    for (MeshRenderer* r : renderers_) {
        bool seen = false;
        if (r->isActiveAndEnabled() && r->mesh) {
            Bounds b = r->bounds();
            // The mask keeps the shift within 32 bits: layer 3 gives bit value 8, and layer 35
            // would wrap to the same bit.
            uint32_t bit = 1u << static_cast<unsigned>(r->object().layer() & 31);
            for (const auto& [mask, planes] : views) {
                if ((mask & bit) && plan::boxInFrustum(planes, b)) {
                    seen = true;
                    break;
                }
            }
        }
        if (seen != r->isVisible()) {
            r->setVisible(seen);
            changed.push_back(r);
        }
    }
    for (MeshRenderer* r : changed) {
        // A notice can destroy the renderer, so this reference is tested before each script.
        Ref<MeshRenderer> alive(r);
        Object& o = r->object();
        // Read once, so that the scripts of one object get the same notice even if one of them
        // changes the state.
        bool visible = r->isVisible();
        for (Script* s : o.getComponents<Script>()) {
            if (!alive) {
                break;
            }
            if (visible) {
                ScriptNotices::becameVisible(*s);
            } else {
                ScriptNotices::becameInvisible(*s);
            }
        }
    }
}

void Renderer::drawFrame()
{
    if (inDraw_) {
        return;
    }
    // Resets the flag on each way out, including the early return when no device can be made.
    struct Guard {
        bool& flag;
        explicit Guard(bool& f) : flag(f) { flag = true; }
        ~Guard() { flag = false; }
    } guard(inDraw_);
    auto started = std::chrono::steady_clock::now();
    if (!ensureDevice()) {
        return;
    }
    for (ParticleSystem* p : particles_) {
        if (p->isActiveAndEnabled()) {
            p->updateMesh();
        }
    }
    Device::Scene& scene = scratch_->scene;
    activeCameras(scene.cameras);
    scene.main = nullptr;
    // The list is sorted by depth, so among several tagged cameras the one with the lowest depth
    // becomes the main one.
    for (Camera* c : scene.cameras) {
        if (c->object().compareTag("MainCamera")) {
            scene.main = c;
            break;
        }
    }
    scene.renderers = &renderers_;
    scene.lights = &lights_;
    scene.settings = &activeSettings();
    scene.window = window_;
    device_->drawFrame(scene, stats_);
    drawnFrame_ = Time::frameCount();
    // Reset after the draw, because a hook may have read pixels while it ran and marked an
    // unfinished image as current. It also covers a second draw within the same frame.
    readFrame_ = -1;
    stats_.drawMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
}

bool Renderer::ensureDevice()
{
    if (window_) {
        gpu::setExternalContext(true);
    } else if (!gpu::ensureHeadlessContext()) {
        return false;
    }
    if (!device_) {
        device_ = std::make_unique<Device>();
        if (!device_->init()) {
            // Dropping the failed device keeps a non-null device_ meaning an initialised one, and
            // lets the next call try again.
            device_.reset();
            return false;
        }
    }
    return true;
}

void Renderer::blit(Texture* source, RenderTexture* destination, Material* material, const Vector2& scale,
                    const Vector2& offset)
{
    if (ensureDevice()) {
        device_->blit(source, destination, material, scale, offset, window_);
        // The blit may have changed the output image, so the cached pixels no longer count.
        readFrame_ = -1;
    }
}

void Renderer::clearActiveTarget(bool depth, bool colour, const Color& background)
{
    if (ensureDevice()) {
        device_->clear(RenderTexture::active(), window_, depth, colour, background);
        readFrame_ = -1;
    }
}

// Returns a reference to a buffer that later reads overwrite, so callers that keep the pixels must
// copy them. Repeated calls in one frame reuse it unless a draw, blit or clear came between.
const std::vector<uint8_t>& Renderer::readPixels()
{
    if (drawnFrame_ != Time::frameCount() || !device_) {
        drawFrame();
    }
    if (!device_) {
        pixels_.clear();
        return pixels_;
    }
    if (readFrame_ != drawnFrame_) {
        device_->readOutput(window_, pixels_);
        readFrame_ = drawnFrame_;
    }
    return pixels_;
}

bool Renderer::savePng(const std::string& path)
{
    const std::vector<uint8_t>& rgba = readPixels();
    int w = Screen::width();
    int h = Screen::height();
    // An image of 640 by 480 needs 1,228,800 bytes; the empty buffer of a missing device fails
    // here.
    if (rgba.size() != static_cast<std::size_t>(w) * h * 4) {
        Log::error("Renderer.savePng: nothing was drawn path=" + path);
        return false;
    }
    std::vector<Color32> pixels(static_cast<std::size_t>(w) * h);
    // Relies on Color32 being four bytes in the order R, G, B, A.
    std::memcpy(pixels.data(), rgba.data(), rgba.size());
    std::vector<uint8_t> png = images::encodePng(w, h, pixels);
    return files::writeBytesAtomic(path, png);
}

std::vector<Color32> Renderer::readActiveTarget(int x, int y, int width, int height)
{
    if (width <= 0 || height <= 0) {
        return {};
    }
    // Only the screen image can be out of date and need a draw first; an active render texture is
    // read as it stands.
    if (!RenderTexture::active() && (drawnFrame_ != Time::frameCount() || !device_)) {
        drawFrame();
    }
    if (!ensureDevice()) {
        return {};
    }
    return device_->readTarget(RenderTexture::active(), window_, x, y, width, height);
}

} // namespace engine
