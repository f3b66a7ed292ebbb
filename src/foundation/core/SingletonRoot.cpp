/*
 * Registers singletons ahead of their own creation step by calling initSingleton on components
 * that offer it. When such a component later wakes and calls it again, it finds itself registered
 * and returns.
 */
#include "foundation/core/SingletonRoot.h"

#include "engine/core/Type.h"
#include "foundation/core/Singleton.h"

REGISTER_TYPE(Quel::SingletonRoot);

namespace Quel {

namespace {
void initChildren(engine::Object& parent)
{
    for (engine::Object* child : parent.children()) {
        for (std::size_t i = 0; i < child->componentCount(); ++i) {
            if (auto* s = dynamic_cast<ISingletonInit*>(child->component(i))) {
                s->initSingleton();
            }
        }
    }
}
} // namespace

void SingletonRoot::reflect(engine::Type<SingletonRoot>& type)
{
    type.field("roots", &SingletonRoot::roots);
}

void SingletonRoot::awake()
{
    // Own children come first, so they win over a second instance found under roots.
    initChildren(object());
    for (const auto& root : roots) {
        if (root) {
            initChildren(*root);
        }
    }
}

} // namespace Quel
