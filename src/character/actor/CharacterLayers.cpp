/*
 * Looks up the character's physics layers and combines them into bit masks. The masks are built
 * from the layer functions, so both follow the same source, and nothing is cached: a configuration
 * registered later counts from the next call.
 */
#include "character/actor/CharacterLayers.h"

#include "engine/physics/Layers.h"
#include "foundation/core/QuelConfig.h"

namespace Character {

namespace {

using engine::Layers;

const Quel::QuelConfig* config()
{
    return Quel::QuelConfig::singleton();
}

} // namespace

int CharacterLayers::actor()
{
    return config() ? config()->actorLayer : Layers::nameToLayer("actor");
}

int CharacterLayers::actorIAC()
{
    return config() ? config()->actorIACLayer : Layers::nameToLayer("actorIAC");
}

int CharacterLayers::sceneObject()
{
    return config() ? config()->sceneObjectLayer : Layers::nameToLayer("sceneObject");
}

int CharacterLayers::sceneObjectIAC()
{
    return config() ? config()->sceneObjectIACLayer : Layers::nameToLayer("sceneObjectIAC");
}

int CharacterLayers::ragrig()
{
    return config() ? config()->ragrigLayer : Layers::nameToLayer("Ragrig");
}

// With layers 8 and 9, for example, the mask is 256 + 512 = 768.
int CharacterLayers::sceneObjectMask()
{
    return Layers::bit(sceneObject()) | Layers::bit(sceneObjectIAC());
}

int CharacterLayers::sceneObjectIACMask()
{
    return Layers::bit(sceneObjectIAC());
}

int CharacterLayers::groundMask()
{
    // Ragrig is left out because VoActor's ground rays start at the rig's own bodies.
    return defaultMask() | Layers::bit(actor()) | Layers::bit(sceneObject());
}

int CharacterLayers::grabMask()
{
    return defaultMask() | Layers::bit(sceneObject()) | Layers::bit(sceneObjectIAC()) | Layers::bit(ragrig());
}

} // namespace Character
