/*
 * Exercises the object-tree helpers on a live world: searching, copying, destroying, sending
 * messages by method name, building paths and running keyed routines. The small script types at
 * the top record what the engine does to them, Counter in a field and the hook classes in one list
 * shared through calls(). Tests that use that list clear it before each group of checks. Several
 * checks come before step() and others after it, because some effects are immediate and others
 * wait for a frame.
 */
#include "QuelFixture.h"

#include "engine/core/Type.h"
#include "foundation/helpers/EntityEx.h"

using namespace engine;
using Quel::EntityEx;

namespace Quel::Test {

// Counts its creation steps, so a deferred creation shows.
class Counter : public Script {
public:
    // Starts at 0 in a copy as well, so it tells whether this very instance has had its creation
    // step.
    int awakes = 0;

protected:
    void awake() override { ++awakes; }
};

// The list is a function-local static: it outlives a single test, and entries stay until someone
// clears them.
std::vector<std::string>& calls()
{
    static std::vector<std::string> list;
    return list;
}

// Supplies the inherited side of the prefix test: a virtual that is overridden, a plain public
// method and a private one.
class HookBase : public Script {
public:
    virtual void Awake_shared() { calls().push_back("base shared"); }
    void Awake_public() { calls().push_back("base public"); }
    static void reflect(Type<HookBase>& type);

private:
    void Awake_basePrivate() { calls().push_back("base private"); }
};

class Hooks : public HookBase {
public:
    int got = -1;
    void Awake_shared() override { calls().push_back("derived shared"); }
    void on_click(int a, std::string b) { calls().push_back("click " + std::to_string(a) + " " + b); }
    static void Awake_static() { calls().push_back("static"); }
    // Leaves one entry when started and one after the next frame, so a refused start, a start and
    // a resumption can be told apart.
    Routine Awake_routine()
    {
        calls().push_back("routine 0");
        co_await nextFrame();
        calls().push_back("routine 1");
    }
    static void reflect(Type<Hooks>& type);

private:
    // Declared and registered ahead of Awake_first, so that alphabetical order and declaration
    // order differ.
    void Awake_second() { calls().push_back("second"); }
    void Awake_first() { calls().push_back("first"); }
};

void HookBase::reflect(Type<HookBase>& type)
{
    // The private method is marked as such here; that mark keeps it out of a prefix call made on a
    // derived type.
    type.method("Awake_shared", &HookBase::Awake_shared)
        .method("Awake_public", &HookBase::Awake_public)
        .method("Awake_basePrivate", &HookBase::Awake_basePrivate, Access::Private);
}

void Hooks::reflect(Type<Hooks>& type)
{
    // The order of these lines is the order in which a prefix call runs the methods. The base's
    // methods come after them, although base() is named first.
    type.base<HookBase>()
        .method("Awake_second", &Hooks::Awake_second, Access::Private)
        .method("Awake_first", &Hooks::Awake_first, Access::Private)
        .method("Awake_shared", &Hooks::Awake_shared)
        .method("Awake_static", &Hooks::Awake_static)
        .method("Awake_routine", &Hooks::Awake_routine)
        .method("on_click", &Hooks::on_click);
}

// Ends at once, or waits for ever; records whether its frame was torn down.
Routine waitForever(std::vector<std::string>& log, std::string name)
{
    // Lives in the coroutine frame, so its destructor runs when the frame is destroyed, even while
    // suspended. It holds the log by reference, so the vector must outlive the routine.
    struct Mark {
        std::vector<std::string>& log;
        std::string name;
        ~Mark() { log.push_back(name + " ended"); }
    } mark{log, name};
    log.push_back(name + " started");
    // The condition never becomes true; only destroying the frame ends this routine.
    co_await until([] { return false; });
}

} // namespace Quel::Test

REGISTER_TYPE(Quel::Test::Counter);
REGISTER_TYPE(Quel::Test::HookBase);
REGISTER_TYPE(Quel::Test::Hooks);

using namespace Quel::Test;

using EntityExTest = QuelFixture;

