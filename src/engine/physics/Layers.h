#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

/// The project's 32 physics layers: their names and which pairs of layers collide. An object's
/// layer (Object::layer) picks its row; a change of layer, name or matrix takes effect in collision
/// filtering and in queries at once. One table for the whole process, main thread only.
///
/// Masks are 32-bit with one bit a layer. `bit` masks the shift count to 5 bits, so bit(-1), the
/// mask of a missing layer, is bit 31 and never undefined behaviour.
class Layers {
public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRaycast = 2;
    /// Every layer.
    static constexpr int kAll = -1;
    /// What queries see when no mask is given: every layer but the ignore layer.
    static constexpr int kDefaultQuery = ~(1 << kIgnoreRaycast);

    /// The layer of that name, -1 when there is none (the empty name is never a layer).
    static int nameToLayer(std::string_view name);
    /// The name of a layer, empty when it has none or `layer` is outside 0..31.
    static const std::string& layerToName(int layer);
    /// Names a layer (empty unnames it). Out-of-range layers are logged and ignored.
    static void setName(int layer, std::string name);

    /// 1 shifted left by (layer mod 32), as a signed 32-bit mask.
    static int bit(int layer) { return static_cast<int>(1u << (static_cast<unsigned>(layer) & 31u)); }
    /// The mask of the named layers; a missing name adds nothing.
    static int mask(std::initializer_list<std::string_view> names);

    /// Whether objects on the two layers collide; false when either is outside 0..31.
    static bool collides(int a, int b);
    /// Sets one cell of the matrix and its mirror. Out-of-range layers are logged and ignored.
    static void setCollides(int a, int b, bool collide);
    /// The layers that `layer` collides with, as a mask; 0 outside 0..31.
    static int collisionMask(int layer);

    /// The game's own layers and matrix, as shipped.
    static void resetToDefaults();

    /// Moves on with every change of a name or a matrix cell.
    static uint32_t version();
};

} // namespace engine
