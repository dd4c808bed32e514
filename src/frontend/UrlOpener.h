#pragma once
// Opens the web addresses the game asked for (AppState::openedUrls) in the desktop's browser.
// Only addresses that pass WebAddress::isSafe go out, each as one argument of xdg-open: never
// through a shell.
#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qb {

// Starts `xdg-open URL`; false when it could not be started. Reaps the ones it started earlier
// that have ended.
class BrowserLauncher {
public:
    bool operator()(const std::string& url);

private:
    std::vector<pid_t> running_;
};

class UrlOpener {
public:
    using Launch = std::function<bool(const std::string&)>;
    explicit UrlOpener(Launch launch = BrowserLauncher()) : launch_(std::move(launch)) {}

    // Opens the addresses added since the last call.
    void poll(const std::vector<std::string>& openedUrls);
    // Opens one address, if it is safe; false when it was refused or could not be started.
    bool open(const std::string& url);

private:
    Launch launch_;
    std::size_t seen_ = 0;
};

} // namespace qb
