/*
 * Ties an object to an animator state through a hash worked out in awake() and registered with the
 * root while the node is enabled. The root's messages arrive in onBeginState() and onEndState(),
 * which play or stop sound and particles; calls in the other direction go to the animator, reached
 * through the root. The state queries compare the animator's next and current records with this
 * node through isThisState(), so a subclass that overrides hashEquals() changes their answers too.
 */
#include "foundation/core/StateNode.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/core/StateMachineRoot.h"

REGISTER_TYPE(Quel::StateNode);

namespace Quel {

void StateNode::reflect(engine::Type<StateNode>& type)
{
    type.field("layer", &StateNode::layer)
        .field("vHash", &StateNode::vHash)
        .property("inThisState", &StateNode::inThisState)
        .property("inThisTransition", &StateNode::inThisTransition)
        .property("normalizedTime", &StateNode::normalizedTime)
        .property("curNormalizedTime", &StateNode::curNormalizedTime)
        .method("onBeginState", &StateNode::onBeginState)
        .method("onEndState", &StateNode::onEndState)
        .method("playAudio", &StateNode::playAudio)
        .method("playParticleSystem", &StateNode::playParticleSystem)
        .method("hashEquals", &StateNode::hashEquals)
        .method("forcePlay", &StateNode::forcePlay)
        .method("_forcePlay", &StateNode::_forcePlay)
        .method("doMyTrigger", &StateNode::doMyTrigger)
        .method("doMyBool", &StateNode::doMyBool)
        .method("getMyBool", &StateNode::getMyBool)
        .method("setMyBoolLaterE", &StateNode::setMyBoolLaterE, engine::Access::Private);
}

void StateNode::awake()
{
    stateMachineRoot_ = getComponentInParent<StateMachineRoot>(true);
    if (!stateMachineRoot_) {
        engine::Log::error("animatorEx == null", this);
        return;
    }
    if (engine::Animator* a = animator()) {
        // On a layer named "Base", an object named "Run" gets the hash of "Base.Run". It has to be
        // ready when onEnable() registers the node under it, and it is taken once: a later rename
        // or change of layer is not followed.
        vHash = engine::Animator::stringToHash(a->getLayerName(layer) + "." + object().name());
    }
}

void StateNode::onEnable()
{
    if (StateMachineRoot* root = stateMachineRoot()) {
        root->add(vHash, this);
    }
}

void StateNode::onDisable()
{
    if (StateMachineRoot* root = stateMachineRoot()) {
        // remove() matches on the hash as well as the node, so vHash must not change while the
        // node is enabled, or its pair would stay listed.
        root->remove(vHash, this);
    }
}

engine::Animator* StateNode::animator() const
{
    const StateMachineRoot* root = stateMachineRoot();
    return root ? root->animator() : nullptr;
}

void StateNode::onBeginState()
{
    playAudio(0);
    playParticleSystem(0);
}

void StateNode::onEndState()
{
    playAudio(-1);
    playParticleSystem(-1);
}

void StateNode::playAudio(int index)
{
    auto* audio = getComponentInChildren<engine::AudioSource>(true);
    if (!audio) {
        return;
    }
    if (index == -1) {
        audio->stop();
    } else {
        audio->play();
    }
}

void StateNode::playParticleSystem(int index)
{
    auto* fx = getComponentInChildren<engine::ParticleSystem>(true);
    if (!fx) {
        return;
    }
    if (index == -1) {
        fx->stop();
    } else {
        // The search also finds inactive objects, so the object is switched on before playing;
        // stopping does not switch it off again.
        fx->object().setActive(true);
        fx->play();
    }
}

void StateNode::forcePlay(float transitionDuration)
{
    if (engine::Animator* a = animator()) {
        // The duration is in seconds and the state is given by hash, whereas
        // StateMachineRoot::forcePlayState() takes a fraction of the state's length and a name.
        a->crossFadeInFixedTime(vHash, transitionDuration, layer);
    }
}

void StateNode::doMyTrigger()
{
    if (engine::Animator* a = animator()) {
        a->setTrigger(object().name());
    }
}

void StateNode::doMyBool(bool v, float stopTime)
{
    if (engine::Animator* a = animator()) {
        a->setBool(object().name(), v);
    }
    if (stopTime > 0.0f) {
        // doMyBool(true, 2) sets the flag now and clears it 2 seconds later. A second such call at
        // second 1 does not cancel the first, so the flag already drops at second 2.
        startRoutine(setMyBoolLaterE(!v, stopTime));
    }
}

engine::Routine StateNode::setMyBoolLaterE(bool v, float stopTime)
{
    co_await engine::seconds(stopTime);
    // Looked up again after the wait, since the animator may have changed or gone in the meantime.
    if (engine::Animator* a = animator()) {
        a->setBool(object().name(), v);
    }
}

bool StateNode::getMyBool() const
{
    const engine::Animator* a = animator();
    return a && a->getBool(object().name());
}

engine::AnimatorStateInfo StateNode::animatorStateInfo() const
{
    if (const engine::Animator* a = animator()) {
        // The next state is tried before the current one. In a fade from A to B, node B finds
        // itself here, while node A fails this test and is found as the current state below. In a
        // fade from A to A the incoming record wins.
        if (a->isInTransition(layer)) {
            engine::AnimatorStateInfo next = a->getNextAnimatorStateInfo(layer);
            if (isThisState(next)) {
                return next;
            }
        }
        engine::AnimatorStateInfo current = a->getCurrentAnimatorStateInfo(layer);
        if (isThisState(current)) {
            return current;
        }
    }
    engine::Log::error("can not find this AnimatorStateInfo  this=" + textForm(), this);
    return {};
}

bool StateNode::inThisTransition() const
{
    const engine::Animator* a = animator();
    return a && a->isInTransition(layer) && isThisState(a->getNextAnimatorStateInfo(layer));
}

bool StateNode::inThisState() const
{
    const engine::Animator* a = animator();
    return a && (inThisTransition() || isThisState(a->getCurrentAnimatorStateInfo(layer)));
}

float StateNode::normalizedTime() const
{
    if (const engine::Animator* a = animator()) {
        // In a fade with A at 0.9 and B at 0.1, node B returns 0.1 here and node A falls through
        // to its own 0.9.
        if (inThisTransition()) {
            return a->getNextAnimatorStateInfo(layer).normalizedTime;
        }
        engine::AnimatorStateInfo current = a->getCurrentAnimatorStateInfo(layer);
        if (isThisState(current)) {
            return current.normalizedTime;
        }
    }
    engine::Log::error("not in this State", this);
    return -1.0f;
}

float StateNode::curNormalizedTime() const
{
    if (const engine::Animator* a = animator()) {
        // The next state is not looked at: a node still being faded into gets the error and -1
        // here, although normalizedTime() already has a value for it.
        engine::AnimatorStateInfo current = a->getCurrentAnimatorStateInfo(layer);
        if (isThisState(current)) {
            return current.normalizedTime;
        }
    }
    engine::Log::error("not in this State", this);
    return -1.0f;
}

} // namespace Quel
