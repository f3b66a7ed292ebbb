/*
 * Runs a state machine root and its nodes against a real animator and checks the messages, the
 * registry, the fades and the logged errors. The animator reports each state entered; the root
 * looks up the node by hash, then tells the old node, itself and the new node, in that order.
 * Recorder scripts on the actor, the nodes and their children write what they hear into one shared
 * list, which the tests compare. Time advances only through step calls, at 64 frames per second of
 * game time.
 */
#include "QuelFixture.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Type.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/core/StateMachineRoot.h"
#include "foundation/core/StateNode.h"

#include <nlohmann/json.hpp>

#include <memory>

using namespace engine;
using Quel::StateMachineRoot;
using Quel::StateNode;

namespace Quel::Test {

// Shared by all recorders and not tied to a fixture object, so the fixture clears it before each
// test.
std::vector<std::string>& said()
{
    static std::vector<std::string> list;
    return list;
}

// A state's own script, as the actor states are: hears the root's messages.
class Recorder : public Script {
public:
    // Entries read as object, event, state: "child begin idle" means the object "child" heard that
    // idle began. A child thus shows up under its own name but with the state of its node.
    void onBeginState(StateNode* node) { said().push_back(object().name() + " begin " + node->stateName()); }
    void onEndState(StateNode* node) { said().push_back(object().name() + " end " + node->stateName()); }
    void onStateChange(StateNode* node)
    {
        said().push_back(object().name() + " change " + node->stateName());
    }
    static void reflect(Type<Recorder>& type)
    {
        // The receivers are registered under the message names; a spelling that differs would
        // leave the list empty.
        type.method("onBeginState", &Recorder::onBeginState)
            .method("onEndState", &Recorder::onEndState)
            .method("onStateChange", &Recorder::onStateChange);
    }
};

class Actor : public StateMachineRoot {};
// Ties the node to Actor, which gives it a typed actor() accessor beside the general
// stateMachineRoot().
class Move : public StateNodeOf<Actor> {};

} // namespace Quel::Test

REGISTER_TYPE(Quel::Test::Recorder);
REGISTER_TYPE(Quel::Test::Actor);
REGISTER_TYPE(Quel::Test::Move);

using Quel::Test::Recorder;
using Quel::Test::said;

// Two states on the base layer, idle and move (move > 0.5 leads from idle to move over 0.25 s, back
// when below), and "lost", which has no node; on an upper layer "wave". Each of these tells the state
// machine when it is entered.
constexpr const char* kController = R"({
  "parameters": [{"name": "move", "type": "float"}, {"name": "idle", "type": "bool"}],
  "layers": [
    {"name": "Base Layer", "defaultState": "idle", "behaviours": ["Quel.StateMachine"],
     "states": [
       {"name": "idle", "transitions": [{"to": "move", "duration": 0.25,
            "conditions": [{"parameter": "move", "mode": "greater", "threshold": 0.5}]}]},
       {"name": "move", "transitions": [{"to": "idle", "duration": 0.25,
            "conditions": [{"parameter": "move", "mode": "less", "threshold": 0.5}]}]},
       {"name": "lost"}
     ]},
    {"name": "Upper", "weight": 0, "states": [{"name": "rest"}, {"name": "wave", "behaviours": ["Quel.StateMachine"]}]}
  ]
})";

// Builds an actor with a root, a model carrying the animator, and three nodes, all inactive until
// complete. One activation then runs every creation step with the whole hierarchy in place. No
// step has run when a test begins, so no state has been entered yet.
class StateMachineTest : public QuelFixture {
protected:
    StateMachineTest()
    {
        said().clear();
        controller = AnimatorController::fromJson(nlohmann::json::parse(kController), "test.controller.json");
        actor = Object::create("actor");
        actor->setActive(false);
        root = actor->addComponent<StateMachineRoot>();
        animator = Object::create("model", actor)->addComponent<Animator>();
        // The animator gets a plain pointer; the fixture's unique_ptr keeps the controller alive.
        animator->controller = controller.get();
        Object* states = Object::create("states", actor);
        idle = node("idle", states);
        move = node("move", states);
        wave = node("wave", states, 1);
        actor->addComponent<Recorder>();
        actor->setActive(true);
    }
    // Makes a node whose object name is the state name. The layer must be set before the actor is
    // activated, because the node's hash includes the layer's name. The recorder on the child
    // shows that messages also reach objects below the node.
    StateNode* node(const char* name, Object* parent, int layer = 0)
    {
        Object* o = Object::create(name, parent);
        auto* n = o->addComponent<StateNode>();
        n->layer = layer;
        o->addComponent<Recorder>();
        Object::create("child", o)->addComponent<Recorder>();
        return n;
    }

