/*
 * Walks a loaded scene and collects a line of text for each expectation it fails. The entry points
 * pick the boot or level rules and pass one Checker through the check functions; its helpers
 * append to a shared list and return the object or component they found, or null, so that a caller
 * can skip whatever depends on it. Components are mostly looked up by registered class name and
 * fields by reflection. install hooks the whole into scene loading, where report logs the list.
 */
#include "game/app/SceneChecker.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeInfo.h"
#include "engine/physics/Collider.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/SceneManager.h"
#include "game/app/VoApp.h"
#include "game/level/VoFloatingIsland.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>

namespace {

using engine::Object;
using Findings = std::vector<std::string>;

// --- looking things up by the names scene files use ---

engine::Component* componentNamed(const Object& o, std::string_view className)
{
    // A name the registry does not know gives null, the same answer as a component that is not
    // there.
    const engine::TypeInfo* type = engine::TypeRegistry::find(className);
    return type ? o.getComponent(*type) : nullptr;
}

// Calls `f` on each root and what lies below it. The inner lambda's true keeps the walk going, so
// `f` itself cannot cut it short.
void visitAll(const engine::Scene& scene, const std::function<void(Object&)>& f)
{
    for (Object* root : scene.rootObjects()) {
        root->visit([&](Object& o) {
            f(o);
            return true;
        });
    }
}

std::vector<Object*> objectsWith(const engine::Scene& scene, std::string_view className)
{
    std::vector<Object*> out;
    visitAll(scene, [&](Object& o) {
        if (componentNamed(o, className)) {
            out.push_back(&o);
        }
    });
    return out;
}

// A field's value as the scene file would write it (a reference as its path, null for none).
nlohmann::json fieldOf(const engine::Component& c, std::string_view field)
{
    // An unregistered type or an unknown field also comes back as JSON null. Callers thus see a
    // misspelt field name as an unset reference or a wrong value, not as a pass.
    const engine::TypeInfo* type = engine::TypeRegistry::of(c);
    const engine::FieldInfo* info = type ? type->field(field) : nullptr;
    return info ? info->get(&c) : nlohmann::json();
}

std::string where(const Object& o)
{
    return "\"" + o.path() + "\"";
}

// --- the pieces of a contract ---

struct Checker {
    // Belongs to the caller and must outlive the checker; findings keep the order in which the
    // checks run.
    Findings& out;

    void missing(const std::string& what) { out.push_back(what); }

