/*
 * Exercises scene files from JSON text to running objects, then copies of those objects, templates
 * placed in files, asset loading and bundles. The script classes below describe their fields
 * through reflect(), which is how the loader fills them and how a copy carries them over. The
 * fixture gives each test its own temporary folder and collects the log, since most bad input is
 * expected to leave an entry and let the rest load. Creation steps must run only on active
 * objects, after their fields are set. Asynchronous work advances only when the world is stepped.
 */
#include "../core/Spy.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Type.h"
#include "engine/platform/Files.h"
#include "engine/platform/WebRequest.h"
#include "engine/scene/AssetBundle.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace engine;

namespace {

// Has one field of each kind the loader has to convert: numbers, text, a vector, references to an
// object and to a component, and a list of references.
class Lamp : public Script {
public:
    // The default matters: a value refused by the loader has to leave 0.5 here.
    float period = 0.5f;
    int count = 0;
    std::string label;
    Vector3 offset{0.0f};
    Ref<Object> target;
    Ref<Lamp> partner;
    std::vector<Ref<Object>> points;
    // Not listed in reflect(), so a copy doesn't inherit it. True on a copy means the copy's own
    // creation step has run.
    bool awoken = false;

    static void reflect(Type<Lamp>& type)
    {
        type.field("period", &Lamp::period)
            .field("count", &Lamp::count)
            .field("label", &Lamp::label)
            .field("offset", &Lamp::offset)
            .field("target", &Lamp::target)
            .field("partner", &Lamp::partner)
            .field("points", &Lamp::points);
    }

protected:
    void awake() override { awoken = true; }
};

// A record that holds a reference, kept in a list and on its own (a ragdoll's muscles, say).
struct Hold {
    Ref<Object> what;
    float grip = 0.0f;
    static void reflect(Type<Hold>& type) { type.field("what", &Hold::what).field("grip", &Hold::grip); }
};

// Covers references one level down, inside a record and inside a list of records, where a copy has
// to look for them as well.
class Keeper : public Script {
public:
    std::vector<Hold> holds;
    Hold main;
    static void reflect(Type<Keeper>& type) { type.field("holds", &Keeper::holds).field("main", &Keeper::main); }
};

// Keeps a reference behind a property, as controls keep their graphics.
class Pointer : public Script {
public:
    Object* target() const { return target_.get(); }
    void setTarget(Object* o) { target_ = o; }
    // Only the getter and setter are reflected, not the Ref behind them. A copy can redirect the
    // reference only by reading and setting the property.
    static void reflect(Type<Pointer>& type) { type.property("target", &Pointer::target, &Pointer::setTarget); }

private:
    Ref<Object> target_;
};

// A property whose setter has effects of its own (a panel's visibility, say): it counts its calls.
class Counted : public Script {
public:
    int level() const { return level_; }
    void setLevel(int v)
    {
        level_ = v;
        ++sets;
    }
    // Not reflected, so it starts at 0 on a copy and counts just the calls made on that copy.
    int sets = 0;
    static void reflect(Type<Counted>& type) { type.property("level", &Counted::level, &Counted::setLevel); }

private:
    int level_ = 0;
};

// Makes an object of its own in its creation step, as a scene's controller makes its helpers.
class Maker : public Script {
protected:
    // Created without a parent, so it becomes a root of whichever scene is active at that moment.
    void awake() override { Object::create("made"); }
};

} // namespace

// Registration is what lets a file name these classes as text, as in "type": "Lamp". Hold is no
// component, but it is registered too because Keeper's reflected fields are made of it.
REGISTER_TYPE(Maker);
REGISTER_TYPE(Counted);
REGISTER_TYPE(Pointer);
REGISTER_TYPE(Lamp);
REGISTER_TYPE(Hold);
REGISTER_TYPE(Keeper);
REGISTER_TYPE(Spy);

