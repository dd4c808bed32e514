#pragma once
// A one-shot timer in the thread that uses it, for work that waits to be tried again: the
// preference store's writes where the store has no thread of its own (a page without threads).
#include <chrono>
#include <functional>

namespace qb {

class RetryTimer {
public:
    virtual ~RetryTimer() = default;
    // Calls `due` once, `delay` from now, in this thread; a call asked for before is dropped.
    virtual void callAfter(std::chrono::milliseconds delay, std::function<void()> due) = 0;
    virtual void cancel() = 0;
};

} // namespace qb
