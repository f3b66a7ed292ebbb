#include "engine/ui/UIEvent.h"

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Script.h"
#include "engine/core/Type.h"

namespace engine {

REGISTER_TYPE(engine::PersistentCall);

void PersistentCall::reflect(Type<PersistentCall>& type)
{
    type.field("target", &PersistentCall::target).field("method", &PersistentCall::method);
}

void detail::runGuarded(const std::function<void()>& call) { guarded(nullptr, call); }

void PersistentCall::invoke(std::span<const Value> arguments) const
{
    Instance* t = target.get();
    if (!t) {
        Log::warning("target == null  method=" + method);
        return;
    }
    std::vector<Component*> candidates;
    if (auto* c = dynamic_cast<Component*>(t)) {
        candidates.push_back(c);
    } else if (auto* o = dynamic_cast<Object*>(t)) {
        for (std::size_t i = 0; i < o->componentCount(); ++i) {
            candidates.push_back(o->component(i));
        }
    }
    for (Component* c : candidates) {
        const TypeInfo* type = c->type();
        const MethodInfo* m = type ? type->messageReceiver(method, !arguments.empty()) : nullptr;
        if (!m) {
            continue;
        }
        Routine routine;
        guarded(c, [&] {
            std::span<const Value> given = arguments.first(std::min(arguments.size(), m->arity()));
            if (!m->invoke(c, given, nullptr, &routine)) {
                Log::error("argument does not fit  method=" + method, c);
            }
        });
        if (routine) {
            if (auto* script = dynamic_cast<Script*>(c)) {
                script->startRoutine(std::move(routine));
            }
        }
        return;
    }
    Log::error("method == null  method=" + method + "  target=" + t->textForm(), t);
}

} // namespace engine