class Scenes : public ::testing::Test {
protected:
    void SetUp() override
    {
        Log::setEcho(false);
        // Entries are kept in the fixture, so a test can look for a message or require that there
        // was none.
        logId = Log::subscribe([this](const LogEntry& e) { logs.push_back(e); });
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char tmpl[] = "/tmp/handhold-scene-XXXXXX";
        dir = mkdtemp(tmpl);
        Resources::setFolder(dir + "/resources");
    }
    void TearDown() override
    {
        // The subscriber points at this fixture, so it has to go before the fixture does. The
        // resource folder and the scene list are shared by the whole program and are emptied for
        // the next test.
        Log::unsubscribe(logId);
        Resources::setFolder({});
        SceneManager::setScenes({});
        std::filesystem::remove_all(dir);
    }
    // Names may contain folders, such as "resources/crate.json". The tests rely on the write
    // creating those that don't exist yet.
    std::string write(const std::string& name, const std::string& text)
    {
        std::string path = dir + "/" + name;
        files::writeTextAtomic(path, text);
        return path;
    }
    // Finds part of an entry's text in anything logged since the last logs.clear(). Two calls may
    // be satisfied by two different entries, so a test that means a single one also checks the
    // number of entries.
    bool logged(const std::string& part) const
    {
        for (const auto& e : logs) {
            if (e.text.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    TestWorld t;
    std::string dir;
    std::vector<LogEntry> logs;
    Log::SubscriberId logId = 0;
};

// The root refers to "other", which comes later in the file, so references can be resolved only
// once the objects of the file exist. The child is inactive and still has to be found as a target.
constexpr const char* kLevel = R"({
  "objects": [
    {"name": "root", "position": [1, 2, 3], "components": [
      {"type": "Lamp", "fields": {"period": 2.5, "label": "hi", "offset": [1, 0, 0],
                                   "target": {"ref": "root/child"},
                                   "partner": {"ref": "other", "component": "Lamp"},
                                   "points": [{"ref": "root/child"}, {"ref": "other"}]}}],
     "children": [{"name": "child", "active": false}]},
    {"name": "other", "components": ["Lamp"]}
  ]
})";

TEST_F(Scenes, FieldsAndReferencesComeFromTheFile)
{
    // The text is passed in directly; the path only names the source in log entries, and no such
    // file needs to exist.
    Scene* scene = SceneManager::buildScene(kLevel, dir + "/level.json");
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->rootCount(), 2u);
    Object* root = scene->rootObjects()[0];
    auto* lamp = root->getComponent<Lamp>();
    ASSERT_NE(lamp, nullptr);
    EXPECT_TRUE(lamp->awoken);
    EXPECT_FLOAT_EQ(lamp->period, 2.5f);
    EXPECT_EQ(lamp->label, "hi");
    EXPECT_EQ(lamp->target.get(), root->find("child"));
    // A reference with a "component" gives that component on the named object, one without gives
    // the object itself.
    EXPECT_EQ(lamp->partner.get(), scene->rootObjects()[1]->getComponent<Lamp>());
    ASSERT_EQ(lamp->points.size(), 2u);
    EXPECT_EQ(lamp->points[1].get(), scene->rootObjects()[1]);
    EXPECT_FLOAT_EQ(root->transform().position().y, 2.0f);
    EXPECT_FALSE(root->find("child")->activeSelf());
    EXPECT_TRUE(logs.empty());
}

TEST_F(Scenes, MalformedFileLogsFileAndLineAndLoadsNothing)
{
    // The doubled comma stands on the third line of the text, which is the line the log has to
    // name.
    std::string path = write("broken.json", "{\n  \"objects\": [\n    {\"name\": \"a\",,}\n  ]\n}\n");
    SceneManager::setScenes({path});
    EXPECT_EQ(SceneManager::loadScene(0), nullptr);
    EXPECT_TRUE(logged("file=" + path + "  line=3"));
    // A file that can't be parsed leaves no half-built scene behind.
    EXPECT_EQ(SceneManager::sceneCount(), 0);
}

TEST_F(Scenes, UnknownComponentsAndFieldsAreSkippedAndTheRestLoads)
{
    Scene* scene = SceneManager::buildScene(R"({"objects": [{"name": "a", "components": [
        {"type": "NoSuchThing"}, {"type": "Lamp", "fields": {"period": 3, "nope": 1, "count": "many"}}]}]})",
                                            "odd.json");
    ASSERT_NE(scene, nullptr);
    auto* lamp = scene->rootObjects()[0]->getComponent<Lamp>();
    ASSERT_NE(lamp, nullptr);
    // The whole number 3 fits a float field. The two bad fields beside it don't stop it from being
    // set, and neither does the unknown component before it.
    EXPECT_FLOAT_EQ(lamp->period, 3.0f);
    EXPECT_TRUE(logged("unknown component type  type=NoSuchThing"));
    EXPECT_TRUE(logged("unknown field  field=nope"));
    EXPECT_TRUE(logged("field does not fit  field=count"));
}

