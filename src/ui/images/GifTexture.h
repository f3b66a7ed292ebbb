#pragma once

#include "engine/core/Math.h"
#include "engine/core/Script.h"
#include "ui/images/GifFrames.h"

#include <map>
#include <memory>
#include <string>

namespace engine {
class Sprite;
}

namespace Quel::UI {

/// Plays an animated GIF on its object's raw image, image or renderer, each frame for its own delay
/// in game time. The GIF is looked for as a URL or path, then in the data, streaming-assets and
/// persistent-data folders, then among the built-in resources.
class GifTexture : public engine::Script {
public:
    std::string m_GifFileNameOrUrl;
    bool m_EnableAsyncLoading = true; ///< Decode on a worker; otherwise at once.
    bool m_EnableAtlas = true;
    int m_MaxTextureSize = 2048;
    bool m_ShrinkFrameToFitTexture = false;
    int m_MaxTextureCount = 1;
    bool m_ExcludeFirstFrameFromAtlas = true;
    float m_Speed = 1;            ///< Playback speed factor.
    float m_Timer = 0;            ///< Seconds gathered towards the next frame.
    int m_CurrentFrameIndex = -1; ///< -1 until a frame is shown.
    float m_CurrentDelay = 0;     ///< The shown frame's delay, seconds.

    ~GifTexture() override;

    /// The current frame set, or none.
    GifFrames* gifFrames() const { return m_GifFrames.get(); }
    /// Drops the old frame set and decodes these bytes into a new one.
    void CreateGifFrames(std::vector<uint8_t> bytes);
    void ApplyFrame(int frameIndex);
    /// The largest size of the frame's aspect within `oldSize`.
    static engine::Vector2 calculateSizeDelta(engine::Vector2 oldSize, float texWidth, float texHeight);

    static void reflect(engine::Type<GifTexture>& type);

protected:
    void start() override;
    void update() override;

private:
    Routine loadE();
    void releaseSprites();

    std::unique_ptr<GifFrames> m_GifFrames;
    std::map<int, engine::Ref<engine::Sprite>> m_Sprites;
};

} // namespace Quel::UI
