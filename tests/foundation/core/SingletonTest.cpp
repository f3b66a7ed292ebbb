/*
 * Covers how singleton components register, refuse a second instance, and answer after destruction
 * or quit, and how an asset singleton is created on demand. Small test types are registered with
 * the engine, placed on active or inactive objects, and then queried through their static
 * accessors. Activation triggers the creation steps where registration happens, while a world step
 * carries out pending removals. The captured error log shows which registrations were refused.
 */
#include "QuelFixture.h"

#include "engine/core/Type.h"
#include "engine/scene/Resources.h"
#include "foundation/core/Singleton.h"
#include "foundation/core/SingletonAsset.h"
#include "foundation/core/SingletonRoot.h"

using namespace engine;

namespace Quel::Test {

// Passing itself as the template argument gives each class its own registered instance, so
// Manager, Panel and Other do not disturb one another.
class Manager : public Singleton<Manager> {};
class Panel : public Singleton<Panel> {};
class Other : public Singleton<Other> {};
// Passes the wrong class to its base: it can never be registered.
class Mismatched : public Singleton<Other> {};

// Forces `Panel` from its own creation step, before the panel's creation step has run.
class EarlyCaller : public Script {
public:
    // What the forced lookup returned during the creation step; null if no panel was found.
    Panel* found = nullptr;

protected:
    void awake() override { found = Panel::singletonForce(); }
};

class Tips : public SingletonAsset<Tips> {
public:
    // A marker that lets the test tell whether later calls return the same instance.
    int count = 0;
};

} // namespace Quel::Test

// The registered names appear in the expected messages with dots, as in "Quel.Test.Manager".
REGISTER_TYPE(Quel::Test::Manager);
REGISTER_TYPE(Quel::Test::Panel);
REGISTER_TYPE(Quel::Test::Other);
REGISTER_TYPE(Quel::Test::Mismatched);
REGISTER_TYPE(Quel::Test::EarlyCaller);

using namespace Quel;
using namespace Quel::Test;

using SingletonTest = QuelFixture;

TEST_F(SingletonTest, SecondInstanceIsReportedAndOnlyItsComponentGoes)
{
    Object* a = Object::create("a");
    Manager* first = a->addComponent<Manager>();
    Object* b = Object::create("b");
    // A bystander on the same object: it must be the one component left once the second Manager is
    // gone.
    b->addComponent<EarlyCaller>();
    Manager* second = b->addComponent<Manager>();
    // Removal happens during the step below, after which the raw pointer would dangle; the Ref
    // turns false instead.
    Ref<Manager> secondRef(second);

    EXPECT_EQ(Manager::singleton(), first);
    EXPECT_TRUE(first->isThis());
    EXPECT_TRUE(second->notThis());
    EXPECT_EQ(errors(),
              std::vector<std::string>{
                  "_singleton != null  _singleton=a (Quel.Test.Manager)  this=b (Quel.Test.Manager)"});
    step();
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(b->componentCount(), 1u) << "the object and its other components stay";
    EXPECT_EQ(Manager::singleton(), first);
}

TEST_F(SingletonTest, DestroyedInstanceCountsAsNoneAndANewOneRegistersSilently)
{
    Object* a = Object::create("a");
    a->addComponent<Manager>();
    EXPECT_EQ(Manager::singletonEnt(), a);
    EXPECT_EQ(Manager::singletonT(), &a->transform());

    // Takes effect in the following step, so the accessors are checked only after it.
    destroy(a);
    step();
    EXPECT_EQ(Manager::singleton(), nullptr);
    EXPECT_EQ(Manager::singletonT(), nullptr);
    EXPECT_EQ(Manager::singletonEnt(), nullptr);

    Object* b = Object::create("b");
    Manager* next = b->addComponent<Manager>();
    EXPECT_EQ(Manager::singleton(), next);
    EXPECT_TRUE(errors().empty());
}