TEST_F(Scenes, ValuesThatDoNotFitAreLoggedWithTheFileAndTheRestLoads)
{
    struct Case {
        const char* object;
        const char* error;
    };
    // Several numbers are valid JSON but too large for where they go: 1e39 is above the largest
    // float, about 3.4e38, and 3e9 is above the largest int, 2147483647. They have to be refused,
    // not turned into infinity or wrapped. The layer 40 fits an int but not the range 0..31.
    const Case cases[] = {
        {R"({"name": 5})", "name is no text  value=5  object=GameObject"},
        {R"({"name": "a", "active": "yes"})", "active is no true or false  value=\"yes\"  object=a"},
        {R"({"name": "a", "tag": 7})", "tag is no text  value=7  object=a"},
        {R"({"name": "a", "layer": 1e300})", "layer is no layer name or number 0..31"},
        {R"({"name": "a", "layer": 40})", "layer is no layer name or number 0..31"},
        {R"({"name": "a", "position": [1e300, 0, 0]})", "position is no [x, y, z]  object=a"},
        {R"({"name": "a", "rotation": [0, 1e39, 0]})", "rotation is no [x, y, z]"},
        {R"({"name": "a", "scale": 1e300})", "scale is no [x, y, z]  object=a"},
        {R"({"name": "a", "components": [{"type": 5}]})", "component is no class name"},
        {R"({"name": "a", "components": [7]})", "component is no class name"},
        {R"({"name": "a", "components": [{"type": "Lamp", "enabled": "no"}]})", "enabled is no true or false"},
        {R"({"name": "a", "components": [{"type": "Lamp", "fields": {"period": 1e300}}]})",
         "field does not fit  field=period  value=1e+300"},
        {R"({"name": "a", "components": [{"type": "Lamp", "fields": {"count": 3e9}}]})",
         "field does not fit  field=count"},
    };
    for (const Case& c : cases) {
        logs.clear();
        Scene* scene = SceneManager::buildScene(std::string(R"({"objects": [)") + c.object + "]}", "odd.json");
        ASSERT_NE(scene, nullptr) << c.object;
        ASSERT_EQ(scene->rootObjects().size(), 1u) << c.object;
        Object* o = scene->rootObjects()[0];
        EXPECT_TRUE(logged(std::string(c.error)) && logged("file=odd.json")) << c.object;
        // Exactly one entry, so the message and the file name checked above stand in the same
        // entry and nothing is reported twice.
        EXPECT_EQ(logs.size(), 1u) << c.object;
        EXPECT_TRUE(o->activeSelf()) << c.object;
        EXPECT_EQ(o->transform().localPosition(), Vector3(0.0f)) << c.object;
        EXPECT_EQ(o->transform().localScale(), Vector3(1.0f)) << c.object;
        // Cases without a Lamp have nothing more to check. Where there is one, the refused value
        // must have left its defaults.
        if (auto* lamp = o->getComponent<Lamp>()) {
            EXPECT_FLOAT_EQ(lamp->period, 0.5f) << c.object;
            EXPECT_EQ(lamp->count, 0) << c.object;
        }
        // Unloaded at once, so the scenes of earlier cases don't pile up in the world.
        t.world.unloadScene(*scene);
    }
}

TEST_F(Scenes, AsyncLoadReportsProgressAndIsDoneTwoFramesLaterWithCreationDone)
{
    SceneManager::setScenes({write("a.json", kLevel)});
    AsyncOperation op = SceneManager::loadSceneAsync(0);
    std::vector<float> progress;
    while (!op.isDone()) {
        progress.push_back(op.progress());
        t.step();
    }
    // Progress is read before each step: 0 before the first, 0.9 before the second, and after that
    // the operation is done and the loop ends.
    EXPECT_EQ(progress, (std::vector<float>{0.0f, 0.9f}));
    ASSERT_EQ(SceneManager::sceneCount(), 1);
    Scene* scene = SceneManager::sceneAt(0);
    EXPECT_EQ(scene->buildIndex(), 0);
    // The scene's name is the file name without folder and extension.
    EXPECT_EQ(scene->name(), "a");
    EXPECT_TRUE(scene->rootObjects()[0]->getComponent<Lamp>()->awoken);
}

TEST_F(Scenes, InvalidIndexIsAFailedOperation)
{
    // No scenes are set, so there is nothing to wait for and the operation is finished without a
    // frame. A caller has to look at succeeded(), because isDone() is true for a failure too.
    AsyncOperation op = SceneManager::loadSceneAsync(7);
    EXPECT_TRUE(op.isDone());
    EXPECT_FALSE(op.succeeded());
    EXPECT_TRUE(logged("scene index out of range  index=7"));
}

