#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/RenderResource.h"
#include "engine/render/Texture.h"

namespace engine {

/// A rectangle of a texture with a pivot, as images and sprites show it.
class Sprite : public RenderResource {
public:
    /// `rect` in texture pixels from the bottom left (clipped to the texture); `pivot` as fractions
    /// of the rectangle, (0.5, 0.5) its centre; `pixelsPerUnit` texture pixels per metre.
    Sprite(Texture* texture, const Rect& rect, const Vector2& pivot = Vector2(0.5f),
           float pixelsPerUnit = 100.0f);

    Texture* texture() const { return texture_.get(); }
    const Rect& rect() const { return rect_; }
    Vector2 pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    /// Texture pixels at each edge (left, bottom, right, top) that a sliced image keeps at their size
    /// while it stretches the middle.
    Vector4 border() const { return border_; }
    void setBorder(const Vector4& border);
    /// The rectangle in texture coordinates, 0..1.
    Rect textureRect() const;
    /// Size in metres, pivot at the origin.
    Bounds bounds() const;

private:
    Ref<Texture> texture_;
    Rect rect_;
    Vector2 pivot_;
    float pixelsPerUnit_;
    Vector4 border_{0.0f};
};

} // namespace engine
