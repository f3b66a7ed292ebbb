/*
 * Connects a scene file's "renderSettings" section to the RenderSettings that the Renderer keeps
 * for each scene. Static initialisers register the types and the section reader, and readSection
 * then walks the JSON keys. Most keys are looked up by name among the reflected fields and set
 * through them, with ScenePaths turning reference strings into objects or components of that
 * scene. The sky is the exception and is built as a new Material. A bad entry is logged and the
 * rest are still read.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneSection.h"
#include "engine/core/Type.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/internal/MaterialProperties.h"

#include <nlohmann/json.hpp>

// These numbers repeat the values of FogMode by hand, so a mode added to the enum needs an entry
// here as well.
REGISTER_ENUM(engine::FogMode, {"Linear", 1}, {"Exponential", 2}, {"ExponentialSquared", 3});
REGISTER_TYPE(engine::RenderSettings);

namespace engine {

// The strings are the keys readSection looks up, so renaming one stops existing scene files from
// setting that field.
void RenderSettings::reflect(Type<RenderSettings>& type)
{
    type.field("fog", &RenderSettings::fog)
        .field("fogColor", &RenderSettings::fogColor)
        .field("fogMode", &RenderSettings::fogMode)
        .field("fogDensity", &RenderSettings::fogDensity)
        .field("fogStart", &RenderSettings::fogStart)
        .field("fogEnd", &RenderSettings::fogEnd)
        .field("skybox", &RenderSettings::skybox)
        .field("ambientSkyColor", &RenderSettings::ambientSkyColor)
        .field("ambientEquatorColor", &RenderSettings::ambientEquatorColor)
        .field("ambientGroundColor", &RenderSettings::ambientGroundColor)
        .field("sun", &RenderSettings::sun);
}

RenderSettings& RenderSettings::active()
{
    return World::current().service<Renderer>().activeSettings();
}

RenderSettings& RenderSettings::of(Scene& scene)
{
    return World::current().service<Renderer>().settingsOf(&scene);
}

namespace {

// References in a scene file's section: objects by their path inside that scene.
class ScenePaths : public RefResolver {
public:
    explicit ScenePaths(Scene& scene) : scene_(scene) {}

    // Splits the path at its first slash: "Car/Body/Lamp" gives the root name "Car" and the rest
    // "Body/Lamp", while plain "Car" leaves the rest empty and means the root itself. Returns null
    // when nothing fits.
    Instance* resolve(const nlohmann::json& ref, const TypeInfo* wanted) override
    {
        if (!ref.is_string()) {
            return nullptr;
        }
        std::string path = ref.get<std::string>();
        std::string first = path.substr(0, path.find('/'));
        std::string rest = path.size() > first.size() ? path.substr(first.size() + 1) : std::string();
        for (Object* root : scene_.rootObjects()) {
            if (root->name() != first) {
                continue;
            }
            Object* o = rest.empty() ? root : root->find(rest);
            if (!o) {
                // Roots may share a name, so a miss under one moves on to the next instead of
                // ending the search.
                continue;
            }
            if (!wanted || wanted->matches(o)) {
                return o;
            }
            // Reached only with a non-null wanted type that the object itself does not match. The
            // first component that matches is taken.
            for (std::size_t i = 0; i < o->componentCount(); ++i) {
                if (wanted->matches(o->component(i))) {
                    return o->component(i);
                }
            }
        }
        return nullptr;
    }

private:
    Scene& scene_;
};

// A sky in a scene file: {"shader": "sky", "_TopColor": [r, g, b], "_Exponent": 0.6, ...}.
Material* readMaterial(const nlohmann::json& j, const Scene& scene)
{
    std::string shader = "sky";
    std::string name = "Skybox";
    if (!j.is_object() || !readMember(j, "shader", shader) || !readMember(j, "name", name)) {
        return nullptr;
    }
    auto* m = new Material(shader);
    m->name = name;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "shader" || it.key() == "name") {
            continue;
        }
        // A property that does not fit is logged and skipped; the material is still returned with
        // the others.
        if (!materials::readProperty(*m, it.key(), it.value())) {
            Log::error("renderSettings.skybox." + it.key() + " of scene \"" + scene.name() + "\" cannot be " +
                       it.value().dump());
        }
    }
    return m;
}

void readSection(Scene& scene, const nlohmann::json& section)
{
    if (!section.is_object()) {
        Log::error("renderSettings of scene \"" + scene.name() + "\" is not an object");
        return;
    }
    RenderSettings& settings = RenderSettings::of(scene);
    const TypeInfo* type = TypeRegistry::of<RenderSettings>();
    ScenePaths refs(scene);
    for (auto it = section.begin(); it != section.end(); ++it) {
        // Handled before the field lookup because the value describes a material inline instead of
        // naming an object in the scene.
        if (it.key() == "skybox") {
            if (Material* m = readMaterial(it.value(), scene)) {
                settings.skybox = m;
            } else {
                Log::error("renderSettings.skybox of scene \"" + scene.name() + "\" is not a material");
            }
            continue;
        }
        // Without type information each key other than "skybox" ends up in the warning below.
        const FieldInfo* field = type ? type->field(it.key()) : nullptr;
        if (!field) {
            Log::warning("renderSettings of scene \"" + scene.name() + "\": no setting \"" + it.key() + "\"");
            continue;
        }
        if (!field->set(&settings, it.value(), refs)) {
            Log::error("renderSettings." + it.key() + " of scene \"" + scene.name() + "\" cannot be " +
                       it.value().dump());
        }
    }
}

// The variable exists for its initialiser, which registers the reader during static
// initialisation; its value is not read.
[[maybe_unused]] const bool gSectionRegistered = [] {
    registerSceneSection("renderSettings", readSection);
    return true;
}();

} // namespace
} // namespace engine