TEST_F(Scenes, UnloadRunsDestructionStepsAndReplacingLoadDropsTheOthers)
{
    SceneManager::setScenes({write("a.json", R"({"objects": [{"name": "x", "components": ["Spy"]}]})"),
                             write("b.json", R"({"objects": [{"name": "y"}]})")});
    int unloaded = -1;
    SceneManager::onSceneUnloaded([&](int index) { unloaded = index; });
    Scene* a = SceneManager::loadScene(0);
    ASSERT_NE(a, nullptr);
    // Drops what the Spy wrote while it was created, so the lines searched below come from the
    // replacing load.
    journal().clear();
    AsyncOperation op = SceneManager::loadSceneAsync("b");
    t.step(3);
    EXPECT_TRUE(op.isDone());
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(SceneManager::activeScene()->name(), "b");
    // The callback receives the build index of the scene that went away, 0 for "a", not that of
    // the new one.
    EXPECT_EQ(unloaded, 0);
    bool destroyed = false;
    for (auto& l : journal().lines) {
        destroyed |= l.find(".destroy") != std::string::npos;
    }
    EXPECT_TRUE(destroyed);
}

TEST_F(Scenes, CopiesAreNamedCloneAndTheirInnerReferencesFollowTheCopy)
{
    Scene* scene = SceneManager::buildScene(kLevel, "level.json");
    Object* root = scene->rootObjects()[0];
    Object* copy = instantiate(*root);
    // The copy gets a suffix, unlike a template placed by a file, which keeps the name as written.
    EXPECT_EQ(copy->name(), "root(Clone)");
    auto* lamp = copy->getComponent<Lamp>();
    EXPECT_EQ(lamp->target.get(), copy->find("child"));
    // The partner lies outside the copied tree, so both root and copy point at the same one. The
    // target lies inside and is swapped for the copy's own child.
    EXPECT_EQ(lamp->partner.get(), scene->rootObjects()[1]->getComponent<Lamp>());
    EXPECT_FLOAT_EQ(lamp->period, 2.5f);
    EXPECT_TRUE(lamp->awoken);
    EXPECT_FALSE(copy->find("child")->activeSelf());
}

TEST_F(Scenes, ReferencesInRecordsFollowTheCopyToo)
{
    Object* root = Object::create("root");
    Object* child = Object::create("child", root);
    Object* outside = Object::create("outside");
    auto* keeper = root->addComponent<Keeper>();
    // One record points into the tree that is copied and one out of it, so a single list needs
    // both treatments.
    keeper->holds = {Hold{child, 0.5f}, Hold{outside, 0.25f}};
    keeper->main = Hold{child, 2.0f};
    Object* copy = instantiate(*root);
    auto* copied = copy->getComponent<Keeper>();
    ASSERT_EQ(copied->holds.size(), 2u);
    EXPECT_EQ(copied->holds[0].what.get(), copy->find("child"));
    EXPECT_FLOAT_EQ(copied->holds[0].grip, 0.5f);
    EXPECT_EQ(copied->holds[1].what.get(), outside);
    EXPECT_EQ(copied->main.what.get(), copy->find("child"));
    EXPECT_FLOAT_EQ(copied->main.grip, 2.0f);
    // Redirecting has to happen in the copy's records only; changing shared ones would turn the
    // original's references as well.
    EXPECT_EQ(keeper->holds[0].what.get(), child) << "the original keeps its own";
}

TEST_F(Scenes, ACopyOfAnInactiveTemplateRunsNoCreationUntilActivated)
{
    write("resources/crate.json", R"({"object": {"name": "crate", "active": false, "components": ["Lamp"]}})");
    Object* crate = Resources::loadTemplate("crate");
    ASSERT_NE(crate, nullptr);
    // Loading a template builds real objects, but their creation steps don't run.
    EXPECT_FALSE(crate->getComponent<Lamp>()->awoken);
    Object* parent = Object::create("holder");
    Object* copy = instantiate(*crate, parent);
    EXPECT_EQ(copy->parent(), parent);
    // Being placed under an active parent isn't enough: the copy took over the template's inactive
    // state, so creation waits for setActive.
    EXPECT_FALSE(copy->getComponent<Lamp>()->awoken);
    copy->setActive(true);
    EXPECT_TRUE(copy->getComponent<Lamp>()->awoken);
    // A second load gives the same object, so whatever changes a template changes it for later
    // users too.
    EXPECT_EQ(Resources::loadTemplate("crate"), crate);
}