namespace {
// Builds a chain of new objects from a slash-separated path and returns the deepest: "a/b" under
// root makes root, a, b and gives b. Existing children are not reused, and a trailing slash adds a
// child with an empty name.
Object* tree(const std::string& spec, Object* parent)
{
    Object* last = parent;
    std::size_t start = 0;
    while (start <= spec.size()) {
        std::size_t end = spec.find('/', start);
        // At the last part end is npos, and substr cuts the oversized length to the rest of the
        // string.
        last = Object::create(spec.substr(start, end - start), last);
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return last;
}
} // namespace

TEST_F(EntityExTest, FindsByPathTagLayerAndName)
{
    Object* root = Object::create("root");
    Object* b = tree("a/b", root);
    Object* c = tree("c", root);
    Object* deep = tree("x/y/z", root);
    b->setTag("Player");
    c->setTag("Player");
    c->setLayer(31);
    // The searches below still find this object, so being inactive does not hide it.
    deep->setActive(false);
    deep->setLayer(5);
    c->addComponent<Counter>();

    EXPECT_EQ(EntityEx::find<Counter>(&root->transform(), "c"), c->getComponent<Counter>());
    EXPECT_EQ(EntityEx::find<Counter>(&root->transform(), "a/b"), nullptr) << "child there, component not";
    EXPECT_EQ(EntityEx::find<Counter>(&root->transform(), "nope"), nullptr);
    EXPECT_EQ(EntityEx::_find(&root->transform(), "z"), &deep->transform());
    EXPECT_EQ(EntityEx::_find(&root->transform(), "z", 1), nullptr) << "z is three levels down";
    // The limit counts levels descended before the path is matched: "y/z" starts right below x,
    // one level down, while "z" alone would need the descent to y.
    EXPECT_EQ(EntityEx::_find(&root->transform(), "y/z", 1), &deep->transform());
    EXPECT_EQ(EntityEx::_find2(&root->transform(), "x"), &deep->parent()->parent()->transform());
    // b lies deeper than c but comes first, because a's branch is walked to its bottom before c is
    // looked at.
    EXPECT_EQ(EntityEx::findObjectByTag(&root->transform(), "Player"), &b->transform());
    EXPECT_EQ(EntityEx::findObjectsByTag(&root->transform(), "Player"),
              (std::vector<Transform*>{&b->transform(), &c->transform()}));
    // The layer argument is a bit mask, not a layer number. Layer 31 uses the sign bit of an int,
    // so the mask is negative and must still match.
    EXPECT_EQ(EntityEx::findObjectByLayer(&root->transform(), 1 << 31), &c->transform());
    EXPECT_EQ(EntityEx::findObjectsByLayer(&root->transform(), (1 << 5) | (1 << 31)),
              (std::vector<Transform*>{&c->transform(), &deep->transform()}));
    // Results are appended: the entry already in the vector stays in front.
    std::vector<Transform*> named{&root->transform()};
    EntityEx::findObjectsByName(&root->transform(), "b", named);
    EXPECT_EQ(named, (std::vector<Transform*>{&root->transform(), &b->transform()}));
    EXPECT_TRUE(logs.empty());
}

TEST_F(EntityExTest, OneLevelChildrenAreWalkedAfreshEachTime)
{
    Object* root = Object::create("root");
    Counter* first = Object::create("1", root)->addComponent<Counter>();
    // This one sits two levels down, and its parent has no Counter, so neither may show up in the
    // sequence.
    Object::create("2", Object::create("skip", root))->addComponent<Counter>();
    // Nothing is collected here. Each loop over the sequence walks the children again, which is
    // why objects added later appear.
    auto sequence = EntityEx::getComponentsInOneLevelChildren<Counter>(&root->transform());
    Counter* later = Object::create("3", root)->addComponent<Counter>();

    const auto all = [&sequence] {
        std::vector<Counter*> seen;
        for (Counter* c : sequence) {
            seen.push_back(c);
        }
        return seen;
    };
    EXPECT_EQ(all(), (std::vector<Counter*>{first, later}));
    Counter* fourth = Object::create("4", root)->addComponent<Counter>();
    EXPECT_EQ(all(), (std::vector<Counter*>{first, later, fourth}));
}

TEST_F(EntityExTest, CopyWithActiveStateDefersCreationUntilActivated)
{
    Object* parent = Object::create("parent");
    Object* original = Object::create("template");
    Counter* counter = original->addComponent<Counter>();
    ASSERT_EQ(counter->awakes, 1);

    // The last argument sets the active state of the copy. With false, the creation step waits
    // until the copy is activated, leaving time to set it up first.
    Counter* copy = EntityEx::instantiate(counter, &parent->transform(), false, false);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->object().activeSelf());
    EXPECT_EQ(copy->awakes, 0);
    EXPECT_EQ(copy->object().parent(), parent);
    // The template must come out of the call with its own active state unchanged.
    EXPECT_TRUE(original->activeSelf());
    copy->object().setActive(true);
    EXPECT_EQ(copy->awakes, 1);

