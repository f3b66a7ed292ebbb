/*
 * Looks up the project's physics layers by name and builds the layer masks from them. `awake`
 * fills four layers itself, and the "Awake_" hook then runs `Awake_Vo` and `Awake_trigger` for the
 * other two. The masks are computed from the fields at each call, so they are right only after
 * this step: until then the layers are 0, the default layer.
 */
#include "foundation/core/QuelConfig.h"

#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "engine/physics/Layers.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/helpers/EntityEx.h"

REGISTER_TYPE(Quel::QuelConfig);

namespace Quel {

namespace {
int bit(int layer)
{
    return engine::Layers::bit(layer);
}

int lookUp(const char* name, const char* missing)
{
    const int layer = engine::Layers::nameToLayer(name);
    if (layer == -1) {
        engine::Log::error(missing);
    }
    return layer;
}
} // namespace

void QuelConfig::reflect(engine::Type<QuelConfig>& type)
{
    // The fields and masks are registered under their own names, and so are the two hook methods.
    type.field("sceneObjectLayer", &QuelConfig::sceneObjectLayer)
        .field("sceneObjectIACLayer", &QuelConfig::sceneObjectIACLayer)
        .field("actorLayer", &QuelConfig::actorLayer)
        .field("actorIACLayer", &QuelConfig::actorIACLayer)
        .field("ragrigLayer", &QuelConfig::ragrigLayer)
        .field("triggerLayer", &QuelConfig::triggerLayer)
        .property("defaultLayer", &QuelConfig::defaultLayer)
        .property("ignoreLayer", &QuelConfig::ignoreLayer)
        .property("defaultMask", &QuelConfig::defaultMask)
        .property("ragrigMask", &QuelConfig::ragrigMask)
        .property("actorMask", &QuelConfig::actorMask)
        .property("actorIACMask", &QuelConfig::actorIACMask)
        .property("sceneObjectMask", &QuelConfig::sceneObjectMask)
        .property("sceneObjectIACMask", &QuelConfig::sceneObjectIACMask)
        .property("triggerMask", &QuelConfig::triggerMask)
        .property("groundMask", &QuelConfig::groundMask)
        .property("grabMask", &QuelConfig::grabMask)
        .method("Awake_Vo", &QuelConfig::Awake_Vo)
        .method("Awake_trigger", &QuelConfig::Awake_trigger)
        // The layers are known before the characters (-20) and the application object (0) are made.
        .creationOrder(-40);
}

void QuelConfig::awake()
{
    // The base step comes before the lookups and the hook, so that "Awake_" methods run after it.
    Singleton::awake();
    sceneObjectLayer = lookUp("sceneObject", "objectLayer == -1");
    sceneObjectIACLayer = lookUp("sceneObjectIAC", "sceneObjectIACLayer == -1");
    actorLayer = lookUp("actor", "actorLayer == -1");
    actorIACLayer = lookUp("actorIAC", "actorIACLayer == -1");
    // Sent last, so the hook methods of other scripts on the object can already use the four
    // layers above. They should not count on `ragrigLayer` or `triggerLayer`, which are set during
    // this same call.
    EntityEx::sendMessagePrefix(this, "Awake_");
}

void QuelConfig::Awake_Vo()
{
    ragrigLayer = engine::Layers::nameToLayer("Ragrig");
    if (ragrigLayer < 0) {
        engine::Log::error("ragrigLayer < 0");
    }
}

void QuelConfig::Awake_trigger()
{
    triggerLayer = engine::Layers::nameToLayer("trigger");
    if (triggerLayer == -1) {
        engine::Log::error("triggerLayer == -1");
    }
}

int QuelConfig::ragrigMask() const
{
    return bit(ragrigLayer);
}

int QuelConfig::actorMask() const
{
    // Layers 8 and 9 would give 256 | 512 = 768, a mask that matches either one.
    return bit(actorLayer) | bit(actorIACLayer);
}

int QuelConfig::actorIACMask() const
{
    return bit(actorIACLayer);
}

int QuelConfig::sceneObjectMask() const
{
    return bit(sceneObjectLayer) | bit(sceneObjectIACLayer);
}

int QuelConfig::sceneObjectIACMask() const
{
    return bit(sceneObjectIACLayer);
}

int QuelConfig::triggerMask() const
{
    return bit(triggerLayer);
}

int QuelConfig::groundMask() const
{
    // The "IAC" twins are left out, so a body held in "sceneObjectIAC" doesn't count as ground.
    return defaultMask() | bit(actorLayer) | bit(sceneObjectLayer);
}

int QuelConfig::grabMask() const
{
    // Uses this object's own layers while no configuration is registered.
    const QuelConfig* c = singleton() ? singleton() : this;
    return defaultMask() | bit(c->sceneObjectLayer) | bit(c->sceneObjectIACLayer) | bit(c->ragrigLayer);
}

engine::ParticleSystem* QuelConfig::rigidbodyHitFx() const
{
    // Searched by name at each call and not kept, so callers that need it often should hold the
    // result.
    return EntityEx::find<engine::ParticleSystem>(&transform(), "rigidbodyHitFx");
}

} // namespace Quel
