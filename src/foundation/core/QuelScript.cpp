/*
 * Registers the otherwise empty script base with the engine's types.
 */
#include "foundation/core/QuelScript.h"

#include "engine/core/Type.h"

REGISTER_TYPE(Quel::QuelScript);
