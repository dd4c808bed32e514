#pragma once
// The page's timer (setTimeout) for the preference store's retries: the page has one thread,
// so the store writes in it and waits on this instead of a thread of its own.
#include "engine/RetryTimer.h"

#include <chrono>
#include <functional>

namespace qb {

class PageTimer final : public RetryTimer {
public:
    PageTimer() = default;
    PageTimer(const PageTimer&) = delete;
    PageTimer& operator=(const PageTimer&) = delete;
    ~PageTimer() override;

    void callAfter(std::chrono::milliseconds delay, std::function<void()> due) override;
    void cancel() override;

private:
    static void fire(void* timer);

    std::function<void()> due_;
    long id_ = 0;   // the page's timeout; 0 when none is set
};

} // namespace qb
