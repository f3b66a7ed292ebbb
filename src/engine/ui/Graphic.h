#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIMesh.h"

namespace engine {

class Canvas;
class Texture;

/// Something a canvas draws: a mesh in its rectangle, one colour over it, and whether pointers can
/// hit it. Draw order is hierarchy order under the canvas; later graphics are on top.
class Graphic : public Component, public IRectTransformDimensionsListener {
public:
    Color color() const { return color_; }
    void setColor(const Color& color);
    /// Pointers hit it (inside its rectangle); false lets them through to what is behind.
    bool raycastTarget = true;

    /// The tint that controls lay over the colour (pressed, disabled, a toggle's mark), white
    /// unless a control set it.
    Color tint() const { return tint_; }
    /// Fades the tint to `target` over `duration` seconds of unscaled time (at once for 0).
    void crossFadeTint(const Color& target, float duration);

    RectTransform& rectTransform() const;
    /// The nearest enabled canvas above, nullptr when there is none.
    Canvas* canvas() const;

    /// The texture it samples; nullptr for the UI atlas, which holds glyphs and a white texel.
    virtual Texture* mainTexture() const { return nullptr; }

    /// Its mesh for a canvas of this many screen pixels per unit, made anew when something changed.
    const UIMesh& mesh(float pixelsPerUnit);
    /// The mesh must be made again before it is drawn.
    void setVerticesDirty();
    /// Its layout sizes may have changed.
    void setLayoutDirty();

    void onRectTransformDimensionsChange() override;

    static void reflect(Type<Graphic>& type);

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onTransformParentChanged() override;

    /// Fills the mesh in the graphic's own space; by default its rectangle in its colour.
    virtual void populateMesh(UIMesh& mesh, float pixelsPerUnit);
    /// Whether the mesh made for `pixelsPerUnit` is still good (texts check their atlas here).
    virtual bool meshValid(float pixelsPerUnit) const;
    float meshPixelsPerUnit() const { return meshPixelsPerUnit_; }

private:
    friend class UISystem;
    /// Steps a fading tint; false once it has arrived.
    bool stepTint(float dt);

    Color color_ = Color::white;
    Color tint_ = Color::white;
    Color tintFrom_ = Color::white;
    Color tintTo_ = Color::white;
    float tintTime_ = 0.0f;
    float tintDuration_ = 0.0f;
    UIMesh mesh_;
    bool verticesDirty_ = true;
    float meshPixelsPerUnit_ = 0.0f;
};

} // namespace engine