TEST_F(Scenes, AFilePlacesTemplatesNamedAsWrittenWithItsPlacementAndOverrides)
{
    // The bulb's target points inside the template; the placement's override points across the file.
    write("resources/post.json", R"({"object": {"name": "post", "position": [0, 5, 0], "children": [
        {"name": "bulb", "components": [{"type": "Lamp", "fields": {"period": 1, "target": {"ref": "post/bulb"}}}]}]}})");
    // Left's override refers to an object under "street", which is placed only later in the file.
    // References from overrides therefore wait until the other placements exist, and their paths
    // use the names given by the placements.
    Scene* scene = SceneManager::buildScene(R"({"objects": [
        {"template": "post", "name": "left", "position": [1, 0, 0], "rotation": [0, 90, 0],
         "overrides": [{"path": "bulb", "component": "Lamp",
                        "fields": {"period": 3, "partner": {"ref": "street/right/bulb", "component": "Lamp"}}}]},
        {"name": "street", "children": [{"template": "post", "name": "right", "active": false}]},
        {"name": "watcher", "components": [{"type": "Lamp", "fields": {"target": {"ref": "left/bulb"}}}]}
    ]})",
                                            "street.json");
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->rootCount(), 3u);
    Object* left = scene->rootObjects()[0];
    Object* right = scene->rootObjects()[1]->find("right");
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(left->name(), "left");
    EXPECT_EQ(right->name(), "right");
    EXPECT_FLOAT_EQ(left->transform().position().x, 1.0f);
    EXPECT_FLOAT_EQ(left->transform().position().y, 0.0f)
        << "the placement's position replaces the template's";
    EXPECT_NEAR(left->transform().localEulerAngles().y, 90.0f, 1e-3f);
    // Position is replaced as a whole or not at all: left's [1, 0, 0] drops the template's height
    // of 5, while right gives none and keeps it.
    EXPECT_FLOAT_EQ(right->transform().localPosition().y, 5.0f) << "no position given: the template's";
    EXPECT_FALSE(right->activeSelf());

    auto* leftLamp = left->find("bulb")->getComponent<Lamp>();
    auto* rightLamp = right->find("bulb")->getComponent<Lamp>();
    EXPECT_FLOAT_EQ(leftLamp->period, 3.0f);
    // The override changed left's bulb only. The other placement still has the template's period.
    EXPECT_FLOAT_EQ(rightLamp->period, 1.0f);
    EXPECT_EQ(leftLamp->target.get(), left->find("bulb")) << "a reference inside follows the copy";
    EXPECT_EQ(rightLamp->target.get(), right->find("bulb"));
    EXPECT_EQ(leftLamp->partner.get(), rightLamp);
    // The watcher's path goes through "left", the placement's name, into an object that only the
    // template's file mentions.
    EXPECT_EQ(scene->rootObjects()[2]->getComponent<Lamp>()->target.get(), left->find("bulb"));
    EXPECT_TRUE(leftLamp->awoken);
    // The bulb itself is active, but its parent isn't, which is enough to hold back the creation
    // step.
    EXPECT_FALSE(rightLamp->awoken);
    // The template isn't marked inactive in its file, and still its own components are never
    // started; only placed copies are.
    EXPECT_FALSE(Resources::loadTemplate("post")->find("bulb")->getComponent<Lamp>()->awoken);
    EXPECT_TRUE(logs.empty()) << logs.front().text;
}

TEST_F(Scenes, APlacementAddsItsOwnComponentsAndChildrenAfterTheTemplatesBeforeAnyCreation)
{
    // The menu screen is created as a child of the copied root, so the root's creation step sees it.
    write("resources/panel.json", R"({"object": {"name": "panel", "children": [{"name": "frame"}]}})");
    Scene* scene = SceneManager::buildScene(R"({"objects": [
        {"template": "panel", "name": "ui", "components": [{"type": "Lamp", "fields": {"label": "root"}}], "children": [
            {"name": "menu", "components": [{"type": "Lamp", "fields": {"target": {"ref": "ui/frame"}}}]},
            {"template": "panel", "name": "inner"}]}]})",
                                            "ui.json");
    ASSERT_NE(scene, nullptr);
    Object* ui = scene->rootObjects()[0];
    // One child from the template and two from the placement, with the template's first and the
    // others in the order of the file.
    ASSERT_EQ(ui->childCount(), 3u);
    EXPECT_EQ(ui->child(0)->name(), "frame");
    EXPECT_EQ(ui->child(1)->name(), "menu");
    EXPECT_EQ(ui->child(2)->name(), "inner");
    EXPECT_NE(ui->find("inner/frame"), nullptr);
    auto* lamp = ui->find("menu")->getComponent<Lamp>();
    // A child added by the placement can refer to one that came from the template, through the
    // name given to the placed root.
    EXPECT_EQ(lamp->target.get(), ui->find("frame"));
    EXPECT_TRUE(lamp->awoken);
    ASSERT_NE(ui->getComponent<Lamp>(), nullptr);
    EXPECT_EQ(ui->getComponent<Lamp>()->label, "root");
    // The additions went to the copy. Had they gone to the template, each later placement of
    // "panel" would bring them along.
    EXPECT_EQ(Resources::loadTemplate("panel")->childCount(), 1u) << "the template itself is unchanged";
    EXPECT_EQ(Resources::loadTemplate("panel")->getComponent<Lamp>(), nullptr);
    EXPECT_TRUE(logs.empty()) << logs.front().text;
}

