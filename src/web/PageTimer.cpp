/*
 * Keeps one callback waiting on the page's setTimeout: a new call drops the one before, and firing
 * clears the id and moves the callback out before running it, so the callback can set the timer
 * again.
 */
#include "web/PageTimer.h"

#include <emscripten/eventloop.h>

#include <utility>

namespace qb {

PageTimer::~PageTimer() { cancel(); }

void PageTimer::callAfter(std::chrono::milliseconds delay, std::function<void()> due) {
    cancel();
    due_ = std::move(due);
    id_ = emscripten_set_timeout(&PageTimer::fire, static_cast<double>(delay.count()), this);
}

void PageTimer::cancel() {
    if (id_ != 0) emscripten_clear_timeout(id_);
    id_ = 0;
    due_ = nullptr;
}

void PageTimer::fire(void* timer) {
    auto& self = *static_cast<PageTimer*>(timer);
    self.id_ = 0;
    // The call may set the timer again.
    std::function<void()> due = std::move(self.due_);
    self.due_ = nullptr;
    if (due) due();
}

} // namespace qb
