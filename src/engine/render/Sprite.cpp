/*
 * Cuts a rectangle out of a texture and answers where it lies in the texture and how large it is
 * in the world. The constructor clips the rectangle first; setBorder(), textureRect() and bounds()
 * then work from the clipped one. Without a texture, its size counts as 1 x 1.
 */
#include "engine/render/Sprite.h"

#include "engine/core/Type.h"

#include <algorithm>

namespace engine {

// Registered so that scene data can name sprites as resources: {"resource": "ui/button"}.
REGISTER_TYPE(engine::Sprite);

Sprite::Sprite(Texture* texture, const Rect& rect, const Vector2& pivot, float pixelsPerUnit)
    : texture_(texture), pivot_(pivot), pixelsPerUnit_(pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f)
{
    float w = texture ? static_cast<float>(texture->width()) : 1.0f;
    float h = texture ? static_cast<float>(texture->height()) : 1.0f;
    float x0 = std::clamp(rect.x, 0.0f, w);
    float y0 = std::clamp(rect.y, 0.0f, h);
    // Clamped from x0 up, so the width can't go negative: x = 50, width = 30 on a 64 pixel wide
    // texture gives 50..64, width 14.
    float x1 = std::clamp(rect.x + rect.width, x0, w);
    float y1 = std::clamp(rect.y + rect.height, y0, h);
    rect_ = Rect{x0, y0, x1 - x0, y1 - y0};
    name = texture ? texture->name : std::string("Sprite");
}

void Sprite::setBorder(const Vector4& border)
{
    border_ = glm::clamp(border, Vector4(0.0f), Vector4(rect_.width, rect_.height, rect_.width, rect_.height));
}

Rect Sprite::textureRect() const
{
    Texture* t = texture_.get();
    float w = t ? static_cast<float>(t->width()) : 1.0f;
    float h = t ? static_cast<float>(t->height()) : 1.0f;
    return Rect{rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h};
}

Bounds Sprite::bounds() const
{
    Vector2 size = Vector2(rect_.width, rect_.height) / pixelsPerUnit_;
    // A pivot of (0, 0) on a 2 x 1 metre sprite puts the centre at (1, 0.5), with half sizes (1,
    // 0.5).
    Vector2 centre = (Vector2(0.5f) - pivot_) * size;
    return Bounds{Vector3(centre, 0.0f), Vector3(size * 0.5f, 0.0f)};
}

} // namespace engine
