#pragma once

#include "engine/core/Color.h"

#include <string_view>

namespace engine {
class Component;
class Image;
class Sprite;
} // namespace engine

namespace Quel {

/// Sprites set and read on the first UI image on an object or below it, inactive ones included. The
/// forms with a `hierarchy` act on the child at that path below `c`. (The engine draws sprites only
/// through UI images; there is no 2D sprite renderer to fall back on.)
class SpriteEx {
public:
    SpriteEx() = delete;

    static void autoSetSprite(engine::Image* image, engine::Sprite* sprite);
    /// The sprite, then the colour.
    static void autoSetSprite(engine::Image* image, engine::Sprite* sprite, const engine::Color& color);
    /// "can not find sprite component!" when there is none.
    static void autoSetSprite(engine::Component* c, engine::Sprite* sprite);
    static void autoSetSprite(engine::Component* c, engine::Sprite* sprite, const engine::Color& color);
    /// A missing child logs "can not find hierarchy=" and the path.
    static void autoSetSprite(engine::Component* c, std::string_view hierarchy, engine::Sprite* sprite);
    static void autoSetSprite(engine::Component* c, std::string_view hierarchy, engine::Sprite* sprite,
                              const engine::Color& color);
    /// None, with the error above, when there is no image.
    static engine::Sprite* autoGetSprite(engine::Component* c);
};

} // namespace Quel
