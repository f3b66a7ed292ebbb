#pragma once

#include "engine/core/Color.h"
#include "engine/core/Ref.h"

#include <string_view>

namespace engine {
class Component;
class Object;
} // namespace engine

namespace Quel {

/// Colour and float shader properties on every mesh renderer of an object and its active
/// descendants: set on each renderer's own material copy, read from the first renderer found.
/// Reading with no renderer there logs "renderer == null" and gives black or 0.
///
///     MaterialsProxy::materialsProxy(this).MainColor().a(0.5f); // fade every part, keep its colour
class MaterialsProxy {
public:
    /// The properties one object's renderers share, chosen fluently.
    class _Proxy {
    public:
        /// The shader property of each is its enumerator's name.
        enum class Property {
            None = 0,
            _Color = 1,
            _TintColor = 2,
            _Tint = 3,
            _SpecColor = 4,
            _EmisColor = 5,
            _Emission = 6,
            _ReflectColor = 7,
            _Shininess = 8,
            _InvFade = 9,
            _Parallax = 10,
            _EmissionLM = 11,
            _Cutoff = 12,
            mainTextureOffset = 13,
            mainTextureScale = 14,
        };

        explicit _Proxy(engine::Object* self) : _self(self) {}

        engine::Ref<engine::Object> _self;
        Property colorProperty = Property::None; ///< The colour the channels below act on.

        // Colour choices.
        _Proxy& MainColor() { return pick(Property::_Color); }
        _Proxy& _Color() { return pick(Property::_Color); }
        _Proxy& TintColor() { return pick(Property::_TintColor); }
        _Proxy& _TintColor() { return pick(Property::_TintColor); }
        _Proxy& _Tint() { return pick(Property::_Tint); }
        _Proxy& SpecularColor() { return pick(Property::_SpecColor); }
        _Proxy& _SpecColor() { return pick(Property::_SpecColor); }
        _Proxy& EmissiveColor() { return pick(Property::_EmisColor); }
        _Proxy& _EmisColor() { return pick(Property::_EmisColor); }
        _Proxy& _Emission() { return pick(Property::_Emission); }
        _Proxy& ReflectionColor() { return pick(Property::_ReflectColor); }
        _Proxy& _ReflectColor() { return pick(Property::_ReflectColor); }

        // Channels of the chosen colour: setting one keeps each renderer's other channels.
        float r() const { return rgba().r; }
        _Proxy& r(float v);
        float g() const { return rgba().g; }
        _Proxy& g(float v);
        float b() const { return rgba().b; }
        _Proxy& b(float v);
        float a() const { return rgba().a; }
        _Proxy& a(float v);
        engine::Color rgba() const;
        _Proxy& rgba(const engine::Color& c);

        // Float properties.
        float Shininess() const { return get(Property::_Shininess); }
        _Proxy& Shininess(float v) { return set(Property::_Shininess, v); }
        float _Shininess() const { return get(Property::_Shininess); }
        _Proxy& _Shininess(float v) { return set(Property::_Shininess, v); }
        float SoftParticlesFactor() const { return get(Property::_InvFade); }
        _Proxy& SoftParticlesFactor(float v) { return set(Property::_InvFade, v); }
        float _InvFade() const { return get(Property::_InvFade); }
        _Proxy& _InvFade(float v) { return set(Property::_InvFade, v); }
        float Height() const { return get(Property::_Parallax); }
        _Proxy& Height(float v) { return set(Property::_Parallax, v); }
        float _Parallax() const { return get(Property::_Parallax); }
        _Proxy& _Parallax(float v) { return set(Property::_Parallax, v); }
        float Emission() const { return get(Property::_EmissionLM); }
        _Proxy& Emission(float v) { return set(Property::_EmissionLM, v); }
        float _EmissionLM() const { return get(Property::_EmissionLM); }
        _Proxy& _EmissionLM(float v) { return set(Property::_EmissionLM, v); }
        float AlphaCutoff() const { return get(Property::_Cutoff); }
        _Proxy& AlphaCutoff(float v) { return set(Property::_Cutoff, v); }
        float _Cutoff() const { return get(Property::_Cutoff); }
        _Proxy& _Cutoff(float v) { return set(Property::_Cutoff, v); }

    private:
        _Proxy& pick(Property p)
        {
            colorProperty = p;
            return *this;
        }
        /// Changes one channel (0..3) on every renderer.
        _Proxy& channel(int index, float v);
        float get(Property p) const;
        _Proxy& set(Property p, float v);
    };
    using Property = _Proxy::Property;

    static std::string_view propertyName(Property property);

    static void setMaterialsColor(engine::Object* self, Property property, const engine::Color& color);
    static void setMaterialsColor(engine::Component* self, Property property, const engine::Color& color);
    static void setMaterialsFloat(engine::Object* self, Property property, float value);
    static void setMaterialsFloat(engine::Component* self, Property property, float value);
    static engine::Color getMaterialColor(engine::Object* self, Property property);
    static engine::Color getMaterialColor(engine::Component* self, Property property);
    static float getMaterialFloat(engine::Object* self, Property property);
    static float getMaterialFloat(engine::Component* self, Property property);

    static _Proxy materialsProxy(engine::Object* self) { return _Proxy(self); }
    static _Proxy materialsProxy(engine::Component* self);
};

} // namespace Quel
