// The climber and the camera rig made in one activation batch, in either order: every reference the
// states and hands fill at creation is there, and nothing is logged.
#include "ClimberFixture.h"

#include "character/camera/ThirdCamera2.h"
#include "foundation/core/QuelConfig.h"

using namespace climber_test;

// The bool parameter picks the sibling order. False keeps config, rig and climber as created; true
// puts the climber first and config last, and reverses the climber's states too.
class CreationOrder : public PhysicsFixture, public testing::WithParamInterface<bool> {};

TEST_P(CreationOrder, EveryReferenceIsSetWhateverTheSiblingOrder)
{
    box("floor", Vector3(0.0f, -0.5f, 0.0f), Vector3(10.0f, 1.0f, 10.0f));
    engine::Object* boot = engine::Object::create("boot");
    // The parent stays inactive while its children are built, so nothing beneath it starts until
    // the one setActive(true) below, when the whole set exists.
    boot->setActive(false);
    engine::Object* config = engine::Object::create("config", boot);
    config->addComponent<Quel::QuelConfig>();
    engine::Object* rigRoot = engine::instantiate(*engine::Resources::loadTemplate("camera/rig"), boot);
    engine::Object* climber = engine::instantiate(*engine::Resources::loadTemplate("climber/climber"), boot);
    climber->setName("mainActor");
    if (GetParam()) {
        climber->setAsFirstSibling();
        config->setAsLastSibling();
        // The states in the other order too.
        engine::Object* states = climber->find("actor/states");
        // Each pass moves the last child to slot i, which reverses the list: a b c becomes c a b,
        // then c b a. Writing i + 1 < count rather than i < count - 1 keeps an empty list from
        // wrapping the unsigned count.
        for (std::size_t i = 0; i + 1 < states->childCount(); ++i) {
            states->child(states->childCount() - 1)->setSiblingIndex(static_cast<int>(i));
        }
    }
    boot->setActive(true);
    auto* actor = climber->find("actor")->getComponent<VoActor>();
    ASSERT_TRUE(actor);
    EXPECT_TRUE(actor->ragrig());
    EXPECT_TRUE(actor->fall && actor->idle && actor->jump && actor->move);
    EXPECT_TRUE(actor->voFall && actor->voJump && actor->voMove);
    EXPECT_TRUE(actor->hands[0] && actor->hands[1]);
    EXPECT_EQ(actor->hands[0]->muscles.size(), 2u);
    EXPECT_EQ(actor->object().layer(), engine::Layers::nameToLayer("actorIAC"));
    ASSERT_EQ(ThirdCamera2::singleton(), rigRoot->getComponent<ThirdCamera2>());
    actor->initThirdCamera();
    ASSERT_TRUE(ThirdCamera2::singleton()->target);
    EXPECT_EQ(ThirdCamera2::singleton()->target->path(), "boot/mainActor/actorRagrig/Head");
    step(64);
    EXPECT_EQ(actor->curStateName(), "idle");
    // The streamed message is evaluated only when the expectation fails, so front() is never
    // called on an empty list.
    EXPECT_TRUE(errors().empty()) << errors().front();
}

INSTANTIATE_TEST_SUITE_P(SiblingOrders, CreationOrder, testing::Bool());
