/*
 * Reads and writes shader properties across the mesh renderers of one object and its active
 * descendants. Each call collects the renderers afresh, so nothing is cached between calls. Writes
 * visit every renderer found, while reads take the first one's material. The component overloads
 * reduce to the object ones, and the fluent proxy keeps just an object and a chosen colour
 * property, passing its work to the static methods or, for a single channel, to its own loop.
 */
#include "foundation/helpers/MaterialsProxy.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace Quel {

using engine::Color;
using engine::Material;
using engine::MeshRenderer;
using engine::Object;

namespace {

// A null object gives an empty list, which makes the setters do nothing and sends the getters down
// their logged fallback.
std::vector<MeshRenderer*> renderersOf(Object* self)
{
    return self ? self->getComponentsInChildren<MeshRenderer>(false) : std::vector<MeshRenderer*>();
}

/// The first renderer's own material, logged when there is none.
Material* firstMaterial(Object* self)
{
    std::vector<MeshRenderer*> renderers = renderersOf(self);
    if (renderers.empty()) {
        engine::Log::error("renderer == null", self);
        return nullptr;
    }
    return renderers.front()->material();
}

// Lets the component overloads pass a null on as a null object instead of dereferencing it.
Object* objectOf(engine::Component* c)
{
    return c ? &c->object() : nullptr;
}

} // namespace

// The names are string literals, so the returned view stays valid for good. A new enumerator needs
// its own case here, otherwise it falls through to "None".
std::string_view MaterialsProxy::propertyName(Property property)
{
    switch (property) {
    case Property::None:
        return "None";
    case Property::_Color:
        return "_Color";
    case Property::_TintColor:
        return "_TintColor";
    case Property::_Tint:
        return "_Tint";
    case Property::_SpecColor:
        return "_SpecColor";
    case Property::_EmisColor:
        return "_EmisColor";
    case Property::_Emission:
        return "_Emission";
    case Property::_ReflectColor:
        return "_ReflectColor";
    case Property::_Shininess:
        return "_Shininess";
    case Property::_InvFade:
        return "_InvFade";
    case Property::_Parallax:
        return "_Parallax";
    case Property::_EmissionLM:
        return "_EmissionLM";
    case Property::_Cutoff:
        return "_Cutoff";
    case Property::mainTextureOffset:
        return "mainTextureOffset";
    case Property::mainTextureScale:
        return "mainTextureScale";
    }
    return "None";
}

// Replaces the whole colour, alpha included, on every renderer; to change one component and keep
// the rest, use the proxy's channel setters.
void MaterialsProxy::setMaterialsColor(Object* self, Property property, const Color& color)
{
    for (MeshRenderer* r : renderersOf(self)) {
        r->material()->setColor(propertyName(property), color);
    }
}

void MaterialsProxy::setMaterialsColor(engine::Component* self, Property property, const Color& color)
{
    setMaterialsColor(objectOf(self), property, color);
}

void MaterialsProxy::setMaterialsFloat(Object* self, Property property, float value)
{
    for (MeshRenderer* r : renderersOf(self)) {
        r->material()->setFloat(propertyName(property), value);
    }
}

void MaterialsProxy::setMaterialsFloat(engine::Component* self, Property property, float value)
{
    setMaterialsFloat(objectOf(self), property, value);
}

Color MaterialsProxy::getMaterialColor(Object* self, Property property)
{
    Material* m = firstMaterial(self);
    // Black stands for "no renderer" as well as for a real black, so the result alone can't tell
    // the two apart.
    return m ? m->getColor(propertyName(property)) : Color();
}

Color MaterialsProxy::getMaterialColor(engine::Component* self, Property property)
{
    return getMaterialColor(objectOf(self), property);
}

float MaterialsProxy::getMaterialFloat(Object* self, Property property)
{
    Material* m = firstMaterial(self);
    return m ? m->getFloat(propertyName(property)) : 0.0f;
}

float MaterialsProxy::getMaterialFloat(engine::Component* self, Property property)
{
    return getMaterialFloat(objectOf(self), property);
}

// The proxy is returned by value and its setters return references to it. A chain within one
// statement is fine, but to keep the proxy, store a copy: a reference bound to the end of the
// chain dangles once the statement ends.
MaterialsProxy::_Proxy MaterialsProxy::materialsProxy(engine::Component* self)
{
    return _Proxy(objectOf(self));
}

// Reads, changes and writes back each renderer's own colour, so parts of different colours stay
// different. With a(0.5), a part at (0.2, 0.4, 0.6, 1) becomes (0.2, 0.4, 0.6, 0.5). A colour must
// be picked first, since the property is otherwise "None", and the index must be 0 to 3 because it
// goes straight into the array.
MaterialsProxy::_Proxy& MaterialsProxy::_Proxy::channel(int index, float v)
{
    const std::string_view name = propertyName(colorProperty);
    for (MeshRenderer* r : renderersOf(_self.get())) {
        Material* m = r->material();
        Color c = m->getColor(name);
        float* channels[] = {&c.r, &c.g, &c.b, &c.a};
        *channels[index] = v;
        m->setColor(name, c);
    }
    return *this;
}

MaterialsProxy::_Proxy& MaterialsProxy::_Proxy::r(float v)
{
    return channel(0, v);
}
MaterialsProxy::_Proxy& MaterialsProxy::_Proxy::g(float v)
{
    return channel(1, v);
}
MaterialsProxy::_Proxy& MaterialsProxy::_Proxy::b(float v)
{
    return channel(2, v);
}
MaterialsProxy::_Proxy& MaterialsProxy::_Proxy::a(float v)
{
    return channel(3, v);
}

// Reports the first renderer's colour, which need not match the others after a channel setter.
Color MaterialsProxy::_Proxy::rgba() const
{
    return getMaterialColor(_self.get(), colorProperty);
}

MaterialsProxy::_Proxy& MaterialsProxy::_Proxy::rgba(const Color& c)
{
    setMaterialsColor(_self.get(), colorProperty, c);
    return *this;
}

float MaterialsProxy::_Proxy::get(Property p) const
{
    return getMaterialFloat(_self.get(), p);
}

MaterialsProxy::_Proxy& MaterialsProxy::_Proxy::set(Property p, float v)
{
    setMaterialsFloat(_self.get(), p, v);
    return *this;
}

} // namespace Quel