TEST_F(SingletonTest, QuitTurnsEveryTypeToNoneButForceStillAnswers)
{
    Object* a = Object::create("a");
    Manager* manager = a->addComponent<Manager>();
    // An inactive registered singleton never hears the quit notice itself.
    Object* ui = Object::create("ui");
    ui->setActive(false);
    // Registers the panel below it, whose own creation step cannot run while its object is
    // inactive.
    ui->addComponent<SingletonRoot>();
    Object* hidden = Object::create("panel", ui);
    hidden->setActive(false);
    Panel* panel = hidden->addComponent<Panel>();
    ui->setActive(true);
    ASSERT_EQ(Panel::singleton(), panel);

    EXPECT_FALSE(Manager::appIsQuitting());
    world.applicationQuit();
    EXPECT_TRUE(Manager::appIsQuitting());
    EXPECT_EQ(Manager::singleton(), nullptr);
    EXPECT_EQ(Manager::singletonT(), nullptr);
    EXPECT_EQ(Manager::singletonEnt(), nullptr);
    // The forced accessor ignores the quit state that makes the plain one return null.
    EXPECT_EQ(Manager::singletonForce(), manager);
    EXPECT_EQ(Panel::singleton(), nullptr);
    EXPECT_EQ(Panel::singletonForce(), panel);
}

TEST_F(SingletonTest, RootRegistersDirectChildrenAndRootsEvenWhenInactive)
{
    Object* ui = Object::create("ui");
    ui->setActive(false);
    auto* root = ui->addComponent<SingletonRoot>();
    Object* panelObject = Object::create("panel", ui);
    panelObject->setActive(false);
    Panel* panel = panelObject->addComponent<Panel>();
    Object* group = Object::create("group", ui);
    group->setActive(false);
    // The group is a direct child of the root and this object is below the group, so the root does
    // not reach it.
    Object::create("deep", group)->addComponent<Manager>();
    Object* extra = Object::create("extra");
    extra->setActive(false);
    Other* other = Object::create("other", extra)->addComponent<Other>();
    // A listed root is treated like the root's own object: its direct children are registered,
    // although it is inactive itself.
    root->roots.emplace_back(extra);

    ui->setActive(true);
    EXPECT_EQ(Panel::singleton(), panel);
    EXPECT_EQ(Other::singleton(), other);
    EXPECT_EQ(Manager::singleton(), nullptr) << "two levels below the root";

    panelObject->setActive(true); // its own creation step finds itself registered
    EXPECT_EQ(Panel::singleton(), panel);
    EXPECT_TRUE(errors().empty());
}

TEST_F(SingletonTest, ForceSearchesActiveObjectsOnly)
{
    Object* parked = Object::create("parked");
    parked->setActive(false);
    parked->addComponent<Panel>();
    // Nothing is registered and the search skips the parked panel, so the result is null rather
    // than an inactive instance.
    EXPECT_EQ(Panel::singletonForce(), nullptr);

    // The caller's creation step runs before the panel's in one activation.
    Object* parent = Object::create("parent");
    // Held inactive until both children exist, so that one activation runs both creation steps,
    // the caller's first.
    parent->setActive(false);
    auto* caller = Object::create("caller", parent)->addComponent<EarlyCaller>();
    Panel* panel = Object::create("panel", parent)->addComponent<Panel>();
    parent->setActive(true);
    EXPECT_EQ(caller->found, panel);
    EXPECT_EQ(Panel::singleton(), panel);
    // The forced lookup has already registered the panel, so its own creation step must accept
    // itself and not report a duplicate.
    EXPECT_TRUE(errors().empty());
}

TEST_F(SingletonTest, ClassThatPassesAnotherTypeIsNeverRegistered)
{
    Object* o = Object::create("odd");
    o->addComponent<Mismatched>();
    EXPECT_EQ(Other::singleton(), nullptr);
    // The object is not an Other, so nothing is stored and the message reports a null singleton.
    EXPECT_EQ(errors(), std::vector<std::string>{"_singleton == null  this=odd (Quel.Test.Mismatched)"});
}

TEST_F(SingletonTest, AssetWithoutResourceServesAnEmptyOneAndSaysSo)
{
    Tips* tips = Tips::singleton();
    ASSERT_NE(tips, nullptr);
    EXPECT_TRUE(logged("Tips.singleton == null"));
    // Emptied so that the last check sees only what the repeated calls log.
    logs.clear();
    tips->count = 3;
    EXPECT_EQ(Tips::singleton(), tips);
    EXPECT_EQ(Tips::singleton()->count, 3);
    EXPECT_TRUE(logs.empty()) << "read once, held after";
    // Releases the instance, so the changed count does not stay with the type's accessor.
    Resources::unload(tips);
}