    std::unique_ptr<AnimatorController> controller;
    Object* actor = nullptr;
    StateMachineRoot* root = nullptr;
    Animator* animator = nullptr;
    StateNode* idle = nullptr;
    StateNode* move = nullptr;
    StateNode* wave = nullptr;
};

TEST_F(StateMachineTest, NodesKnowTheirRootAndHash)
{
    EXPECT_EQ(root->animator(), animator);
    EXPECT_EQ(idle->stateMachineRoot(), root);
    // The hash covers layer name, dot and object name, so layer 0 gives "Base Layer.idle" and
    // layer 1 gives "Upper.wave".
    EXPECT_EQ(idle->hash(), Animator::stringToHash("Base Layer.idle"));
    EXPECT_EQ(wave->hash(), Animator::stringToHash("Upper.wave"));
    EXPECT_EQ(root->getState(move->hash()), move);
    EXPECT_EQ(root->states.size(), 3u);
    EXPECT_TRUE(errors().empty());
}

TEST_F(StateMachineTest, EntriesSendEndChangeAndBeginInOrder)
{
    step();
    // The first entry: no end, the root's change, then the new node and its children begin.
    EXPECT_EQ(said(), (std::vector<std::string>{"actor change idle", "idle begin idle", "child begin idle"}));
    EXPECT_EQ(root->curState(), idle);
    EXPECT_EQ(root->lastState(), nullptr);
    EXPECT_EQ(root->curStateName(), "idle");

    said().clear();
    // 1.0 is above the threshold of 0.5, so the next step starts the 0.25 s fade to move.
    animator->setFloat("move", 1.0f);
    step();
    EXPECT_EQ(said(), (std::vector<std::string>{"idle end idle", "child end idle", "actor change move",
                                                "move begin move", "child begin move"}));
    EXPECT_EQ(root->curState(), move);
    EXPECT_EQ(root->lastState(), idle);

    // While the fade runs both count as in their state; only move is the one faded into.
    EXPECT_TRUE(idle->inThisState());
    EXPECT_TRUE(move->inThisState());
    EXPECT_TRUE(move->inThisTransition());
    EXPECT_FALSE(idle->inThisTransition());
    EXPECT_EQ(move->animatorStateInfo().fullPathHash, move->hash());
    // 32 frames are 0.5 s, twice the length of the fade, so only move is left.
    step(32);
    EXPECT_FALSE(idle->inThisState());
    EXPECT_GT(move->curNormalizedTime(), 0.0f);
    logs.clear();
    // Asking a node that is not playing yields -1 for times and an empty info with hash 0, and
    // each of the three calls logs one error.
    EXPECT_EQ(idle->normalizedTime(), -1.0f);
    EXPECT_EQ(idle->curNormalizedTime(), -1.0f);
    EXPECT_EQ(idle->animatorStateInfo().fullPathHash, 0);
    EXPECT_EQ(errors(),
              (std::vector<std::string>{"not in this State", "not in this State",
                                        "can not find this AnimatorStateInfo  this=idle (Quel.StateNode)"}));
}

TEST_F(StateMachineTest, OnlyTheBaseLayerSwitchesTheCurrentNode)
{
    step();
    said().clear();
    // Enters a state on layer 1 while the base layer stays in idle.
    animator->play("Upper.wave");
    step();
    EXPECT_EQ(errors(), std::vector<std::string>{"//todo...  state.layer != 0"});
    EXPECT_EQ(root->curState(), idle);
    // The unchanged current node still hears its end.
    EXPECT_EQ(said(), (std::vector<std::string>{"idle end idle", "child end idle", "actor change wave",
                                                "wave begin wave", "child begin wave"}));
}

TEST_F(StateMachineTest, AStateWithoutANodeChangesNothing)
{
    step();
    said().clear();
    logs.clear();
    animator->play("lost");
    step();
    // The message carries the hash because no node exists to supply a name.
    EXPECT_EQ(errors(), std::vector<std::string>{"state == null  stateHash=" +
                                                 std::to_string(Animator::stringToHash("Base Layer.lost"))});
    EXPECT_TRUE(said().empty());
    EXPECT_EQ(root->curState(), idle);

    // A disabled node is out of the registry; enabled again it is appended once more.
    move->setEnabled(false);
    EXPECT_EQ(root->getState(move->hash()), nullptr);
    move->setEnabled(true);
    // The order was idle, move, wave and is now idle, wave, move: the size is unchanged, but
    // positions in the list are not stable.
    ASSERT_EQ(root->states.size(), 3u);
    EXPECT_EQ(root->states.back().second.get(), move);
}

