#include "foundation/core/AutoDelectObject.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/scene/Resources.h"

namespace Quel {

void AutoDelectObject::Dispose()
{
    engine::Instance* o = obj.get();
    obj = nullptr;
    if (!o) {
        return;
    }
    if (dynamic_cast<engine::Object*>(o) || dynamic_cast<engine::Component*>(o)) {
        engine::destroyImmediate(o);
        return;
    }
    // A resource: the store deletes what it keeps; one made at run time and never kept is deleted here.
    engine::InstanceId id = o->id();
    engine::Resources::unload(o);
    if (engine::Instance* left = engine::Instance::resolve(id)) {
        engine::destroyImmediate(left);
    }
}

} // namespace Quel
