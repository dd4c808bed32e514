#pragma once
// The mobile analytics SDK: a dependency check, the default app handle, and events by name.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace qb::Analytics {

// What the dependency check found; only `available` (code 0) means the SDK is usable.
enum class DependencyStatus { available = 0, missing = 1 };

// The status as the SDK names it in messages.
std::string_view statusName(DependencyStatus status);

// The SDK's handle for this application.
struct App {
    std::string name;
};

// The handle for this application; lives for the whole process. Safe on any thread.
const App& defaultApp();

// A dependency check under way. Its status callback runs once, on the SDK's own worker thread
// (where there are no threads, in the main thread as a later frame starts), never inside the call.
// Destroying the check stops a delivery that has not begun and waits for one that has, so the
// callback never outlives what it was given; keep the check beside what the callback touches.
class DependencyCheck {
public:
    struct State;
    DependencyCheck() = default;
    explicit DependencyCheck(std::shared_ptr<State> state) : state_(std::move(state)) {}
    DependencyCheck(DependencyCheck&&) noexcept = default;
    DependencyCheck& operator=(DependencyCheck&& other) noexcept;
    DependencyCheck(const DependencyCheck&) = delete;
    DependencyCheck& operator=(const DependencyCheck&) = delete;
    ~DependencyCheck();

    bool started() const { return state_ != nullptr; }

private:
    void stop();
    std::shared_ptr<State> state_;
};

using StatusCallback = std::function<void(DependencyStatus)>;

// Checks, in the background, that the SDK's native dependencies are usable.
[[nodiscard]] DependencyCheck checkDependencies(StatusCallback done);

// Sends an event with no parameters. Main thread only.
void sendEvent(std::string_view name);

} // namespace qb::Analytics
