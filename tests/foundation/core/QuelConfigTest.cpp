/*
 * Checks how QuelConfig turns the project's layer names into layer numbers and bit masks when it
 * wakes, and what it does on its object besides. Layer names live in a table shared by the whole
 * process, so a test that blanks one affects later tests until the table is reset. The fixture's
 * destructor does that reset, and makeConfig builds every configuration used here.
 */
#include "QuelFixture.h"

#include "engine/core/Type.h"
#include "engine/physics/Layers.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/core/QuelConfig.h"

#include <climits>

using namespace engine;
using Quel::QuelConfig;

namespace Quel::Test {

// A second script on the configuration's object with a start-up hook of its own.
class ExtraHook : public Script {
public:
    int calls = 0;
    // Being listed by name lets the private method be found and called by that name.
    static void reflect(Type<ExtraHook>& type) { type.method("Awake_extra", &ExtraHook::Awake_extra); }

private:
    void Awake_extra() { ++calls; }
};

} // namespace Quel::Test

REGISTER_TYPE(Quel::Test::ExtraHook);

class QuelConfigTest : public QuelFixture {
protected:
    ~QuelConfigTest() override { Layers::resetToDefaults(); }

    QuelConfig* makeConfig(Object** object = nullptr)
    {
        Object* o = Object::create("config");
        // The object stays inactive until both scripts are on it. Otherwise the configuration
        // could wake before ExtraHook was there to be reached.
        o->setActive(false);
        auto* c = o->addComponent<QuelConfig>();
        o->addComponent<Quel::Test::ExtraHook>();
        o->setActive(true);
        if (object) {
            *object = o;
        }
        return c;
    }
};

TEST_F(QuelConfigTest, MasksFromTheProjectsLayers)
{
    QuelConfig* c = makeConfig();
    ASSERT_EQ(QuelConfig::singleton(), c);
    EXPECT_EQ(c->actorLayer, 8);
    EXPECT_EQ(c->actorIACLayer, 9);
    EXPECT_EQ(c->sceneObjectLayer, 10);
    EXPECT_EQ(c->sceneObjectIACLayer, 11);
    EXPECT_EQ(c->ragrigLayer, 12);
    EXPECT_EQ(c->triggerLayer, 13);
    struct Case {
        const char* name;
        int mask;
        int expected;
    };
    // Each mask is a sum of 1 << layer. groundMask is 1 + 256 + 1024 = 1281, from layers 0, 8 and
    // 10; grabMask is 1 + 1024 + 2048 + 4096 = 7169, from layers 0, 10, 11 and 12.
    for (Case m : {Case{"groundMask", c->groundMask(), 1281}, Case{"grabMask", c->grabMask(), 7169},
                   Case{"sceneObjectMask", c->sceneObjectMask(), 3072},
                   Case{"actorMask", c->actorMask(), 768}, Case{"actorIACMask", c->actorIACMask(), 512},
                   Case{"sceneObjectIACMask", c->sceneObjectIACMask(), 2048},
                   Case{"ragrigMask", c->ragrigMask(), 4096}, Case{"triggerMask", c->triggerMask(), 8192},
                   Case{"defaultMask", c->defaultMask(), 1}}) {
        EXPECT_EQ(m.mask, m.expected) << m.name;
    }
    EXPECT_EQ(c->defaultLayer(), 0);
    EXPECT_EQ(c->ignoreLayer(), 2);
    EXPECT_TRUE(errors().empty());
}

TEST_F(QuelConfigTest, AMissingLayerIsLoggedAndTakesBit31)
{
    struct Case {
        const char* layer;
        const char* log;
    };
    for (Case c : {Case{"trigger", "triggerLayer == -1"}, Case{"sceneObject", "objectLayer == -1"},
                   Case{"Ragrig", "ragrigLayer < 0"}, Case{"actorIAC", "actorIACLayer == -1"}}) {
        // The reset restores the name blanked in the previous round, so exactly one layer is
        // missing at a time and exactly one error is expected.
        Layers::resetToDefaults();
        Layers::setName(Layers::nameToLayer(c.layer), "");
        logs.clear();
        QuelConfig* config = makeConfig();
        EXPECT_EQ(errors(), std::vector<std::string>{c.log}) << c.layer;
        // Each round removes its configuration so the next one does not start beside it.
        destroyImmediate(&config->object());
    }
    Layers::resetToDefaults();
    Layers::setName(13, "");
    QuelConfig* config = makeConfig();
    EXPECT_EQ(config->triggerLayer, -1);
    // The shift count -1 taken modulo 32 is 31, and an int with only that bit set is INT_MIN.
    EXPECT_EQ(config->triggerMask(), INT_MIN) << "bit 31";
}

TEST_F(QuelConfigTest, TheStartUpHookReachesEveryScriptOfTheObjectOnce)
{
    Object* o = nullptr;
    makeConfig(&o);
    auto* extra = o->getComponent<Quel::Test::ExtraHook>();
    EXPECT_EQ(extra->calls, 1);
    step(3);
    // Switching the object off and on must not run the hook again.
    o->setActive(false);
    o->setActive(true);
    EXPECT_EQ(extra->calls, 1);
}

TEST_F(QuelConfigTest, TheHitEffectIsLookedUpOnEveryRead)
{
    Object* o = nullptr;
    QuelConfig* c = makeConfig(&o);
    EXPECT_EQ(c->rigidbodyHitFx(), nullptr);
    // The child is added long after the configuration woke, so a result stored at start-up would
    // stay null. Both the child's name and its ParticleSystem are needed for a result.
    Object* fx = Object::create("rigidbodyHitFx", o);
    EXPECT_EQ(c->rigidbodyHitFx(), nullptr) << "a child without an effect";
    auto* ps = fx->addComponent<ParticleSystem>();
    EXPECT_EQ(c->rigidbodyHitFx(), ps);
}
