/*
 * Runs delayed operation calls and coroutine routines on behalf of behaviours. A routine runs from
 * start until its first wait; park then files it by the kind of wait, and runDueRoutines or
 * runEndOfFrame resumes it later, which parks it again or ends it. Entries carry the owner's id
 * beside a raw behaviour pointer, and the run methods test the id against the world before they
 * use the pointer. The scheduler owns the coroutine handles it holds, and destroys them when the
 * routine finishes, its owner is gone or the scheduler itself ends.
 */
#include "engine/Scheduler.h"

#include "engine/Engine.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace qb {
namespace {

// Clocks add up frame steps; a wait that lands within this of its end counts as over.
constexpr double kClockSlack = 1e-6;

} // namespace

Scheduler::~Scheduler() {
    // Parked routines are suspended coroutine frames, which dropping a handle doesn't free.
    for (auto& routine : routines_) routine.handle.destroy();
    for (auto& routine : endOfFrame_) routine.handle.destroy();
}

bool Scheduler::ownerAlive(ObjectId owner) const { return engine_.world().alive(owner); }

void Scheduler::callLater(Behaviour& owner, std::string operation, double seconds) {
    // NaN, infinite and negative delays become 0, which makes the call due at the next
    // runDueCalls.
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    calls_.push_back({owner.ownerId(), &owner, std::move(operation), engine_.now() + seconds, nextOrder_++});
}

void Scheduler::start(Behaviour& owner, Routine routine) {
    // Takes the handle out of the Routine, so from here on this class must destroy it. An empty
    // routine has nothing to run.
    Routine::Handle handle = routine.release();
    if (!handle) return;
    // The kind and due time given here are placeholders; park overwrites them if the routine
    // waits.
    resume({owner.ownerId(), &owner, handle, RoutineWait::Kind::NextFrame, 0});
}

void Scheduler::resume(ParkedRoutine routine) {
    // The name is copied before resuming, since the routine's own code may destroy the behaviour
    // that the pointer refers to.
    std::string where = routine.behaviour->classInfo().name + " routine";
    routine.handle.resume();
    auto& promise = routine.handle.promise();
    // A failure is logged and goes no further, so one broken routine doesn't keep the others from
    // running.
    if (promise.failure) {
        try {
            std::rethrow_exception(promise.failure);
        } catch (const std::exception& e) {
            engine_.log().write(LogLevel::Error, formatPlaceholders("{0}: {1}", {where, e.what()}));
        } catch (...) {
            engine_.log().write(LogLevel::Error, where + ": unknown failure");
        }
    }
    if (routine.handle.done()) {
        routine.handle.destroy();
        return;
    }
    park(routine);
}

void Scheduler::park(ParkedRoutine routine) {
    const RoutineWait wait = routine.handle.promise().wait;
    routine.kind = wait.kind;
    // The unit of due depends on the kind: scaled time, real time or a frame number. At scaled
    // time 10, a wait of 2.5 is due at 12.5; in frame 41, a next-frame wait is due at 42. Negative
    // waits count as 0.
    switch (wait.kind) {
    case RoutineWait::Kind::ScaledSeconds: routine.due = engine_.now() + std::max(0.0, wait.seconds); break;
    case RoutineWait::Kind::RealSeconds: routine.due = engine_.realNow() + std::max(0.0, wait.seconds); break;
    case RoutineWait::Kind::NextFrame: routine.due = static_cast<double>(engine_.frame() + 1); break;
    case RoutineWait::Kind::EndOfFrame: endOfFrame_.push_back(routine); return;
    }
    routines_.push_back(routine);
}

void Scheduler::runDueCalls() {
    // Calls added while running wait for the next frame.
    std::vector<DelayedCall> due;
    auto split = std::stable_partition(calls_.begin(), calls_.end(), [this](const DelayedCall& call) {
        return !(call.due <= engine_.now() + kClockSlack);
    });
    // Due calls are moved out before any is invoked, because an operation may use callLater and so
    // grow calls_ during the loop.
    due.assign(std::make_move_iterator(split), std::make_move_iterator(calls_.end()));
    calls_.erase(split, calls_.end());
    std::sort(due.begin(), due.end(), [](const DelayedCall& a, const DelayedCall& b) {
        // Calls due at the same time run in the order they were requested.
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (const DelayedCall& call : due) {
        // Tested just before each call, since an earlier one in this batch may have destroyed the
        // owner.
        if (!ownerAlive(call.owner)) continue;
        const OperationInfo* op = call.behaviour->classInfo().operation(call.operation);
        if (!op) {
            engine_.log().write(LogLevel::Error, formatPlaceholders("{0} has no operation \"{1}\" to call later",
                                                                    {call.behaviour->classInfo().name, call.operation}));
            continue;
        }
        engine_.invoke(*call.behaviour, *op);
    }
}

void Scheduler::runDueRoutines() {
    std::vector<ParkedRoutine> waiting;
    // Resumed routines park themselves in the emptied list, not the one being walked, so even a
    // wait of 0 seconds ends at the next run instead of looping here.
    waiting.swap(routines_);
    for (std::size_t i = 0; i < waiting.size(); ++i) {
        ParkedRoutine& routine = waiting[i];
        bool due = false;
        switch (routine.kind) {
        case RoutineWait::Kind::ScaledSeconds: due = routine.due <= engine_.now() + kClockSlack; break;
        case RoutineWait::Kind::RealSeconds: due = routine.due <= engine_.realNow() + kClockSlack; break;
        case RoutineWait::Kind::NextFrame: due = routine.due <= static_cast<double>(engine_.frame()); break;
        case RoutineWait::Kind::EndOfFrame: due = true; break;
        }
        // The owner is checked before the due time: a routine whose owner is gone is destroyed
        // without running again.
        if (!ownerAlive(routine.owner)) {
            routine.handle.destroy();
        } else if (due) {
            resume(routine);
        } else {
            routines_.push_back(routine);
        }
    }
}

void Scheduler::runEndOfFrame() {
    std::vector<ParkedRoutine> waiting;
    waiting.swap(endOfFrame_);
    for (ParkedRoutine& routine : waiting) {
        if (ownerAlive(routine.owner)) {
            // One that waits for the end of frame again gets the next frame's.
            resume(routine);
        } else {
            routine.handle.destroy();
        }
    }
}

void Scheduler::dropDead() {
    std::erase_if(calls_, [this](const DelayedCall& call) { return !ownerAlive(call.owner); });
    for (auto* list : {&routines_, &endOfFrame_}) {
        std::erase_if(*list, [this](ParkedRoutine& routine) {
            if (ownerAlive(routine.owner)) return false;
            // erase_if tests each element exactly once, so destroying inside the predicate frees
            // each frame a single time.
            routine.handle.destroy();
            return true;
        });
    }
}

} // namespace qb
