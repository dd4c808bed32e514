#pragma once
// A direct call from game code into an operation of a game class, under the policy the class's
// table declares for it: an operation declared with {.catchAll} stops silently at a failure and
// keeps the steps already done, just as when a button or a delayed call runs it; one declared
// with {.logsFailure} stops at it too and logs it, as the engine does for a button. Reading the
// published instance happens before the call, so an absent one fails in the caller.
#include "platform/Failure.h"
#include "platform/Instance.h"
#include "platform/Log.h"
#include "platform/Reflection.h"

#include <cassert>
#include <type_traits>

namespace qb {

template <class T, class... Args>
void call(T& target, void (T::*op)(Args...), std::type_identity_t<Args>... args) {
    const OperationInfo* declared = target.classInfo().operation(op);
    assert(declared && "only operations in the class's table are called this way");
    const auto body = [&] { (target.*op)(args...); };
    if (declared && declared->def.logsFailure) {
        try {
            body();
        } catch (const Failure& failure) {
            Log::error("{0}.{1}: {2}", target.classInfo().name, declared->name, failure.what());
        }
        return;
    }
    catchAllIf(declared && declared->def.catchAll, body);
}

template <class T, class... Args>
void call(const Instance<T>& published, void (T::*op)(Args...), std::type_identity_t<Args>... args) {
    call(published.get(), op, args...);
}

} // namespace qb
