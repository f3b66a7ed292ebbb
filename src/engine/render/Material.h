#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/RenderResource.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class Shader;
template <class T>
class Type;

/// A shader and its property values by name. Properties the shader does not declare may be set
/// and read back, and are ignored when drawing.
class Material : public RenderResource {
public:
    /// An unknown shader name is logged and "lit" is used.
    explicit Material(std::string_view shaderName = "lit");
    /// A copy of `source`: same shader, same values.
    explicit Material(const Material* source);

    const Shader& shader() const { return *shader_; }
    void setShader(std::string_view shaderName);
    /// The shader's queue unless set (>= 0) here.
    int renderQueue() const;
    void setRenderQueue(int queue) { renderQueue_ = queue; }

    bool hasProperty(std::string_view name) const;
    void setColor(std::string_view name, const Color& c);
    /// The value set, else the shader's default, else black.
    Color getColor(std::string_view name) const;
    void setFloat(std::string_view name, float v);
    float getFloat(std::string_view name) const;
    void setTexture(std::string_view name, Texture* texture);
    Texture* getTexture(std::string_view name) const;
    /// Texture coordinates are uv * scale + offset.
    void setTextureOffset(std::string_view name, const Vector2& offset);
    void setTextureScale(std::string_view name, const Vector2& scale);
    Vector2 getTextureOffset(std::string_view name) const;
    Vector2 getTextureScale(std::string_view name) const;

    /// "_Color", "_MainTex" and its offset and scale.
    Color color() const { return getColor("_Color"); }
    void setColor(const Color& c) { setColor("_Color", c); }
    Texture* mainTexture() const { return getTexture("_MainTex"); }
    void setMainTexture(Texture* t) { setTexture("_MainTex", t); }
    Vector2 mainTextureOffset() const { return getTextureOffset("_MainTex"); }
    void setMainTextureOffset(const Vector2& v) { setTextureOffset("_MainTex", v); }
    Vector2 mainTextureScale() const { return getTextureScale("_MainTex"); }
    void setMainTextureScale(const Vector2& v) { setTextureScale("_MainTex", v); }

    /// Moves on with every write; the renderer uploads uniforms again only then.
    uint64_t version() const { return version_; }

    struct Value {
        std::string name;
        ShaderPropertyType type;
        Color color;
        float number = 0.0f;
        Ref<Texture> texture;
        Vector4 scaleOffset{1.0f, 1.0f, 0.0f, 0.0f};
    };
    const std::vector<Value>& values() const { return values_; }

    static void reflect(Type<Material>& type);

private:
    Value* find(std::string_view name);
    const Value* find(std::string_view name) const;
    Value& slot(std::string_view name, ShaderPropertyType type);

    const Shader* shader_ = nullptr;
    int renderQueue_ = -1;
    std::vector<Value> values_;
    uint64_t version_ = 0;
};

} // namespace engine