    Counter* live = EntityEx::instantiate(counter, &parent->transform(), false, true);
    EXPECT_TRUE(live->object().activeInHierarchy());
    EXPECT_EQ(live->awakes, 1);

    original->setActive(false);
    Object* plain = EntityEx::instantiate(original, nullptr, false);
    EXPECT_FALSE(plain->activeSelf()) << "an ordinary copy is as its template is";
    EXPECT_FALSE(original->activeSelf());
    // A null template returns null and logs; it accounts for the single error expected below.
    EXPECT_EQ(EntityEx::instantiate<Counter>(nullptr, nullptr, false, true), nullptr);
    EXPECT_EQ(errors(), std::vector<std::string>{"template == null"});
}

TEST_F(EntityExTest, DestroyRenamesDeactivatesDetachesThenRemovesAtFrameEnd)
{
    Object* parent = Object::create("parent");
    Object* child = Object::create("child", parent);
    Counter* c = child->addComponent<Counter>();
    Ref<Object> ref(child);

    // Name, active state and parent change within the call, but the object itself lives until the
    // end of the frame, so reading it through the pointer is still valid here.
    EntityEx::destroyEnt(c);
    EXPECT_EQ(child->name(), "child(destroy)");
    EXPECT_FALSE(child->activeSelf());
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_EQ(parent->childCount(), 0u);
    step();
    EXPECT_FALSE(ref);

    Object* later = Object::create("later");
    Ref<Object> laterRef(later);
    // The delay applies to the removal only; the new name is there at once. At 32 frames for 0.5
    // s, the object outlives step 31 and is gone after step 32.
    EntityEx::destroy(later, 0.5f);
    EXPECT_EQ(later->name(), "later(destroy)");
    step(31);
    EXPECT_TRUE(laterRef) << "0.5 s is 32 frames";
    step();
    EXPECT_FALSE(laterRef);

    // The cast picks the component overload, as a bare nullptr would fit the object one too.
    EntityEx::destroy(static_cast<Component*>(nullptr));
    EXPECT_EQ(errors(), std::vector<std::string>{"destroy  self == null"});
}

TEST_F(EntityExTest, DestroyChildrenLeavesTheIgnoredOnes)
{
    struct Case {
        const char* ignore;
        std::vector<std::string> kept;
    };
    for (const Case& c : {Case{nullptr, {}}, Case{"keep", {"keep"}}}) {
        Object* root = Object::create("root");
        Counter* self = root->addComponent<Counter>();
        for (const char* name : {"a", "keep", "b"}) {
            Object::create(name, root);
        }
        if (c.ignore) {
            EntityEx::destroyChildrenEnt(self, c.ignore);
        } else {
            EntityEx::destroyChildrenEnt(self);
        }
        step();
        std::vector<std::string> kept;
        for (Object* o : root->children()) {
            kept.push_back(o->name());
        }
        EXPECT_EQ(kept, c.kept);
    }

    Object* root = Object::create("root");
    Counter* self = root->addComponent<Counter>();
    Object* a = Object::create("a", root);
    Object::create("b", root);
    // The predicate names what to keep: b stays and a goes. The child count drops without a frame,
    // because destroyed children are detached at once.
    EntityEx::destroyChildrenEnt(self, [](Object& o) { return o.name() == "b"; });
    EXPECT_EQ(a->name(), "a(destroy)");
    EXPECT_EQ(root->childCount(), 1u);
    EntityEx::destroyChildrenEntImmediate(self);
    EXPECT_EQ(root->childCount(), 0u);
}

TEST_F(EntityExTest, SetLayerReachesEveryDescendant)
{
    Object* root = Object::create("root");
    Object* deep = tree("a/b", root);
    deep->setActive(false);
    EntityEx::setLayer(root, 9);
    EXPECT_EQ(root->layer(), 9);
    EXPECT_EQ(deep->parent()->layer(), 9);
    EXPECT_EQ(deep->layer(), 9);
}

