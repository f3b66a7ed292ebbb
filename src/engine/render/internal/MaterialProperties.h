#pragma once

// One material property as material files and scene skies write it: a number, a colour
// ([r, g, b] or [r, g, b, a]) or a texture ({"resource": "name"}).

#include "engine/core/Codec.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Resources.h"

#include <nlohmann/json.hpp>

#include <string>

namespace engine::materials {

/// Sets the property `key` of `material` from `value`; false (and the material untouched) when the
/// value is none of the three kinds or does not fit a float.
inline bool readProperty(Material& material, const std::string& key, const nlohmann::json& value)
{
    NoReferences none;
    Color color;
    if (value.is_number()) {
        if (!numberFits<float>(value)) {
            return false;
        }
        material.setFloat(key, value.get<float>());
    } else if (value.is_array()) {
        if (!Codec<Color>::decode(value, color, none)) {
            return false;
        }
        material.setColor(key, color);
    } else if (value.is_object() && value.contains("resource") && value["resource"].is_string()) {
        material.setTexture(key, Resources::load<Texture2D>(value["resource"].get<std::string>()));
    } else {
        return false;
    }
    return true;
}

} // namespace engine::materials
