#pragma once
// Delayed calls and timed routines. Pending work dies with its owner's object.
#include "platform/ObjectId.h"
#include "platform/Routine.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qb {

class Behaviour;
class Engine;

class Scheduler {
public:
    explicit Scheduler(Engine& engine) : engine_(engine) {}
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void callLater(Behaviour& owner, std::string operation, double seconds);
    // Runs the routine at once up to its first wait, then parks it.
    void start(Behaviour& owner, Routine routine);

    void runDueCalls();
    void runDueRoutines();
    void runEndOfFrame();
    // Drops the work of behaviours whose object is gone.
    void dropDead();

    std::size_t pendingCalls() const { return calls_.size(); }
    std::size_t pendingRoutines() const { return routines_.size(); }

private:
    struct DelayedCall {
        ObjectId owner;
        Behaviour* behaviour;
        std::string operation;
        double due;
        std::uint64_t order;
    };
    struct ParkedRoutine {
        ObjectId owner;
        Behaviour* behaviour;
        Routine::Handle handle;
        RoutineWait::Kind kind;
        double due;        // scaled or real seconds, or the frame number for NextFrame
    };
    void resume(ParkedRoutine routine);
    void park(ParkedRoutine routine);
    bool ownerAlive(ObjectId owner) const;


    Engine& engine_;
    std::vector<DelayedCall> calls_;
    std::vector<ParkedRoutine> routines_;
    std::vector<ParkedRoutine> endOfFrame_;
    std::uint64_t nextOrder_ = 0;
};

} // namespace qb
