/*
 * Shared base for the render tests: it fixes the screen size and quality, drives the world's clock
 * by hand and reads the drawn image back into memory. A test usually makes a camera, places quads,
 * calls draw and then looks at pixels; step alone moves time without asking for an image. Quality
 * settings outlive a test, so the fixture saves level 0 on entry and restores it on exit. The log
 * helper and the colour comparison are free-standing and can be used beside it.
 */
#pragma once

// A world with a small headless screen, exact pixels (no multisampling, no scaling) and helpers
// to put quads in front of a camera.

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

class RenderTest : public ::testing::Test {
protected:
    static constexpr int kSize = 64;

    RenderTest()
    {
        engine::Log::setEcho(false);
        engine::Screen::setSize(kSize, kSize);
        // Copied before the reference below changes the same entry; the destructor writes this
        // copy back.
        saved_ = engine::QualitySettings::settings(0);
        engine::QualityLevel& exact = engine::QualitySettings::settings(0);
        exact.resolutionScale = 1.0f;
        exact.antiAliasing = 0;
        engine::QualitySettings::setLevel(0);
    }
    ~RenderTest() override { engine::QualitySettings::settings(0) = saved_; }

    engine::Renderer& renderer() { return world.service<engine::Renderer>(); }

    void step(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            ++frames_;
            // The world is given absolute time, not a delta. Deriving it from a running count
            // keeps it rising across calls and avoids summing rounding errors: 90 steps give
            // exactly 1.5 s.
            world.frame(static_cast<double>(frames_) / 60.0);
        }
    }

    /// Draws one frame and reads it.
    void draw()
    {
        // The request has to come before the step, because the step's frame is what answers it.
        renderer().requestFrame();
        step();
        pixels_ = renderer().readPixels();
    }

    // Needs an earlier draw, and x and y from 0 to 63. Row 0 is the bottom of the screen. Four
    // bytes make a pixel, so (32, 32) starts at byte (32 * 64 + 32) * 4 = 8320.
    engine::Color32 pixel(int x, int y) const
    {
        const uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * kSize + x) * 4];
        return engine::Color32(p[0], p[1], p[2], p[3]);
    }

    /// An orthographic camera at the origin looking along +z, 2 m tall, clearing to black.
    engine::Camera* orthoCamera(const char* name = "camera")
    {
        engine::Object* o = engine::Object::create(name);
        auto* c = o->addComponent<engine::Camera>();
        c->orthographic = true;
        c->orthographicSize = 1.0f;
        c->clearFlags = engine::CameraClearFlags::SolidColor;
        c->backgroundColor = engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
        c->nearClipPlane = 0.1f;
        c->farClipPlane = 100.0f;
        return c;
    }

    /// A square of side 2 * half facing the camera at depth z, with its own material.
    engine::MeshRenderer* quad(const char* name, float z, const engine::Color& color, float half = 1.0f,
                               const char* shader = "unlit")
    {
        engine::Object* o = engine::Object::create(name);
        o->transform().setPosition(engine::Vector3(0.0f, 0.0f, z));
        auto* r = o->addComponent<engine::MeshRenderer>();
        r->mesh = quadMesh(half);
        auto* m = new engine::Material(shader);
        m->setColor(color);
        r->setSharedMaterial(m);
        return r;
    }

    static engine::Mesh* quadMesh(float half)
    {
        auto* mesh = new engine::Mesh();
        mesh->setVertices(
            {{-half, -half, 0.0f}, {-half, half, 0.0f}, {half, half, 0.0f}, {half, -half, 0.0f}});
        mesh->setUv({{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}});
        // Both triangles run clockwise as seen from -z, the side the camera is on. The normals are
        // worked out from these indices and the vertices, so that call comes last.
        mesh->setTriangles({0, 1, 2, 0, 2, 3});
        mesh->recalculateNormals();
        return mesh;
    }

    engine::World world;
    std::vector<uint8_t> pixels_;

private:
    int64_t frames_ = 0;
    engine::QualityLevel saved_;
};

/// Collects log entries while alive.
struct LogCapture {
    // Declared before the id because members are built in order: the list must exist before the
    // subscription can push into it.
    std::vector<engine::LogEntry> entries;
    engine::Log::SubscriberId id;
    // The callback keeps this object's address, so a capture has to stay where it was built until
    // its destructor unsubscribes.
    LogCapture() : id(engine::Log::subscribe([this](const engine::LogEntry& e) { entries.push_back(e); })) {}
    ~LogCapture() { engine::Log::unsubscribe(id); }
    int errors() const
    {
        int n = 0;
        for (const auto& e : entries) {
            n += e.level == engine::LogLevel::Error ? 1 : 0;
        }
        return n;
    }
    /// Entries of that level whose text holds `part`.
    int count(engine::LogLevel level, const std::string& part = "") const
    {
        int n = 0;
        for (const auto& e : entries) {
            n += e.level == level && e.text.find(part) != std::string::npos;
        }
        return n;
    }
};

// Compares red, green and blue within the tolerance; alpha is ignored.
inline bool near(engine::Color32 a, engine::Color32 b, int tolerance = 2)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}
