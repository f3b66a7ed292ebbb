/*
 * Finds the UI image for a component, or for a child named by path, and sets or reads its sprite.
 * The setters all end in setOn, and the forms that start from a component first search through
 * imageOf, which logs when it finds nothing.
 */
#include "foundation/helpers/SpriteEx.h"

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "foundation/helpers/ChildPath.h"

#include <optional>
#include <string>

namespace Quel {

namespace {

// `context` is the object the error is logged against: the caller's component, or the child for
// the path forms.
engine::Image* imageOf(engine::Object& o, const engine::Instance* context)
{
    auto* image = o.getComponentInChildren<engine::Image>(true);
    if (!image) {
        engine::Log::error("can not find sprite component!", context);
    }
    return image;
}

// Without a colour the image keeps the one it has. A null image is passed over silently, because
// imageOf has already logged for the searching forms.
void setOn(engine::Image* image, engine::Sprite* sprite, const std::optional<engine::Color>& color)
{
    if (!image) {
        return;
    }
    image->setSprite(sprite);
    if (color) {
        image->setColor(*color);
    }
}

} // namespace

void SpriteEx::autoSetSprite(engine::Image* image, engine::Sprite* sprite)
{
    setOn(image, sprite, std::nullopt);
}

void SpriteEx::autoSetSprite(engine::Image* image, engine::Sprite* sprite, const engine::Color& color)
{
    setOn(image, sprite, color);
}

void SpriteEx::autoSetSprite(engine::Component* c, engine::Sprite* sprite)
{
    if (c) {
        setOn(imageOf(c->object(), c), sprite, std::nullopt);
    }
}

void SpriteEx::autoSetSprite(engine::Component* c, engine::Sprite* sprite, const engine::Color& color)
{
    if (c) {
        setOn(imageOf(c->object(), c), sprite, color);
    }
}

void SpriteEx::autoSetSprite(engine::Component* c, std::string_view hierarchy, engine::Sprite* sprite)
{
    if (engine::Object* child = childAtPath(c, hierarchy)) {
        setOn(imageOf(*child, child), sprite, std::nullopt);
    }
}

void SpriteEx::autoSetSprite(engine::Component* c, std::string_view hierarchy, engine::Sprite* sprite,
                             const engine::Color& color)
{
    if (engine::Object* child = childAtPath(c, hierarchy)) {
        setOn(imageOf(*child, child), sprite, color);
    }
}

// A null result can mean no component, no image or an image without a sprite; only the missing
// image is logged here.
engine::Sprite* SpriteEx::autoGetSprite(engine::Component* c)
{
    engine::Image* image = c ? imageOf(c->object(), c) : nullptr;
    return image ? image->sprite() : nullptr;
}

} // namespace Quel