TEST_F(Scenes, TemplatesNestAndACycleIsRefusedWithALogEntry)
{
    write("resources/house.json", R"({"object": {"name": "house", "children": [
        {"template": "room", "name": "kitchen", "overrides": [{"path": "lamp", "component": "Lamp",
                                                                "fields": {"label": "kitchen"}}]}]}})");
    write("resources/room.json",
          R"({"object": {"name": "room", "children": [{"name": "lamp", "components": ["Lamp"]}]}})");
    write("resources/egg.json", R"({"object": {"name": "egg", "children": [{"template": "hen"}]}})");
    write("resources/hen.json", R"({"object": {"name": "hen", "children": [{"template": "egg"}]}})");
    // "house" places "room" under another name and overrides a lamp inside it, so an override has
    // to reach into a nested template. "egg" places "hen", which places "egg" again.
    Scene* scene =
        SceneManager::buildScene(R"({"objects": [{"template": "house"}, {"template": "egg"}]})", "farm.json");
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->rootCount(), 2u);
    Object* lamp = scene->rootObjects()[0]->find("kitchen/lamp");
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->getComponent<Lamp>()->label, "kitchen");
    EXPECT_EQ(scene->rootObjects()[0]->name(), "house");
    // The chain names the templates from the outermost to the one that repeats, so the loop can be
    // found from the log alone.
    EXPECT_TRUE(logged("template places itself  template=egg  chain=egg > hen > egg"));
    Object* egg = scene->rootObjects()[1];
    ASSERT_NE(egg->find("hen"), nullptr);
    // The outer egg and its hen are kept; just the second egg is left out.
    EXPECT_EQ(egg->find("hen")->childCount(), 0u) << "the cycle is cut where it closes";
}

TEST_F(Scenes, BrokenPlacementsAreLoggedAndTheRestLoads)
{
    write("resources/post.json", R"({"object": {"name": "post", "components": ["Lamp"]}})");
    struct Case {
        const char* entry;
        const char* log;
    };
    // The faults differ in how much they cost. An unknown template places nothing, while a bad
    // override or key is only reported.
    const Case cases[] = {
        {R"({"template": 5})", "template is no name  value=5"},
        {R"({"template": "nothing"})", "template not placed  template=nothing"},
        {R"({"template": "post", "overrides": [{"path": "nope", "component": "Lamp", "fields": {}}]})",
         "override path not found  path=nope"},
        {R"({"template": "post", "overrides": [{"component": "Keeper", "fields": {}}]})",
         "override component not found  component=\"Keeper\""},
        {R"({"template": "post", "overrides": [{"component": "Lamp", "fields": {"nope": 1}}]})",
         "unknown field  field=nope"},
        {R"({"template": "post", "tag": "Player"})", "not part of a template's placement  key=tag"},
        {R"({"template": "post", "components": {}})", "components is no array"},
        {R"({"template": "post", "children": 3})", "children is no array"},
        {R"({"template": "post", "active": "yes"})", "active is no true or false"},
    };
    for (const Case& c : cases) {
        logs.clear();
        Scene* scene = SceneManager::buildScene(
            std::string(R"({"objects": [)") + c.entry + R"(, {"name": "after"}]})", "odd.json");
        ASSERT_NE(scene, nullptr) << c.entry;
        // The last root is checked and not a fixed index, because a broken entry may or may not
        // leave an object before it.
        EXPECT_EQ(scene->rootObjects().back()->name(), "after") << c.entry;
        EXPECT_TRUE(logged(c.log)) << c.entry;
    }
}

TEST_F(Scenes, ACopyHasItsOriginalsPoseBitForBit)
{
    // A rotation that normalising once more would change in its last bits.
    write("resources/cart.json", R"({"object": {"name": "cart", "rotation": [0, 0, 80], "children": [
        {"name": "wheel", "rotation": [0, 40, 0], "position": [0.1, 0.2, 0.3]}]}})");
    Object* cart = Resources::loadTemplate("cart");
    ASSERT_NE(cart, nullptr);
    Object* copy = instantiate(*cart, Object::create("holder"));
    for (const char* path : {"", "wheel"}) {
        const Transform& a = (*path ? cart->find(path) : cart)->transform();
        const Transform& b = (*path ? copy->find(path) : copy)->transform();
        // Compared with == and no tolerance, since a difference in the last bit is exactly what
        // has to be caught. Copying must take over the stored local values and not compute them
        // again.
        EXPECT_TRUE(a.localRotation() == b.localRotation()) << path;
        EXPECT_TRUE(a.localPosition() == b.localPosition()) << path;
    }
}

