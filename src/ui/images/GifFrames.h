#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/gif/GifDecoder.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Texture2D;
}

namespace Quel {
template <class TResult>
class Task;
}

namespace Quel::UI {

/// The frames of one GIF as textures: each frame a rectangle of a texture, with its delay. Decodes
/// at once or on a shared worker; `poll` (once a frame, main thread) turns a finished decode into
/// textures.
class GifFrames {
public:
    enum class State { Idle, InProgress, Succeeded, Failed };

    struct Settings {
        /// Frames share textures, laid out in a grid, instead of one texture each.
        bool enableAtlas = true;
        /// Largest texture edge, in texels.
        int maxTextureSize = 2048;
        /// A picture larger than a texture is scaled down to fit (else the GIF fails).
        bool shrinkFrameToFitTexture = false;
        /// Most shared textures; frames beyond what they hold get textures of their own.
        int maxTextureCount = 1;
        /// The first frame keeps a texture of its own.
        bool excludeFirstFrameFromAtlas = true;
    };

    struct Frame {
        engine::Texture2D* texture = nullptr;
        engine::Rect rect; ///< In texels, from the texture's bottom left.
        float delay = 0;   ///< Seconds.
    };

    GifFrames(Settings settings, std::string origin);
    ~GifFrames();
    GifFrames(const GifFrames&) = delete;
    GifFrames& operator=(const GifFrames&) = delete;

    /// Decodes `bytes`, on a shared worker when `async`.
    void load(std::vector<uint8_t> bytes, bool async);
    /// Takes a finished background decode. Main thread.
    void poll();

    State state() const { return state_; }
    int frameCount() const { return static_cast<int>(frames_.size()); }
    /// Frames ready to show; all of them or none, since a GIF decodes whole.
    int loadedCount() const { return frameCount(); }
    /// None for an index out of range.
    const Frame* frame(int index) const;

private:
    void build(engine::GifImage image);
    void release();

    Settings settings_;
    std::string origin_;
    State state_ = State::Idle;
    std::shared_ptr<Task<std::optional<engine::GifImage>>> task_;
    std::vector<Frame> frames_;
    std::vector<engine::Ref<engine::Texture2D>> textures_;
};

} // namespace Quel::UI
