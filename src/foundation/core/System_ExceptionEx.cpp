/*
 * Picks the object to report with an exception by testing for VyxException. The exception_ptr form
 * of context() goes through contextId() and resolves the id it returns, while contextId() itself
 * handles ids only, which lets Task::run() use it on a worker.
 */
#include "foundation/core/System_ExceptionEx.h"

#include "foundation/core/VyxException.h"

namespace Quel {

engine::Instance* System_ExceptionEx::context(const std::exception& e, engine::Instance* context)
{
    if (auto* vyx = dynamic_cast<const VyxException*>(&e)) {
        return vyx->context();
    }
    return context;
}

engine::Instance* System_ExceptionEx::context(const std::exception_ptr& e, engine::Instance* context)
{
    return engine::Instance::resolve(contextId(e, context ? context->id() : engine::InstanceId{}));
}

engine::InstanceId System_ExceptionEx::contextId(const std::exception_ptr& e, engine::InstanceId context)
{
    if (!e) {
        return context;
    }
    // An exception_ptr does not reveal its type, so it is rethrown and sorted by the catch
    // clauses.
    try {
        std::rethrow_exception(e);
    } catch (const VyxException& vyx) {
        return vyx.contextId();
    } catch (...) {
        return context;
    }
}

} // namespace Quel
