#pragma once
// What the application services hold: the front end and the driver read and set it.
#include <string>
#include <vector>

namespace qb {

struct AppState {
    bool online = true;
    bool focused = true;
    bool quitRequested = false;
    bool audioPaused = false;
    int sleepTimeout = 0;
    std::vector<std::string> openedUrls;
};

} // namespace qb