TEST_F(Scenes, TheFirstSceneIsActiveWhileItsObjectsAreCreated)
{
    SceneManager::setScenes({write("boot.json", R"({"objects": [{"name": "a", "components": ["Maker"]}]})")});
    Scene* boot = SceneManager::loadScene(0);
    ASSERT_NE(boot, nullptr);
    EXPECT_EQ(SceneManager::activeScene(), boot);
    // The file lists one object; the second root was made by its Maker while the scene was being
    // built. It lands here only because the scene was already active at that time.
    ASSERT_EQ(boot->rootCount(), 2u);
    EXPECT_EQ(boot->rootObjects()[1]->name(), "made");
    EXPECT_EQ(SceneManager::sceneCount(), 1) << "no stray scene for what the creation step made";
}

TEST_F(Scenes, AsyncResourceLoadIsDoneNextFrame)
{
    write("resources/crate.json", R"({"object": {"name": "crate"}})");
    ResourceRequest r = Resources::loadAsync<Object>("crate");
    // Not finished at once even for a small local file, so callers meet the same order of events
    // each time.
    EXPECT_FALSE(r.isDone());
    t.step();
    EXPECT_TRUE(r.isDone());
    EXPECT_NE(r.assetAs<Object>(), nullptr);
    ResourceRequest missing = Resources::loadAsync<Object>("nothing");
    t.step();
    EXPECT_TRUE(missing.isDone());
    // A resource that isn't found finishes after one step like any other. Its only sign of failure
    // is the null asset.
    EXPECT_EQ(missing.asset(), nullptr);
}

TEST_F(Scenes, BundlesFromAFolderOrAnArchiveHandOutTheirAssets)
{
    write("tips/bundle.json", R"({"name": "tips", "assets": [{"name": "first", "file": "a.txt"},
                                                             {"name": "second", "file": "b.txt"}]})");
    write("tips/a.txt", "alpha");
    write("tips/b.txt", "beta");
    // A plain folder with an index loads just like an archive, so the same files are used for both
    // ways.
    AssetBundle* folder = AssetBundle::loadFromFile(dir + "/tips");
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->assetNames(), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(folder->loadAsset<TextAsset>("second")->text(), "beta");

    std::vector<uint8_t> archive = AssetBundle::pack(dir + "/tips");
    AssetBundle* packed = AssetBundle::loadFromBytes(archive, "tips.bundle");
    ASSERT_NE(packed, nullptr);
    // Held in a Ref because unload(true) takes handed-out assets along: the Ref then reads as
    // empty, where a plain pointer would be left dangling.
    Ref<TextAsset> first = packed->loadAsset<TextAsset>("first");
    EXPECT_EQ(first->text(), "alpha");
    EXPECT_EQ(packed->loadAllAssets(typeid(TextAsset)).size(), 2u);
    packed->unload(true);
    EXPECT_FALSE(first);
}

TEST_F(Scenes, BrokenArchivesAreLoggedAndGiveNothing)
{
    // After the eight letters comes the length of the index, lowest byte first, as in the archive
    // built further down. It claims 200 bytes, but only one follows.
    std::vector<uint8_t> junk = {'H', 'H', 'B', 'U', 'N', 'D', 'L', 'E', 200, 0, 0, 0, '{'};
    EXPECT_EQ(AssetBundle::loadFromBytes(junk, "junk.bundle"), nullptr);
    EXPECT_TRUE(logged("bundle index runs past the end  path=junk.bundle"));
    // Three bytes are too few even for the letters at the start.
    EXPECT_EQ(AssetBundle::loadFromBytes(std::vector<uint8_t>{1, 2, 3}, "tiny"), nullptr);
    EXPECT_TRUE(logged("not a bundle archive  path=tiny"));
    // An index whose number does not fit a double is refused like any other malformed index.
    const std::string index = R"({"name":"n","assets":[],"x":7777e7777})";
    // A well-formed header with the right length, so the refusal comes from the JSON text and not
    // from the checks before it. The cast to one byte works because the index is shorter than 256
    // bytes.
    std::vector<uint8_t> huge = {'H', 'H', 'B', 'U', 'N', 'D', 'L', 'E', static_cast<uint8_t>(index.size()), 0, 0, 0};
    huge.insert(huge.end(), index.begin(), index.end());
    EXPECT_EQ(AssetBundle::loadFromBytes(huge, "huge.bundle"), nullptr);
    EXPECT_TRUE(logged("malformed JSON  file=huge.bundle  reason=[json.exception.out_of_range.406] number overflow "
                       "parsing '7777e7777'"));
}

