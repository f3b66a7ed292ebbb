#pragma once

#include "engine/core/Script.h"

#include <string>
#include <vector>

namespace engine {
class Sprite;
class Texture2D;
class Transform;
} // namespace engine

namespace Quel::UI {

/// Puts a loaded picture on the display component of its own object: a raw image, else an image,
/// else a renderer. Each loader owns what it loaded and releases it before the next load and when
/// it is destroyed. There is no 2D sprite renderer in the engine, so none is tried.
class ImageLoaderBase : public engine::Script {
public:
    std::string path;         ///< A URL, a file path, a bundle URL or a resource name, by subclass.
    bool loadOnStart = false; ///< Load at start.
    Ref<engine::Texture2D> vTexture; ///< The texture this loader loaded and owns, or none.
    Ref<engine::Sprite> vSprite;     ///< The sprite this loader made or loaded and owns, or none.

    ~ImageLoaderBase() override;

    /// Starts the load on this component, or on the `UIManager` when the object is inactive, so
    /// that a load asked for a hidden object still runs (it still ends with this component).
    void Do();

    /// Owns and shows the texture (wrap mode clamp).
    void setTexture(engine::Texture2D* texture);
    /// Owns the sprite and sets it on the image of this object.
    void setSprite(engine::Sprite* sprite);
    /// Show as `setTexture` and `setSprite` do, then let go: this loader will not release them.
    void setTextureNoDestroy(engine::Texture2D* texture);
    void setSpriteNoDestroy(engine::Sprite* sprite);

    /// The loader that suits `path`, on `n`, else on its child "icon", else on its child "image",
    /// with its `path` set (not started); none, logged, when there is no such loader. A path with
    /// "file:", "http:", "https:" or "ftp:" in it wants an `ImageDownloader`, any other an
    /// `ImageResLoader`.
    static ImageLoaderBase* autoGet(engine::Transform* n, const std::string& path);

    /// The load routine.
    virtual Routine doE() = 0;
    /// Releases `vSprite` and `vTexture`, each the way its loader releases them, and clears both.
    virtual void destroyTexture();

    static void reflect(engine::Type<ImageLoaderBase>& type);

protected:
    /// A texture a load made and has not shown yet: destroyed with the routine's frame when the
    /// routine is stopped first.
    struct PendingTexture {
        Ref<engine::Texture2D> texture;
        PendingTexture() = default;
        PendingTexture(const PendingTexture&) = delete;
        PendingTexture& operator=(const PendingTexture&) = delete;
        ~PendingTexture();
    };

    void start() override;
    void onDestroy() override;

    /// How this loader lets go of a sprite or a texture it owns; by default it is destroyed at the
    /// end of the frame.
    virtual void releaseSprite(engine::Sprite* sprite);
    virtual void releaseTexture(engine::Texture2D* texture);

private:
    void stopHosted();

    /// Loads started on the `UIManager`: they stop with this component.
    std::vector<engine::RoutineHandle> hosted_;
    Ref<engine::Script> host_;
};

} // namespace Quel::UI
