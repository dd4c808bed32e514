#pragma once
// The analytics SDK stand-in as tests see it: a part of the running engine, made at the game's
// first call and gone with the engine.
#include "engine/Engine.h"
#include "platform/AnalyticsSdk.h"

#include "sdk/StandInControls.h"

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qb {

class Engine;

// What check workers share with the main thread. The workers hold it too, so a check that is
// still under way when its engine goes has a gate to wait at.
struct CheckGate {
    std::mutex mutex;
    std::condition_variable changed;
    bool held = false;
    std::size_t inFlight = 0;
    std::optional<Analytics::DependencyStatus> lastStatus;
};

class AnalyticsStandIn final : public AnalyticsControls, public FrameListener {
public:
    // Appended to in the player's folder, one JSON object per line.
    static constexpr std::string_view kEventsFile = "analytics.jsonl";

    // Where a dependency check reports: on a worker thread of its own, as on a device; or, where
    // there are no threads (a page built without them), in the main thread as a later frame starts.
    enum class CheckDelivery { Worker, NextFrame };

    explicit AnalyticsStandIn(Engine& engine) : engine_(engine) {}
    ~AnalyticsStandIn() override;
    AnalyticsStandIn(const AnalyticsStandIn&) = delete;
    AnalyticsStandIn& operator=(const AnalyticsStandIn&) = delete;

    // Before the first check.
    void setCheckDelivery(CheckDelivery delivery);
    void onFrameStart() override;

    const std::vector<AnalyticsEvent>& events() const override { return events_; }
    void record(std::string name);

    // While held, a check waits on its worker before delivering, as a slow device would.
    void holdChecks();
    void releaseChecks();
    // Blocks until every check started so far has delivered or been stopped. Not while held,
    // nor while a check waits for its frame.
    void waitForChecks();
    void settleChecks() override;
    // The status the latest delivered check reported, if one has.
    std::optional<Analytics::DependencyStatus> lastStatus() const;

    void reset() override;

private:
    friend Analytics::DependencyCheck Analytics::checkDependencies(Analytics::StatusCallback);
    void writeBacklog();
    bool noneWaitForAFrame() const;

    Engine& engine_;
    const std::shared_ptr<CheckGate> gate_ = std::make_shared<CheckGate>();

    // Main thread only.
    CheckDelivery delivery_ = CheckDelivery::Worker;
    // NextFrame: the checks whose frame has not come; a stopped one is gone from here by itself.
    std::vector<std::weak_ptr<Analytics::DependencyCheck::State>> waiting_;
    std::vector<AnalyticsEvent> events_;
    std::vector<std::string> backlog_;   // lines not yet in the file
    bool fileFailing_ = false;           // the error was logged; not again until a write succeeds
};

// The running engine's.
AnalyticsStandIn& analyticsStandIn();

} // namespace qb
