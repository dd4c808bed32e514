/*
 * Counts in seen_ how far poll has come in the list, checks each new address in open and hands it
 * to launch_, by default a BrowserLauncher, which spawns the process and returns without waiting
 * for it.
 */
#include "frontend/UrlOpener.h"

#include "platform/Log.h"
#include "platform/WebAddress.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>

extern char** environ;

namespace qb {

bool BrowserLauncher::operator()(const std::string& url) {
    // With WNOHANG, 0 means still running; an ended child gives its pid and an unknown one -1, and
    // both leave the list.
    std::erase_if(running_, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
    std::string program = "xdg-open";
    // argv takes non-const pointers, hence the local copies.
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    int status = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (status != 0) {
        Log::error("Could not start xdg-open for {0}: {1}", url, std::strerror(status));
        return false;
    }
    running_.push_back(pid);
    return true;
}

void UrlOpener::poll(const std::vector<std::string>& openedUrls) {
    // A shorter list means it was started afresh, so counting begins again.
    if (openedUrls.size() < seen_) seen_ = 0;
    // A refused or failed address is counted too, and is not tried again.
    for (; seen_ < openedUrls.size(); ++seen_) open(openedUrls[seen_]);
}

bool UrlOpener::open(const std::string& url) {
    if (!WebAddress::isSafe(url)) {
        Log::error("Not opening '{0}': only https addresses with a host name open in the browser", url);
        return false;
    }
    if (!launch_(url)) return false;
    Log::info("Opened {0} in the browser", url);
    return true;
}

} // namespace qb