TEST_F(EntityExTest, PrefixCallReachesEveryMatchingMethodInDeclarationOrder)
{
    calls().clear();
    Object* o = Object::create("o");
    o->setActive(false); // also on inactive objects, before any creation step
    o->addComponent<Hooks>();
    // Two components of one type, and the call is made through the disabled one: it still reaches
    // both, since it addresses the whole object.
    Hooks* disabled = o->addComponent<Hooks>();
    disabled->setEnabled(false);
    EntityEx::sendMessagePrefix(disabled, "Awake_");
    const std::vector<std::string> once{"second", "first", "derived shared", "static", "base public"};
    std::vector<std::string> twice = once;
    // The first component runs all its methods before the second begins, so the list is repeated
    // and not interleaved.
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(calls(), twice) << "the base's private method is not inherited; an override is called once";
    EXPECT_EQ(errors().size(), 2u) << "a routine cannot start on an inactive object";

    calls().clear();
    // Without this the two routine errors above would be counted with the argument errors below.
    logs.clear();
    o->setActive(true);
    // The object is active now, so both routines run to their first wait at once; the next frame
    // adds their second entries, making four.
    EntityEx::sendMessage(o->getComponent<Hooks>(), "Awake_routine");
    EXPECT_EQ(calls(), (std::vector<std::string>{"routine 0", "routine 0"}));
    step();
    EXPECT_EQ(calls().size(), 4u);

    calls().clear();
    EntityEx::sendMessage(disabled, "on_click", {Value(3), Value("go")});
    EXPECT_EQ(calls(), (std::vector<std::string>{"click 3 go", "click 3 go"}));
    calls().clear();
    // One argument too few, then one of the wrong type: each is refused by both components, giving
    // four errors and no call.
    EntityEx::sendMessage(disabled, "on_click", {Value(3)});
    EntityEx::sendMessage(disabled, "on_click", {Value("three"), Value("go")});
    EXPECT_TRUE(calls().empty());
    ASSERT_EQ(errors().size(), 4u);
    EXPECT_EQ(errors()[0], "args do not fit  method=on_click  args=1  this=o (Quel.Test.Hooks)");
}

TEST_F(EntityExTest, PathsAndTheirSplit)
{
    Object* root = Object::create("root");
    Object* t = tree("a/b/t", root);
    EXPECT_EQ(EntityEx::getHierarchy(&t->transform(), &root->transform()), "a/b/t");
    EXPECT_EQ(EntityEx::getHierarchy(&t->transform()), "root/a/b/t");
    // An object that is not an ancestor does not cut the path, so the full one from the top is
    // returned.
    EXPECT_EQ(EntityEx::getHierarchy(&t->transform(), &Object::create("stranger")->transform()),
              "root/a/b/t");

    struct Case {
        const char* path;
        const char* n;
        const char* h;
    };
    // The split is at the last slash: "a/b/c" gives "c" and "a/b". Without a slash the second part
    // is empty; with a trailing one the first is.
    for (Case c : {Case{"a/b/c", "c", "a/b"}, Case{"c", "c", ""}, Case{"a/", "", "a"}}) {
        // Filled beforehand, so an output left untouched cannot pass for an empty one.
        std::string n = "x", h = "x";
        EntityEx::get_name_hierarchy(c.path, n, h);
        EXPECT_EQ(n, c.n) << c.path;
        EXPECT_EQ(h, c.h) << c.path;
    }
    Counter* counter = root->addComponent<Counter>();
    EXPECT_EQ(EntityEx::str(counter, {"a=1", "b=2"}), "root (Quel.Test.Counter)  a=1\n  b=2\n");
}

TEST_F(EntityExTest, RoutinesUnderOneKeyReplaceEachOtherOnTheHost)
{
    std::vector<std::string> log;
    Object* key = Object::create("key");
    EntityEx::startRoutine(key, waitForever(log, "r1"));
    // The new routine object exists before the call, yet its body starts only after the old one
    // under the same key is torn down; the log shows that order.
    EntityEx::startRoutine(key, waitForever(log, "r2"));
    EXPECT_EQ(log, (std::vector<std::string>{"r1 started", "r1 ended", "r2 started"}));
    auto* host = EntityEx::RoutineManager::singleton();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->object().scene(), &world.keptScene());

    // Cleared so that entry 0 is the line printed next. It lists each key name followed by "; ",
    // and one key with two starts shows once.
    logs.clear();
    host->printRoutine();
    EXPECT_EQ(logs.at(0).text, "key; ");
    EntityEx::stopRoutine(key);
    EXPECT_EQ(log.back(), "r2 ended");
    logs.clear();
    host->printRoutine();
    EXPECT_EQ(logs.at(0).text, "") << "a stopped routine leaves the map";

    world.applicationQuit();
    EXPECT_EQ(EntityEx::RoutineManager::singleton(), nullptr);
    // Neither "r3 started" nor "r3 ended" is logged: the mark is built inside the body, which does
    // not run.
    EntityEx::startRoutine(key, waitForever(log, "r3"));
    EXPECT_EQ(log.back(), "r2 ended") << "nothing starts while quitting";
}
