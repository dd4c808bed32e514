// The dependency check: its status comes back on a worker thread, as on a device, or where there
// are no threads, as a later frame starts.
#include "sdk/analytics/AnalyticsStandIn.h"

#include "engine/Engine.h"

#include "platform/Failure.h"
#include "platform/Settings.h"

#include <algorithm>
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
    assert(noneWaitForAFrame() && "a check delivered as a frame starts needs the frame, not a wait");
    gate_->changed.wait(lock, [this] { return gate_->inFlight == 0; });
}

void AnalyticsStandIn::settleChecks() {
    assert(noneWaitForAFrame() && "a check delivered as a frame starts needs the frame, not a wait");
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
    State(std::shared_ptr<CheckGate> gate, DependencyStatus status, StatusCallback done)
        : gate(std::move(gate)), status(status), done(std::move(done)) {}

    const std::shared_ptr<CheckGate> gate;
    const DependencyStatus status;
    const StatusCallback done;
    bool stopped = false;   // guarded by the gate's mutex
    bool begun = false;     // the same: a delivery has begun, or the check left the count unstarted
    std::thread worker;

    // Delivers unless stopped meanwhile, then leaves the gate's count.
    void deliver() {
        bool delivering = false;
        {
            std::lock_guard lock(gate->mutex);
            begun = true;
            delivering = !stopped;
            if (delivering) gate->lastStatus = status;
        }
        // Outside the lock: the callback may log, and a stop now waits for it to return.
        if (delivering) done(status);
        {
            std::lock_guard lock(gate->mutex);
            --gate->inFlight;
        }
        gate->changed.notify_all();
    }

    // The worker's whole life: wait at the gate, then deliver.
    static void run(State& state) {
        {
            std::unique_lock lock(state.gate->mutex);
            state.gate->changed.wait(lock, [&] { return !state.gate->held || state.stopped; });
        }
        state.deliver();
    }
};

DependencyCheck checkDependencies(StatusCallback done) {
    // Settings belong to the main thread, so the outcome is chosen here.
    const DependencyStatus status = Settings::get(kFailDependencyCheck) ? DependencyStatus::missing : DependencyStatus::available;
    AnalyticsStandIn& standIn = analyticsStandIn();
    const std::shared_ptr<CheckGate>& gate = standIn.gate_;
    {
        std::lock_guard lock(gate->mutex);
        ++gate->inFlight;
    }
    auto state = std::make_shared<DependencyCheck::State>(gate, status, std::move(done));
    if (standIn.delivery_ == AnalyticsStandIn::CheckDelivery::NextFrame) {
        standIn.waiting_.push_back(state);
        return DependencyCheck(std::move(state));
    }
    try {
        // The worker holds the state's address only; the check joins it before the state goes.
        state->worker = std::thread(&DependencyCheck::State::run, std::ref(*state));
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
    const bool onWorker = state_->worker.joinable();
    {
        std::lock_guard lock(gate.mutex);
        state_->stopped = true;
        // One waiting for its frame never starts: it leaves the count here.
        if (!onWorker && !state_->begun) {
            state_->begun = true;
            --gate.inFlight;
        }
    }
    gate.changed.notify_all();
    if (onWorker) {
        assert(state_->worker.get_id() != std::this_thread::get_id() && "a check's callback cannot stop its own check");
        state_->worker.join();
    }
    state_.reset();
}

} // namespace Analytics

AnalyticsStandIn::~AnalyticsStandIn() {
    if (delivery_ == CheckDelivery::NextFrame) engine_.removeFrameListener(this);
}

void AnalyticsStandIn::setCheckDelivery(CheckDelivery delivery) {
    if (delivery == delivery_) return;
    delivery_ = delivery;
    if (delivery_ == CheckDelivery::NextFrame) engine_.addFrameListener(this);
    else engine_.removeFrameListener(this);
}

bool AnalyticsStandIn::noneWaitForAFrame() const {
    return std::all_of(waiting_.begin(), waiting_.end(), [](const auto& waiting) { return waiting.expired(); });
}

// The checks started before this frame; a held one waits on, as it would on its worker.
void AnalyticsStandIn::onFrameStart() {
    std::vector<std::weak_ptr<Analytics::DependencyCheck::State>> due;
    due.swap(waiting_);
    for (const auto& waiting : due) {
        const auto state = waiting.lock();
        if (!state) continue;
        bool held = false;
        {
            std::lock_guard lock(gate_->mutex);
            held = gate_->held;
        }
        if (held) waiting_.push_back(waiting);
        else state->deliver();
    }
}

} // namespace qb
