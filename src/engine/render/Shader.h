#pragma once

#include "engine/core/Color.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class ShaderPropertyType { Color, Float, Texture };

/// A property a shader reads, with the value a new material starts from.
struct ShaderProperty {
    std::string name;
    ShaderPropertyType type = ShaderPropertyType::Float;
    Color color;
    float value = 0.0f;
};

/// How the blend and depth stages treat a shader's pixels.
enum class BlendMode { Opaque, Alpha, Additive };

/// One of the built-in shaders: "lit", "unlit", "sky", "ui", "text", "particles", "transition".
/// The GL program is built where it is first drawn.
class Shader {
public:
    std::string name;
    /// Opaque geometry draws at 2000, the sky at 1000, transparent things from 3000 on, back to front.
    int renderQueue = 2000;
    BlendMode blend = BlendMode::Opaque;
    bool writesDepth = true;
    bool cullsBackFaces = true;
    std::vector<ShaderProperty> properties;
    std::string vertexSource;
    std::string fragmentSource;

    const ShaderProperty* property(std::string_view name) const;

    /// The built-in shader of that name, nullptr when there is none.
    static const Shader* find(std::string_view name);
    static std::vector<std::string> names();
};

} // namespace engine
