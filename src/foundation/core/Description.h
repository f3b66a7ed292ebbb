#pragma once

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Script.h"
#include "engine/render/TextMesh.h"

#include <string>

namespace Quel {

/// How the `Description` labels below it look. `refresh` applies it to all of them again (the
/// labels are laid out when their data changes, not while the game runs).
class DescriptionConfig : public engine::Script {
public:
    float upOffset = 1.75f; ///< Metres above the target.
    engine::TextAlignment alignment = engine::TextAlignment::Center;
    engine::TextAnchor anchor = engine::TextAnchor::UpperCenter;
    float characterSize = 0.25f; ///< Metres per em.
    engine::Color color = engine::Color::white;
    /// The labels' layer by name; empty for none. A name that is no layer moves nothing.
    std::string layer;
    float angleY = 0.0f; ///< Degrees the labels turn about world up.

    void refresh();

    static void reflect(engine::Type<DescriptionConfig>& type);
};

/// A 3D-text label naming its object, with up to three more lines, placed above a target.
class Description : public engine::Script {
public:
    engine::Ref<engine::Object> target;
    std::string descriptionA;
    std::string descriptionB;
    std::string descriptionC;

    /// The object's name, blanks turned into line feeds, then each description that is not empty on
    /// its own line; placed and styled by the `DescriptionConfig` on the object or above it, which is
    /// required ("descriptionConfig == null").
    void refresh();

    static void reflect(engine::Type<Description>& type);
};

} // namespace Quel
