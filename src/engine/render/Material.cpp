/*
 * Holds a shader and a list of named values that override its defaults. The property setters go
 * through slot, which finds or creates the named value and takes a new version; the getters look
 * in the list first and, for colours and numbers, go on to the shader's declared default and then
 * a constant. shader_ is dereferenced without a check, so both constructors set it.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "engine/render/Shader.h"

REGISTER_TYPE(engine::Material);

namespace engine {

namespace {
// One counter for all materials, so writes to two different materials do not yield the same
// version. It starts at 1, as 0 is a material's initial value.
uint64_t gNextVersion = 1;
}

void Material::reflect(Type<Material>& type)
{
    type.property("renderQueue", &Material::renderQueue, &Material::setRenderQueue);
}

Material::Material(std::string_view shaderName)
{
    name = std::string(shaderName);
    setShader(shaderName);
}

Material::Material(const Material* source)
{
    if (!source) {
        setShader("lit");
        return;
    }
    name = source->name + " (Instance)";
    shader_ = source->shader_;
    renderQueue_ = source->renderQueue_;
    values_ = source->values_;
    // The copy takes a version of its own, so it cannot be mistaken for its source.
    version_ = gNextVersion++;
}

void Material::setShader(std::string_view shaderName)
{
    const Shader* s = Shader::find(shaderName);
    if (!s) {
        Log::error("Material: no shader \"" + std::string(shaderName) + "\", using \"lit\"", this);
        s = Shader::find("lit");
    }
    // values_ is left alone, so properties set under the old shader carry over.
    shader_ = s;
    version_ = gNextVersion++;
}

int Material::renderQueue() const
{
    return renderQueue_ >= 0 ? renderQueue_ : shader_->renderQueue;
}

bool Material::hasProperty(std::string_view name) const
{
    return shader_->property(name) != nullptr;
}

Material::Value* Material::find(std::string_view name)
{
    for (Value& v : values_) {
        if (v.name == name) {
            return &v;
        }
    }
    return nullptr;
}

const Material::Value* Material::find(std::string_view name) const
{
    return const_cast<Material*>(this)->find(name);
}

Material::Value& Material::slot(std::string_view name, ShaderPropertyType type)
{
    // The reference returned points into values_, so use it before the next slot call, which may
    // grow the vector and move its elements.
    version_ = gNextVersion++;
    if (Value* v = find(name)) {
        v->type = type;
        return *v;
    }
    Value v;
    v.name = std::string(name);
    v.type = type;
    // Starting from the shader's defaults keeps the fields the caller does not write: after
    // setFloat, getColor of the same name still gives the declared colour.
    if (const ShaderProperty* p = shader_->property(name)) {
        v.color = p->color;
        v.number = p->value;
    }
    values_.push_back(std::move(v));
    return values_.back();
}

void Material::setColor(std::string_view name, const Color& c)
{
    slot(name, ShaderPropertyType::Color).color = c;
}

Color Material::getColor(std::string_view name) const
{
    if (const Value* v = find(name)) {
        return v->color;
    }
    if (const ShaderProperty* p = shader_->property(name)) {
        return p->color;
    }
    return Color::black;
}

void Material::setFloat(std::string_view name, float v)
{
    slot(name, ShaderPropertyType::Float).number = v;
}

float Material::getFloat(std::string_view name) const
{
    if (const Value* v = find(name)) {
        return v->number;
    }
    if (const ShaderProperty* p = shader_->property(name)) {
        return p->value;
    }
    return 0.0f;
}

void Material::setTexture(std::string_view name, Texture* texture)
{
    slot(name, ShaderPropertyType::Texture).texture = texture;
}

Texture* Material::getTexture(std::string_view name) const
{
    const Value* v = find(name);
    return v ? v->texture.get() : nullptr;
}

void Material::setTextureOffset(std::string_view name, const Vector2& offset)
{
    // Scale sits in x and y, offset in z and w: offset (0.5, 0) on a new value gives (1, 1, 0.5,
    // 0). A texture already set stays.
    Value& v = slot(name, ShaderPropertyType::Texture);
    v.scaleOffset.z = offset.x;
    v.scaleOffset.w = offset.y;
}

void Material::setTextureScale(std::string_view name, const Vector2& scale)
{
    Value& v = slot(name, ShaderPropertyType::Texture);
    v.scaleOffset.x = scale.x;
    v.scaleOffset.y = scale.y;
}

Vector2 Material::getTextureOffset(std::string_view name) const
{
    const Value* v = find(name);
    return v ? Vector2(v->scaleOffset.z, v->scaleOffset.w) : Vector2(0.0f);
}

Vector2 Material::getTextureScale(std::string_view name) const
{
    const Value* v = find(name);
    return v ? Vector2(v->scaleOffset.x, v->scaleOffset.y) : Vector2(1.0f);
}

} // namespace engine
