/*
 * Builds a label's text from its object's name and description lines, then places and styles it
 * from the nearest settings component found at or above it. Refreshing the settings refreshes each
 * label found below them. The text is set before the settings are looked up, so a label without
 * settings still gets its words but keeps its old place and look.
 */
#include "foundation/core/Description.h"

#include "foundation/helpers/EntityEx.h"
#include "foundation/helpers/TextEx.h"

#include "engine/core/Log.h"
#include "engine/core/MathQuaternion.h"
#include "engine/core/Type.h"
#include "engine/physics/Layers.h"

#include <algorithm>

REGISTER_TYPE(Quel::DescriptionConfig);
REGISTER_TYPE(Quel::Description);

namespace Quel {

void DescriptionConfig::reflect(engine::Type<DescriptionConfig>& type)
{
    type.field("upOffset", &DescriptionConfig::upOffset)
        .field("alignment", &DescriptionConfig::alignment)
        .field("anchor", &DescriptionConfig::anchor)
        .field("characterSize", &DescriptionConfig::characterSize)
        .field("color", &DescriptionConfig::color)
        .field("layer", &DescriptionConfig::layer)
        .field("angleY", &DescriptionConfig::angleY)
        .method("refresh", &DescriptionConfig::refresh);
}

void DescriptionConfig::refresh()
{
    for (Description* d : object().getComponentsInChildren<Description>(true)) {
        d->refresh();
    }
}

void Description::reflect(engine::Type<Description>& type)
{
    type.field("target", &Description::target)
        .field("descriptionA", &Description::descriptionA)
        .field("descriptionB", &Description::descriptionB)
        .field("descriptionC", &Description::descriptionC)
        .method("refresh", &Description::refresh);
}

void Description::refresh()
{
    std::string text = object().name();
    // Done before the descriptions are added, so their blanks stay: "Oak Tree" with descriptionA
    // "very old" reads "Oak", "Tree", "very old".
    std::replace(text.begin(), text.end(), ' ', '\n');
    for (const std::string* line : {&descriptionA, &descriptionB, &descriptionC}) {
        if (!line->empty()) {
            text += '\n';
            text += *line;
        }
    }
    TextEx::autoSetText(this, text);

    auto* config = getComponentInParent<DescriptionConfig>(true);
    if (!config) {
        engine::Log::error("descriptionConfig == null", this);
        return;
    }
    // Without a target the label keeps its own position and rotation. With one at height 2 and an
    // upOffset of 1.75, it sits at 3.75.
    if (target) {
        transform().setPosition(target->transform().position() + engine::math::kUp * config->upOffset);
        transform().setRotation(engine::math::euler(engine::Vector3(0.0f, config->angleY, 0.0f)));
    }
    if (auto* mesh = getComponent<engine::TextMesh>()) {
        mesh->setAnchor(config->anchor);
        mesh->setAlignment(config->alignment);
        mesh->setCharacterSize(config->characterSize);
        mesh->setColor(config->color);
    } else {
        // Only the styling is skipped here; the layer below is still applied.
        engine::Log::error("textMesh == null", this);
    }
    if (config->layer.empty()) {
        return;
    }
    int layer = engine::Layers::nameToLayer(config->layer);
    // The warning names the config as its object because the layer name is set there, not on the
    // label.
    if (layer < 0) {
        engine::Log::warning("layer == -1  layer=" + config->layer, config);
        return;
    }
    EntityEx::setLayer(&object(), layer);
}

} // namespace Quel