TEST_F(Scenes, BundleIndexValuesOfTheWrongTypeGiveNothing)
{
    // These are valid JSON with the wrong contents: a number as the bundle's name, a number as an
    // asset's name, and a negative offset. Each has to be refused as a whole, without an exception
    // reaching the caller.
    for (const std::string index : {R"({"name":5,"assets":[]})", R"({"name":"n","assets":[{"name":1,"file":"a"}]})",
                                     R"({"name":"n","assets":[{"name":"a","file":"a","offset":-1,"size":0}]})"}) {
        // Cleared for each index, because all three use the same path and an earlier entry would
        // satisfy the check below.
        logs.clear();
        std::vector<uint8_t> bytes = {'H', 'H', 'B', 'U', 'N', 'D', 'L', 'E', static_cast<uint8_t>(index.size()), 0, 0, 0};
        bytes.insert(bytes.end(), index.begin(), index.end());
        EXPECT_EQ(AssetBundle::loadFromBytes(bytes, "odd.bundle"), nullptr) << index;
        EXPECT_TRUE(logged("path=odd.bundle")) << index;
    }
}

TEST_F(Scenes, BundleRequestFromAUrlFinishesInALaterFrame)
{
    // This index has no "name", and the bundle has to load without one.
    write("tips/bundle.json", R"({"assets": [{"name": "first", "file": "a.txt"}]})");
    write("tips/a.txt", "alpha");
    std::vector<uint8_t> archive = AssetBundle::pack(dir + "/tips");
    files::writeBytesAtomic(dir + "/tips.bundle", archive);
    BundleRequest request = BundleRequest::fromUrl("file://" + dir + "/tips.bundle", 15.0);
    // The transfer moves on through the two WebRequest calls and the request through the world's
    // step, so each round needs all three. The limit of 1000 rounds makes a request that never
    // finishes fail the check below and not hang.
    for (int i = 0; i < 1000 && !request.isDone(); ++i) {
        WebRequest::waitAll(10);
        WebRequest::pollAll();
        t.step();
    }
    ASSERT_TRUE(request.isDone());
    ASSERT_NE(request.bundle(), nullptr);
    EXPECT_EQ(request.bundle()->loadAsset<TextAsset>("first")->text(), "alpha");
    BundleRequest missing = BundleRequest::fromUrl("file://" + dir + "/none.bundle", 15.0);
    for (int i = 0; i < 1000 && !missing.isDone(); ++i) {
        WebRequest::waitAll(10);
        WebRequest::pollAll();
        t.step();
    }
    // A file that isn't there is reported as a failed transfer, not as a broken bundle.
    EXPECT_EQ(missing.error(), BundleRequest::Error::Network);
}

TEST_F(Scenes, ReferencesBehindPropertiesFollowTheCopyToo)
{
    Scene* scene = SceneManager::buildScene(R"({"objects": [{"name": "button", "components": [
        {"type": "Pointer", "fields": {"target": {"ref": "button/label"}}}], "children": [{"name": "label"}]},
        {"name": "elsewhere"}]})", "button.json");
    Object* button = scene->rootObjects()[0];
    // The loader sets properties from a file as it does fields, references included. Without this
    // the check of the copy would prove nothing.
    ASSERT_EQ(button->getComponent<Pointer>()->target(), button->find("label"));
    Object* copy = instantiate(*button);
    EXPECT_EQ(copy->getComponent<Pointer>()->target(), copy->find("label"));
    button->getComponent<Pointer>()->setTarget(scene->rootObjects()[1]);
    Object* second = instantiate(*button);
    // Now the target lies outside the button, so the second copy has to keep it as it is, even
    // though it goes through the setter.
    EXPECT_EQ(second->getComponent<Pointer>()->target(), scene->rootObjects()[1]);
}

TEST_F(Scenes, ACopySetsOnlyThePropertiesThatDiffer)
{
    Object* plain = Object::create("plain");
    plain->addComponent<Counted>();
    Object* raised = Object::create("raised");
    raised->addComponent<Counted>()->setLevel(3);
    auto* plainCopy = instantiate(*plain)->getComponent<Counted>();
    auto* raisedCopy = instantiate(*raised)->getComponent<Counted>();
    // The fresh component starts at level 0, the same as the original, so its setter isn't called.
    // Calling it anyway could set off effects for a value that didn't change.
    EXPECT_EQ(plainCopy->sets, 0) << "the copy already has the value";
    EXPECT_EQ(raisedCopy->level(), 3);
    // Level 3 differs from the fresh component's 0, so the setter runs, and only once.
    EXPECT_EQ(raisedCopy->sets, 1);
}
