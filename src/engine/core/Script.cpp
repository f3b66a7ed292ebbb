/*
 * Passes a script's requests for routines and delayed calls to the current world, and delivers
 * engine notices to the script's protected handlers. Both ways of starting a routine refuse an
 * inactive object and end in the world's scheduler, which takes over the frame. Script code
 * reached from here by method name or by notice runs inside a guard.
 */
#include "engine/core/Script.h"

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"

namespace engine {

Script::Script() = default;

Script::~Script() = default;

RoutineHandle Script::startRoutine(Routine routine)
{
    if (!routine) {
        return {};
    }
    // A routine suspends before its first statement, so none of a refused routine's body has run.
    if (!object().activeInHierarchy()) {
        Log::error("activeInHierarchy == false  startRoutine on " + textForm(), this);
        return {};
    }
    return World::current().routines().start(*this, std::move(routine));
}

RoutineHandle Script::startRoutine(std::string_view method, const Value& argument)
{
    const TypeInfo* t = type();
    // Whether an argument was given takes part in choosing the receiver, not just the name.
    const MethodInfo* m = t ? t->messageReceiver(method, !argument.isNone()) : nullptr;
    // A method that exists but returns no routine is turned down here too, before it is called.
    if (!m || !m->returnsRoutine) {
        Log::error("routine == null  method=" + std::string(method), this);
        return {};
    }
    // Checked before the call below, so the method is not even invoked for an inactive object.
    if (!object().activeInHierarchy()) {
        Log::error("activeInHierarchy == false  startRoutine on " + textForm(), this);
        return {};
    }
    Routine routine;
    // No argument becomes an empty span, not a span holding one empty value.
    const Value* args = argument.isNone() ? nullptr : &argument;
    guarded(this, m->name,
            [&] { m->invoke(this, std::span<const Value>(args, args ? 1 : 0), nullptr, &routine); });
    // Still empty when the method threw before handing a routine over.
    if (!routine) {
        return {};
    }
    // The name travels with the routine so that stopping by method name can find it; the other
    // overload leaves it empty.
    return World::current().routines().start(*this, std::move(routine), std::string(method));
}

void Script::stopRoutine(RoutineHandle handle) { World::current().routines().stop(handle); }

void Script::stopRoutine(std::string_view method) { World::current().routines().stopNamed(*this, method); }

void Script::stopAllRoutines() { World::current().routines().stopAll(*this); }

void Script::invoke(std::string_view method, double delaySeconds, double repeatSeconds)
{
    World::current().addInvoke(*this, std::string(method), delaySeconds, repeatSeconds);
}

void Script::cancelInvoke(std::string_view method) { World::current().cancelInvoke(*this, method); }

bool Script::isInvoking(std::string_view method) const { return World::current().isInvoking(*this, method); }

void ScriptNotices::triggerEnter(Script& s, Collider& other)
{
    guarded(&s, "onTriggerEnter", [&] { s.onTriggerEnter(other); });
}
void ScriptNotices::triggerStay(Script& s, Collider& other)
{
    guarded(&s, "onTriggerStay", [&] { s.onTriggerStay(other); });
}
void ScriptNotices::triggerExit(Script& s, Collider& other)
{
    guarded(&s, "onTriggerExit", [&] { s.onTriggerExit(other); });
}
void ScriptNotices::collisionEnter(Script& s, const Collision& c)
{
    guarded(&s, "onCollisionEnter", [&] { s.onCollisionEnter(c); });
}
void ScriptNotices::collisionStay(Script& s, const Collision& c)
{
    guarded(&s, "onCollisionStay", [&] { s.onCollisionStay(c); });
}
void ScriptNotices::collisionExit(Script& s, const Collision& c)
{
    guarded(&s, "onCollisionExit", [&] { s.onCollisionExit(c); });
}
void ScriptNotices::becameVisible(Script& s) { guarded(&s, [&] { s.onBecameVisible(); }); }
void ScriptNotices::becameInvisible(Script& s) { guarded(&s, [&] { s.onBecameInvisible(); }); }
void ScriptNotices::applicationPause(Script& s, bool paused) { guarded(&s, [&] { s.onApplicationPause(paused); }); }
void ScriptNotices::applicationQuit(Script& s) { guarded(&s, [&] { s.onApplicationQuit(); }); }

} // namespace engine
