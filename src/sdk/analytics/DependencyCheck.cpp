// The dependency check: its status comes back on a worker thread, as on a device.
#include "sdk/analytics/AnalyticsStandIn.h"

#include "engine/Engine.h"

#include "platform/Failure.h"
#include "platform/Settings.h"

#include <cassert>
#include <string>
#include <system_error>
#include <thread>

namespace qb {
namespace {

// Makes the check report missing dependencies, so that path can be tried and seen.
const FlagSetting kFailDependencyCheck{"analytics.failDependencyCheck", false};

} // namespace

AnalyticsStandIn& analyticsStandIn() { return Engine::current().part<AnalyticsStandIn>(); }
AnalyticsControls& analyticsControls() { return analyticsStandIn(); }

void AnalyticsStandIn::holdChecks() {
    std::lock_guard lock(gate_->mutex);
    gate_->held = true;
}

void AnalyticsStandIn::releaseChecks() {
    {
        std::lock_guard lock(gate_->mutex);
        gate_->held = false;
    }
    gate_->changed.notify_all();
}

void AnalyticsStandIn::waitForChecks() {
    std::unique_lock lock(gate_->mutex);
    assert(!gate_->held && "release held checks before waiting for them");
    gate_->changed.wait(lock, [this] { return gate_->inFlight == 0; });
}

void AnalyticsStandIn::settleChecks() {
    std::unique_lock lock(gate_->mutex);
    gate_->changed.wait(lock, [this] { return gate_->held || gate_->inFlight == 0; });
}

std::optional<Analytics::DependencyStatus> AnalyticsStandIn::lastStatus() const {
    std::lock_guard lock(gate_->mutex);
    return gate_->lastStatus;
}

namespace Analytics {

std::string_view statusName(DependencyStatus status) {
    switch (status) {
    case DependencyStatus::available: return "available";
    case DependencyStatus::missing: return "missing";
    }
    return "unknown";
}

const App& defaultApp() {
    static const App app{"default"};
    return app;
}

struct DependencyCheck::State {
    explicit State(std::shared_ptr<CheckGate> gate) : gate(std::move(gate)) {}

    const std::shared_ptr<CheckGate> gate;
    bool stopped = false;   // guarded by the gate's mutex
    std::thread worker;

    // The worker's whole life: wait at the gate, then deliver unless stopped meanwhile.
    static void run(State& state, DependencyStatus status, const StatusCallback& done) {
        CheckGate& gate = *state.gate;
        bool deliver = false;
        {
            std::unique_lock lock(gate.mutex);
            gate.changed.wait(lock, [&] { return !gate.held || state.stopped; });
            deliver = !state.stopped;
            if (deliver) gate.lastStatus = status;
        }
        // Outside the lock: the callback may log, and a stop now waits for it to return.
        if (deliver) done(status);
        {
            std::lock_guard lock(gate.mutex);
            --gate.inFlight;
        }
        gate.changed.notify_all();
    }
};

DependencyCheck checkDependencies(StatusCallback done) {
    // Settings belong to the main thread, so the outcome is chosen here.
    const DependencyStatus status = Settings::get(kFailDependencyCheck) ? DependencyStatus::missing : DependencyStatus::available;
    const std::shared_ptr<CheckGate>& gate = analyticsStandIn().gate_;
    {
        std::lock_guard lock(gate->mutex);
        ++gate->inFlight;
    }
    auto state = std::make_shared<DependencyCheck::State>(gate);
    try {
        // The worker holds the state's address only; the check joins it before the state goes.
        state->worker = std::thread(&DependencyCheck::State::run, std::ref(*state), status, std::move(done));
    } catch (const std::system_error& e) {
        {
            std::lock_guard lock(gate->mutex);
            --gate->inFlight;
        }
        throw Failure(std::string("the dependency check could not start: ") + e.what());
    }
    return DependencyCheck(std::move(state));
}

DependencyCheck& DependencyCheck::operator=(DependencyCheck&& other) noexcept {
    if (this != &other) {
        stop();
        state_ = std::move(other.state_);
    }
    return *this;
}

DependencyCheck::~DependencyCheck() { stop(); }

void DependencyCheck::stop() {
    if (!state_) return;
    CheckGate& gate = *state_->gate;
    {
        std::lock_guard lock(gate.mutex);
        state_->stopped = true;
    }
    gate.changed.notify_all();
    assert(state_->worker.get_id() != std::this_thread::get_id() && "a check's callback cannot stop its own check");
    state_->worker.join();
    state_.reset();
}

} // namespace Analytics
} // namespace qb
