#pragma once
// The analytics SDK stand-in as tests and the driver see it. Like the SDK it stands for, it is
// one per process; tests reset it between engines.
#include "platform/AnalyticsSdk.h"

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qb {

struct AnalyticsEvent {
    std::string time;   // UTC, ISO 8601 with milliseconds
    std::string name;
};

class AnalyticsStandIn {
public:
    // Appended to in the player's folder, one JSON object per line.
    static constexpr std::string_view kEventsFile = "analytics.jsonl";

    // Every event sent since start (or the last reset), in order. Main thread.
    const std::vector<AnalyticsEvent>& events() const { return events_; }
    void record(std::string name);

    // While held, a check waits on its worker before delivering, as a slow device would.
    void holdChecks();
    void releaseChecks();
    // Blocks until every check started so far has delivered or been stopped. Not while held.
    void waitForChecks();
    // The same, except while checks are held: then it returns at once.
    void settleChecks();
    // The status the latest delivered check reported, if one has.
    std::optional<Analytics::DependencyStatus> lastStatus() const;

    // Forgets events, unwritten lines and check results, and releases held checks.
    void reset();

private:
    friend class Analytics::DependencyCheck;
    friend struct Analytics::DependencyCheck::State;
    friend Analytics::DependencyCheck Analytics::checkDependencies(Analytics::StatusCallback);
    void writeBacklog();

    // Guards what check workers share with the main thread: the gate and the check results.
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false;
    std::size_t inFlight_ = 0;
    std::optional<Analytics::DependencyStatus> lastStatus_;

    // Main thread only.
    std::vector<AnalyticsEvent> events_;
    std::vector<std::string> backlog_;   // lines not yet in the file
    bool fileFailing_ = false;           // the error was logged; not again until a write succeeds
};

AnalyticsStandIn& analyticsStandIn();

} // namespace qb