    // Records the gap and still returns null, so callers test the result only to decide whether to
    // look deeper.
    Object* child(const Object& at, std::string_view path)
    {
        Object* c = at.find(path);
        if (!c) {
            missing("missing child \"" + std::string(path) + "\" under " + where(at));
        }
        return c;
    }
    // Goes on after a miss, so one run names all the absent paths.
    void children(const Object& at, std::initializer_list<std::string_view> paths)
    {
        for (std::string_view p : paths) {
            child(at, p);
        }
    }
    engine::Component* component(const Object& at, std::string_view className)
    {
        engine::Component* c = componentNamed(at, className);
        if (!c) {
            missing("missing component " + std::string(className) + " on " + where(at));
        }
        return c;
    }
    void components(const Object& at, std::initializer_list<std::string_view> classNames)
    {
        for (std::string_view n : classNames) {
            component(at, n);
        }
    }
    /// The one object of the scene that carries `className`; reported when there is none.
    Object* single(const engine::Scene& scene, std::string_view className)
    {
        std::vector<Object*> found = objectsWith(scene, className);
        if (found.empty()) {
            missing("missing an object with " + std::string(className));
            return nullptr;
        }
        // Duplicates are reported, yet the first one is still returned and its content checked:
        // three VoApp objects give "3 objects with VoApp, one expected" plus the findings of the
        // first.
        if (found.size() > 1) {
            missing(std::to_string(found.size()) + " objects with " + std::string(className) + ", one expected");
        }
        return found.front();
    }
    void reference(const engine::Component& c, std::string_view field)
    {
        if (fieldOf(c, field).is_null()) {
            missing("missing reference " + std::string(field) + " of " + c.textForm() + " on " +
                    where(c.object()));
        }
    }
};

// Expects a unit quaternion, where w is the cosine of half the angle. The outer abs accepts w = -1
// too, since q and -q are the same rotation. The tolerance lets turns of up to about half a degree
// pass.
bool isIdentity(const engine::Quaternion& q)
{
    return std::abs(std::abs(q.w) - 1.0f) < 1e-5f;
}

// --- the boot scene ---

void checkActor(Checker& c, Object& app)
{
    // The same path VoApp::awake uses to find its main actor. Without it, the rest of the actor's
    // checks are skipped, as they would all fail for this one reason.
    Object* actor = c.child(app, "mainActor/actor");
    if (actor) {
        c.component(*actor, "VoActor");
        if (!actor->getComponent<engine::Collider>()) {
            c.missing("missing a collider on " + where(*actor));
        }
        c.component(*actor, "RigidBody");
        c.children(*actor, {"model", "states/idle", "states/move", "states/jump", "states/fall", "leftHand",
                            "leftHand/target", "rightHand", "rightHand/target", "twoHand", "camera", "hitFx"});
        // The rig's bodies follow the actor through world poses: a turned parent turns them apart.
        for (Object* up = actor->parent(); up; up = up->parent()) {
            // Local rotations are tested one parent at a time up to the root, so two parents whose
            // turns cancel out are both reported.
            if (!isIdentity(up->transform().localRotation())) {
                c.missing("rotation on the actor's parent " + where(*up) + ", none expected");
            }
        }
    }
    if (Object* rig = c.child(app, "mainActor/actorRagrig")) {
        c.child(*rig, "Head");
    }
    if (Object* music = c.child(app, "scene_backgroundMusic")) {
        if (auto* source = music->getComponent<engine::AudioSource>()) {
            // VoApp::beginGame stops this source and fades it in when a game starts, so the scene
            // must not start it earlier, and it has to loop to last through the game.
            if (!source->loop || source->playOnAwake) {
                c.missing("\"scene_backgroundMusic\" must loop and not play at creation");
            }
        } else {
            c.missing("missing component AudioSource on " + where(*music));
        }
    }
}

// What one screen needs: the class that identifies its object, further components on that object,
// and paths of its controls. The lists do not own their elements; they are braced directly into a
// static table, which keeps the elements alive as long as the table.
struct Screen {
    const char* panel;
    std::initializer_list<std::string_view> scripts;
    std::initializer_list<std::string_view> controls;
};

void checkUi(Checker& c, const engine::Scene& scene)
{
    Object* ui = c.single(scene, "UIManager");
    // The screens are compared with this root below, so without it the remaining UI checks are
    // left out.
    if (!ui) {
        return;
    }
    c.component(*ui, "SingletonRoot");
    c.child(*ui, "GUICamera");
    if (Object* busy = c.single(scene, "MiniLoading")) {
        c.children(*busy, {"lockScreen", "textBG/text"});
    }
    if (Object* toast = c.single(scene, "Quel.UI.Message")) {
        c.child(*toast, "text");
    }
    // An empty script list means that the panel's own class is the one component required by name.
    // A new screen is added here with its control paths.
    static const Screen kScreens[] = {
        {"VoFirstPanel", {"NPanel"}, {"_next"}},
        {"VoMenuPanel", {"BPanel"}, {"_playB", "_setting"}},
        {"VoMainPanel", {"VoInputPanel", "CanvasGroup"},
         {"view/score", "view/time", "view/test_time", "view/test_teleport", "view/_paused", "view_input/camera",
          "view_input/move", "view_input/move/bg", "view_input/leftHand", "view_input/rightHand",
          "view_input/twoHand", "view_input/jumpA", "view_input/move/bg/jumpB"}},
        {"VoPausedPanel", {"BPanel"}, {"_resume", "_restart", "_setting", "_exit"}},
        {"VoSettingPanel", {"BPanel"}, {"_volume", "_bloom", "_depthOfField", "_quality", "_quality/icon", "_back"}},
        {"VoGameoverPanel", {}, {"nameField", "score", "_leaderboard", "_restart", "_exit"}},
        {"VoLeaderboardPanel", {}, {"window/center", "_exit"}},
    };
    for (const Screen& s : kScreens) {
        Object* panel = c.single(scene, s.panel);
        if (!panel) {
            continue;
        }
        c.components(*panel, s.scripts);
        // Compares the immediate parent, so a panel nested deeper below the root is reported as
        // well.
        if (panel->parent() != ui) {
            c.missing(std::string(s.panel) + " must be a direct child of the UI root " + where(*ui));
        }
        // "_next" is accepted at "_next" or at "view/_next", while an entry such as "view/score"
        // already matches on the first try.
        for (std::string_view control : s.controls) {
            // Controls sit in the panel's view; a path is found below the panel wherever the view is.
            if (!panel->find(control) && !panel->find("view/" + std::string(control))) {
                c.missing("missing control \"" + std::string(control) + "\" of " + s.panel);
            }
        }
        if (engine::Component* p = componentNamed(*panel, "UIPanel")) {
            // Compared as JSON, so a field that cannot be read gives null, differs from false and
            // is reported too.
            if (fieldOf(*p, "autoDestroy") != nlohmann::json(false)) {
                c.missing(std::string(s.panel) + ": autoDestroy must be false, or the first level unload destroys it");
            }
            if (fieldOf(*p, "channel") != nlohmann::json(0)) {
                c.missing(std::string(s.panel) + ": channel must be 0");
            }
        }
        if (std::string_view(s.panel) == "VoLeaderboardPanel") {
            if (engine::Component* board = componentNamed(*panel, "VoLeaderboardPanel")) {
                c.reference(*board, "template");
                // The rows' container is emptied at each show: a template inside it would go too.
                const nlohmann::json row = fieldOf(*board, "template");
                Object* center = panel->find("view/window/center");
                // rfind with position 0 is a starts-with test. The added slash keeps siblings
                // apart: below ".../center", a template at ".../center/row" is reported and one at
                // ".../centerRow" is not. An unset template is null, not a string, and was already
                // reported by the reference check.
                if (row.is_string() && center && row.get<std::string>().rfind(center->path() + "/", 0) == 0) {
                    c.missing("VoLeaderboardPanel: the row template must be kept outside window/center");
                }
            }
        }
    }
}

// --- a level ---

void checkTriggers(Checker& c, const engine::Scene& scene)
{
    // One walk serves all the rules; they are independent, so an object can add several findings.
    visitAll(scene, [&](Object& o) {
        if (componentNamed(o, "Quel.TriggerBehaviour") && !o.getComponent<engine::Collider>()) {
            c.missing("missing a collider on the trigger " + where(o));
        }
        for (const char* pickup : {"VoScoreTrigger", "VoTimeTrigger"}) {
            if (engine::Component* t = componentNamed(o, pickup)) {
                c.reference(*t, "icon");
            }
        }
        if (engine::Component* t = componentNamed(o, "VoResetSpawningPoint")) {
            c.reference(*t, "point");
        }
        if (auto* isle = o.getComponent<VoFloatingIsland>()) {
            Object* path = isle->pathRoot.get();
            // The null test comes first because childCount needs an object. A path with no
            // waypoint or just one gives the island nowhere to travel.
            if (!path || path->childCount() < 2) {
                c.missing("the path of " + where(o) + " needs two waypoints or more");
            } else if (path == &o || path->isChildOf(&o)) {
                // Waypoints below the island would shift with each of its moves, so it could not
                // close in on them. The island serving as its own path root is the same case.
                c.missing("the path of " + where(o) + " moves with it: it must not be below the island");
            }
        }
    });
}

void checkFloor(Checker& c, const engine::Scene& scene)
{
    visitAll(scene, [&](Object& o) {
        // Leaves this object only; the walk still reaches its children, which are tested on their
        // own.
        if (!o.activeInHierarchy()) {
            return;
        }
        for (engine::Collider* col : o.getComponents<engine::Collider>()) {
            // Triggers and disabled colliders are not solid ground, so they may lie at any height.
            if (col->isTrigger || !col->enabled()) {
                continue;
            }
            const engine::Bounds b = col->bounds();
            // The lowest point is the centre less the half height. Centre -48 with extent 3
            // reaches -51 and is reported; centre -47 with extent 3 ends exactly at -50 and
            // passes.
            if (b.center.y - b.extents.y < SceneChecker::kWorldFloor) {
                // The text spells out the limit, so it has to change together with kWorldFloor.
                // Returning here keeps it to one finding an object, however many colliders it has.
                c.missing("geometry below y = -50 at " + where(o));
                return;
            }
        }
    });
}

} // namespace

