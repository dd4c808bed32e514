// The dependency check: its status comes back on a worker thread, as on a device.
#include "sdk/analytics/AnalyticsStandIn.h"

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

AnalyticsStandIn& analyticsStandIn() {
    static AnalyticsStandIn sdk;
    return sdk;
}

void AnalyticsStandIn::holdChecks() {
    std::lock_guard lock(mutex_);
    held_ = true;
}

void AnalyticsStandIn::releaseChecks() {
    {
        std::lock_guard lock(mutex_);
        held_ = false;
    }
    changed_.notify_all();
}

void AnalyticsStandIn::waitForChecks() {
    std::unique_lock lock(mutex_);
    assert(!held_ && "release held checks before waiting for them");
    changed_.wait(lock, [this] { return inFlight_ == 0; });
}

void AnalyticsStandIn::settleChecks() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return held_ || inFlight_ == 0; });
}

std::optional<Analytics::DependencyStatus> AnalyticsStandIn::lastStatus() const {
    std::lock_guard lock(mutex_);
    return lastStatus_;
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
    bool stopped = false;   // guarded by the stand-in's mutex
    std::thread worker;

    // The worker's whole life: wait at the gate, then deliver unless stopped meanwhile.
    static void run(State& state, DependencyStatus status, const StatusCallback& done) {
        AnalyticsStandIn& sdk = analyticsStandIn();
        bool deliver = false;
        {
            std::unique_lock lock(sdk.mutex_);
            sdk.changed_.wait(lock, [&] { return !sdk.held_ || state.stopped; });
            deliver = !state.stopped;
            if (deliver) sdk.lastStatus_ = status;
        }
        // Outside the lock: the callback may log, and a stop now waits for it to return.
        if (deliver) done(status);
        {
            std::lock_guard lock(sdk.mutex_);
            --sdk.inFlight_;
        }
        sdk.changed_.notify_all();
    }
};

DependencyCheck checkDependencies(StatusCallback done) {
    // Settings belong to the main thread, so the outcome is chosen here.
    const DependencyStatus status = Settings::get(kFailDependencyCheck) ? DependencyStatus::missing : DependencyStatus::available;
    AnalyticsStandIn& sdk = analyticsStandIn();
    {
        std::lock_guard lock(sdk.mutex_);
        ++sdk.inFlight_;
    }
    auto state = std::make_shared<DependencyCheck::State>();
    try {
        // The worker holds the state's address only; the check joins it before the state goes.
        state->worker = std::thread(&DependencyCheck::State::run, std::ref(*state), status, std::move(done));
    } catch (const std::system_error& e) {
        {
            std::lock_guard lock(sdk.mutex_);
            --sdk.inFlight_;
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
    AnalyticsStandIn& sdk = analyticsStandIn();
    {
        std::lock_guard lock(sdk.mutex_);
        state_->stopped = true;
    }
    sdk.changed_.notify_all();
    assert(state_->worker.get_id() != std::this_thread::get_id() && "a check's callback cannot stop its own check");
    state_->worker.join();
    state_.reset();
}

} // namespace Analytics
} // namespace qb
