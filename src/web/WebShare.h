#pragma once
// The share button in the browser: an intent started through a chooser goes to the browser's own
// share sheet where it has one (the Web Share API), else to the game's "Share Via" chooser.
#include "frontend/ShareChooser.h"

#include "sdk/android/AndroidStandIn.h"

#include <cstddef>
#include <vector>

namespace qb {

class WebShare {
public:
    explicit WebShare(ShareChooser& chooser) : chooser_(chooser) {}
    // Takes the intents started since the last call.
    void poll(const std::vector<StartedIntent>& started);

private:
    ShareChooser& chooser_;
    std::vector<StartedIntent> forChooser_;   // grows as the chooser's own list does
    std::size_t seen_ = 0;
};

} // namespace qb
