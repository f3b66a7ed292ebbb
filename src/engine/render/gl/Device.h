#pragma once

// The GL side of the renderer: targets, programs, the shadow map and the passes of one frame, walking
// the frame plan (FramePlan.h) that says what each pass draws.

#include "engine/core/Geometry.h"
#include "engine/core/Math.h"
#include "engine/render/FramePlan.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/Gpu.h"

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Material;
class Mesh;
class PostProcessProfile;
class RenderTexture;
class Shader;

struct Renderer::Device {
    struct Scene {
        std::vector<Camera*> cameras; ///< Active, by depth.
        Camera* main = nullptr;        ///< The first of them tagged "MainCamera".
        const std::vector<MeshRenderer*>* renderers = nullptr;
        const std::vector<Light*>* lights = nullptr;
        RenderSettings* settings = nullptr;
        bool window = false;
    };

    struct Program {
        GLuint id = 0;
        std::unordered_map<std::string, GLint> uniforms;
        GLint location(const std::string& name);
        // Looked up once: what every draw sets.
        GLint lightMask = -2;
        GLint receiveShadows = -2;
        std::unordered_map<const void*, GLint> scaleOffsets; ///< Of a texture property ("_MainTex_ST").
    };

    /// A framebuffer with its colour and depth, as textures (sampled by later passes) or, when
    /// multisampled, as render buffers.
    struct Target {
        GLuint fbo = 0;
        GLuint colour = 0;
        GLuint depth = 0;
        int width = 0;
        int height = 0;
        int samples = 0;
        bool textures = false;
        void ensure(int w, int h, int samples, bool textures, bool withDepth);
        void free();
    };

    ~Device();
    /// Bytes of the shaders' per-frame block.
    static std::size_t frameBlockSize();
    bool init();
    void initUI();
    void drawFrame(const Scene& scene, RenderStats& stats);
    void readOutput(bool window, std::vector<uint8_t>& pixels);
    std::vector<Color32> readTarget(RenderTexture* texture, bool window, int x, int y, int w, int h);
    void blit(Texture* source, RenderTexture* destination, Material* material, const Vector2& scale,
              const Vector2& offset, bool window);
    void clear(RenderTexture* target, bool window, bool depth, bool colour, const Color& background);
    /// The framebuffer and size of a render texture, else of the screen image.
    GLuint targetOf(RenderTexture* texture, bool window, int& width, int& height);

    // --- passes ---
    using Item = plan::DrawItem;

    Program* programFor(const Shader& shader);
    void drawCamera(const Scene& scene, Camera& camera, GLuint fbo, const Rect& viewport, bool toScreen);
    bool renderShadowMap(const Scene& scene, Camera& camera, Light& sun, Matrix4x4& shadowMatrix,
                         float& texel);
    void drawItems(const std::vector<Item>& items, bool opaque);
    void bindMaterial(Program& program, Material& material);
    void submit(const std::vector<const Item*>& group);
    void drawLines(const Matrix4x4& viewProj);
    /// The UI the UI pass gives for `camera` (nullptr: the canvases over the screen image), drawn
    /// with `viewProj` into `viewport` of the bound framebuffer; scissor and depth state restored.
    void drawUI(const Camera* camera, const Matrix4x4& viewProj, const Rect& viewport);
    void drawFullScreen();
    void composite(PostProcessProfile* profile, const Camera* camera, int outWidth, int outHeight,
                   bool window);
    GLuint textureOf(Material& material, const std::string& name);

    Program shadowProgram;
    Program lineProgram;
    Program copyProgram;
    Program aoProgram;
    Program aoApplyProgram;
    Program dofProgram;
    Program bloomPrefilterProgram;
    Program blurProgram;
    Program bloomApplyProgram;
    Program uiProgram;
    std::unordered_map<const Shader*, Program> programs;
    GLuint frameBuffer = 0; ///< The per-frame uniform block.
    GLuint white = 0;
    GLuint fullScreenVao = 0;
    GLuint fullScreenVbo = 0;
    GLuint lineVao = 0;
    GLuint lineVbo = 0;
    GLuint uiVao = 0;
    GLuint uiVbo = 0;
    GLuint uiEbo = 0;
    GLuint shadowFbo = 0;
    GLuint shadowTexture = 0;
    int shadowSize = 0;
    Target output;   ///< Headless: the screen image.
    Target scene;    ///< The screen cameras' drawing, at the quality's resolution and samples.
    Target resolved; ///< `scene` resolved to textures, for post-processing.
    Target ping;
    Target pong;
    Target aoTarget;
    Target bloomA;
    Target bloomB;
    Material* defaultMaterial = nullptr;
    Material* defaultSky = nullptr;
    Material* copyMaterial = nullptr;
    Mesh* screenQuad = nullptr;
    std::vector<float> instanceData;
    // The plan's storage, kept from frame to frame.
    plan::CameraPlan cameraPlan;
    std::vector<Item> shadowCasters;
    std::vector<const Item*> batchItems;
    RenderStats* stats = nullptr;
    int maxSamples = 0;
    // What the current camera sees.
    Matrix4x4 view{1.0f};
    Matrix4x4 proj{1.0f};
    Vector3 cameraPosition{0.0f};
    Material* boundMaterial = nullptr;
    uint64_t boundVersion = 0;
    GLuint boundProgram = 0;
    /// While a screen camera's hooks run: where reads of the screen go.
    Target* hookTarget = nullptr;
};

} // namespace engine
