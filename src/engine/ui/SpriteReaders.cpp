// How sprites are read by name from the resources folder: "ui/button" is "ui/button.sprite.json"
// when there is one, else all of the picture "ui/button.png". A sprite file names its texture (a
// resource) and may give the rectangle, pivot, pixels per unit and the borders that slicing keeps:
//
//     {"texture": "ui/button", "rect": [0, 0, 96, 96], "pivot": [0.5, 0.5], "pixelsPerUnit": 100,
//      "border": [40, 48, 40, 40]}

#include "engine/core/Codec.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneReader.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {

// Reads exactly `n` numbers into `out`, which must have room for them. An array of another length,
// or an element that does not fit a float, gives false.
bool floats(const nlohmann::json& j, std::size_t n, float* out)
{
    if (!j.is_array() || j.size() != n) {
        return false;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (!numberFits<float>(j[i])) {
            return false;
        }
        out[i] = j[i].get<float>();
    }
    return true;
}

// Loads a texture for use by sprites, or gives null. The wrap mode is set on the texture object
// itself, so whatever else uses that object sees it too.
Texture2D* uiTexture(const std::string& name)
{
    Texture2D* t = Resources::load<Texture2D>(name);
    if (t) {
        // Slices sample up to their edges; wrapping would bleed the far edge in.
        t->setWrapMode(TextureWrapMode::Clamp);
    }
    return t;
}

// Builds a sprite from its JSON description. Without a readable object or a texture there is no
// sprite and the result is null; a malformed rectangle, pivot, border or pixels-per-unit is logged
// and the sprite is still made.
std::unique_ptr<Instance> readSpriteFile(std::span<const uint8_t> bytes, const std::string& name,
                                         const std::string& origin)
{
    auto doc = SceneReader::parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                  origin);
    if (!doc) {
        return nullptr;
    }
    // A file such as `[1, 2]` is valid JSON but has no members to look up.
    if (!doc->is_object()) {
        Log::error("sprite is no JSON object  path=" + origin);
        return nullptr;
    }
    // Starts as the sprite's own name, the default for a file without a `texture` member.
    std::string textureName = name;
    if (!readMember(*doc, "texture", textureName)) {
        Log::error("texture is no resource name  path=" + origin);
        return nullptr;
    }
    Texture2D* texture = uiTexture(textureName);
    if (!texture) {
        Log::error("texture == null  texture=" + textureName + "  path=" + origin);
        return nullptr;
    }
    // The default rectangle is the whole picture, which is why the texture has to be loaded first:
    // a 256 by 128 picture gives 0, 0, 256, 128.
    float rect[4] = {0.0f, 0.0f, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    float pivot[2] = {0.5f, 0.5f};
    float border[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    float ppu = 100.0f;
    // A missing member passes silently and keeps the default; the error is for one that is present
    // but malformed. Pivot and border work the same way.
    if (auto it = doc->find("rect"); it != doc->end() && !floats(*it, 4, rect)) {
        Log::error("rect is no [x, y, width, height]  path=" + origin);
    }
    if (auto it = doc->find("pivot"); it != doc->end() && !floats(*it, 2, pivot)) {
        Log::error("pivot is no [x, y]  path=" + origin);
    }
    if (auto it = doc->find("border"); it != doc->end() && !floats(*it, 4, border)) {
        Log::error("border is no [left, bottom, right, top]  path=" + origin);
    }
    if (!readMember(*doc, "pixelsPerUnit", ppu)) {
        Log::error("pixelsPerUnit is no number  path=" + origin);
    }
    auto sprite = std::make_unique<Sprite>(texture, Rect{rect[0], rect[1], rect[2], rect[3]},
                                           Vector2(pivot[0], pivot[1]), ppu);
    // The order is left, bottom, right, top, so `[40, 48, 40, 40]` keeps 48 at the bottom and 40
    // on the other sides.
    sprite->setBorder(Vector4(border[0], border[1], border[2], border[3]));
    sprite->name = name;
    return sprite;
}

// Makes a sprite of a whole picture. The bytes go unused because the picture is loaded by name as
// a `Texture2D` resource, which the sprite then refers to. Pivot, pixels per unit and border are
// left to the defaults of `Sprite`.
std::unique_ptr<Instance> readSpritePicture(std::span<const uint8_t>, const std::string& name,
                                            const std::string& origin)
{
    Texture2D* texture = uiTexture(name);
    if (!texture) {
        Log::error("texture == null  path=" + origin);
        return nullptr;
    }
    auto sprite = std::make_unique<Sprite>(texture, Rect{0.0f, 0.0f, static_cast<float>(texture->width()),
                                                         static_cast<float>(texture->height())});
    sprite->name = name;
    return sprite;
}

// Registers both readers as a side effect of initializing this constant during static
// initialization; its value is not used. Everything here has internal linkage, so no other code
// can refer to it by name, and the readers exist only in a program that links this object file in.
[[maybe_unused]] const bool kReaders = [] {
    Resources::registerReader<Sprite>({".sprite.json"}, readSpriteFile);
    Resources::registerReader<Sprite>({".png", ".jpg", ".jpeg"}, readSpritePicture);
    return true;
}();

} // namespace
} // namespace engine