// Each block is guarded by the object it needs: a missing VoApp gives one line here instead of a
// line for everything below it.
std::vector<std::string> SceneChecker::checkBoot(const engine::Scene& scene)
{
    Findings out;
    Checker c{out};
    for (const char* single : {"Quel.QuelGame", "Quel.QuelConfig", "Quel.QuelSetting"}) {
        c.single(scene, single);
    }
    if (Object* app = c.single(scene, "VoApp")) {
        checkActor(c, *app);
    }
    if (Object* rig = c.single(scene, "ThirdCamera2")) {
        c.components(*rig, {"CameraSmoothMove", "CameraDirectionFollow", "VoCameraController"});
        c.children(*rig, {"zoom/shake", "zoomTarget", "cloud"});
        // Looked up again without a report, since the children check above has already named it if
        // absent.
        Object* shake = rig->find("zoom/shake");
        if (shake && shake->childCount() == 0) {
            c.missing("missing the main camera under " + where(*shake));
        }
        // VoApp::playCloudE emits its puffs from this particle system and silently shows none
        // without it.
        if (Object* cloud = rig->find("cloud"); cloud && !cloud->getComponent<engine::ParticleSystem>()) {
            c.missing("missing component ParticleSystem on " + where(*cloud));
        }
    }
    if (Object* spot = c.single(scene, "VoSpotLight")) {
        // The pivot is taken by position, so another child placed before it would be examined in
        // its stead.
        Object* pivot = spot->childCount() > 0 ? spot->child(0) : nullptr;
        if (!pivot || !pivot->getComponentInChildren<engine::Light>(true)) {
            c.missing("missing the key light's pivot with a light as the first child of " + where(*spot));
        }
    }
    // `of` takes a scene that is not const; the settings are only read here.
    const engine::RenderSettings& look = engine::RenderSettings::of(const_cast<engine::Scene&>(scene));
    if (!look.fog) {
        c.missing("fog must be on in the boot scene");
    }
    // The null test guards the property lookup, and both failures share one message.
    if (!look.skybox || !look.skybox->hasProperty("_GroundColor")) {
        c.missing("missing a sky material with \"_GroundColor\"");
    }
    checkUi(c, scene);
    return out;
}