TEST_F(StateMachineTest, FlagsAndForcedPlays)
{
    step();
    // The flag clears itself after 0.5 s, which is 32 frames: still set after 31, gone after 33.
    idle->doMyBool(true, 0.5f);
    EXPECT_TRUE(idle->getMyBool());
    step(31);
    EXPECT_TRUE(idle->getMyBool());
    step(2);
    EXPECT_FALSE(idle->getMyBool()) << "0.5 s of game time later";
    // Without a duration the flag stays; 64 frames are a full second.
    idle->doMyBool(true);
    step(64);
    EXPECT_TRUE(idle->getMyBool());

    animator->setFloat("move", 1.0f); // so that move, once in, stays
    move->forcePlay();
    step();
    EXPECT_TRUE(move->inThisTransition());
    EXPECT_EQ(root->curState(), move) << "entered as the fade begins";
    // With the step above this makes six frames, still inside the 6.4 of the fade; the seventh
    // ends it.
    step(5);
    EXPECT_TRUE(move->inThisTransition()) << "0.1 s is 6.4 frames";
    step();
    EXPECT_FALSE(move->inThisTransition());

    root->forcePlayState("idle", 0.5f);
    step();
    EXPECT_TRUE(idle->inThisTransition());
    logs.clear();
    root->forcePlayState("", 0.1f);
    ASSERT_FALSE(errors().empty());
    // Only the first error is compared, so further ones after the empty name are allowed.
    EXPECT_EQ(errors().front(), "stateName.Length == 0");
    root->setSpeed(0.5f);
    EXPECT_EQ(animator->speed(), 0.5f);
}

TEST_F(StateMachineTest, BaseReceiversPlayAndStopTheStatesSoundAndEffect)
{
    // Held in this scope because the source receives only a plain pointer to the clip.
    auto clip = AudioClip::fromSamples("step", std::vector<float>(1000, 0.0f), 1, 100);
    Object* sound = Object::create("sound", &move->object());
    sound->setActive(false);
    auto* audio = sound->addComponent<AudioSource>();
    audio->clip = clip.get();
    // Keeps activation from starting the sound, so a playing source can only be the work of
    // playAudio.
    audio->playOnAwake = false;
    Object* dust = Object::create("dust", &move->object());
    dust->setActive(false);
    auto* fx = dust->addComponent<ParticleSystem>();
    fx->playOnAwake = false;

    // The receivers are called directly, with no animator step involved.
    move->onBeginState();
    EXPECT_TRUE(dust->activeSelf()) << "the effect's object is activated";
    EXPECT_TRUE(fx->isPlaying());
    move->onEndState();
    EXPECT_FALSE(fx->isPlaying());
    EXPECT_FALSE(audio->isPlaying());
    sound->setActive(true);
    move->playAudio(0);
    EXPECT_TRUE(audio->isPlaying());
    // A negative index stops the sound instead of choosing a source.
    move->playAudio(-1);
    EXPECT_FALSE(audio->isPlaying());
    idle->playAudio(0); // none below: nothing
    idle->playParticleSystem(0);
    EXPECT_TRUE(errors().empty());
}

TEST_F(StateMachineTest, AnActorsNodeReachesItsRootAsTheActor)
{
    using namespace Quel::Test;
    Object* o = Object::create("hero");
    o->setActive(false);
    auto* hero = o->addComponent<Actor>();
    // The second actor shares the fixture's controller but has its own animator.
    Object::create("model", o)->addComponent<Animator>()->controller = controller.get();
    auto* state = Object::create("move", o)->addComponent<Move>();
    o->setActive(true);
    EXPECT_EQ(state->actor(), hero);
    // Sits below the fixture's actor, whose root is a plain StateMachineRoot. The general accessor
    // finds that root, while the typed one gives null because it is not an Actor.
    auto* stray = Object::create("move", &move->object())->addComponent<Move>();
    EXPECT_EQ(stray->actor(), nullptr) << "its root is no Actor";
    EXPECT_EQ(stray->stateMachineRoot(), root);
}

TEST_F(StateMachineTest, AMachineWithoutAnimatorOrRootIsLoggedAtCreation)
{
    Object* lone = Object::create("lone");
    // The object is active, so the creation step runs inside addComponent and the error is there
    // without a step.
    lone->addComponent<StateMachineRoot>();
    StateNode* orphan = Object::create("orphan")->addComponent<StateNode>();
    EXPECT_EQ(errors(), (std::vector<std::string>{"animator == null", "animatorEx == null"}));
    EXPECT_EQ(orphan->animator(), nullptr);
    EXPECT_FALSE(orphan->inThisState());
    // With no animator these calls do nothing and log nothing the test relies on; the flag in
    // particular is not set.
    orphan->forcePlay();
    orphan->doMyBool(true);
    EXPECT_FALSE(orphan->getMyBool());
}