// Covers what a level brings itself; the long-lived objects of the boot scene are not looked for
// here.
std::vector<std::string> SceneChecker::checkLevel(const engine::Scene& scene)
{
    Findings out;
    Checker c{out};
    if (Object* root = c.single(scene, "VoSceneRoot")) {
        c.children(*root, {"_points/spawning", "Main Camera"});
    }
    // Counted directly instead of through `single`, as the object itself is not needed and one
    // message can serve both none and too many: "0 exits" or "2 exits".
    const std::size_t exits = objectsWith(scene, "VoToNextScene").size();
    if (exits != 1) {
        c.missing(std::to_string(exits) + " exits (VoToNextScene), exactly one expected");
    }
    checkTriggers(c, scene);
    checkFloor(c, scene);
    return out;
}

// Matches VoApp::isLevelIndex, where levels begin at build index 1.
std::vector<std::string> SceneChecker::check(const engine::Scene& scene)
{
    return scene.buildIndex() == 0 ? checkBoot(scene) : checkLevel(scene);
}

// Runs the check once and keeps the list, so the log and the returned answer come from the same
// findings.
bool SceneChecker::report(const engine::Scene& scene)
{
    const Findings found = check(scene);
    for (const std::string& f : found) {
        engine::Log::error("scene " + scene.name() + ": " + f);
    }
    return found.empty();
}

void SceneChecker::install()
{
    static bool installed = false;
    // VoApp::awake calls this each time it runs; a second registration would log each finding
    // twice.
    if (!installed) {
        installed = true;
        // Only scenes of the game: a tool's or a test's own scenes have no application object.
        engine::SceneManager::onSceneLoaded([](engine::Scene& scene) {
            if (VoApp::singleton()) {
                // The result is dropped: an incomplete scene is logged and still goes on loading.
                report(scene);
            }
        });
    }
}
