#include "frontend/UrlOpener.h"

#include "platform/Log.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstring>

extern char** environ;

namespace qb {
namespace {

constexpr std::size_t kMaxUrlLength = 4096;

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char want, char have) { return std::tolower(static_cast<unsigned char>(have)) == want; });
}

} // namespace

bool isOpenableUrl(std::string_view url) {
    if (url.size() > kMaxUrlLength) return false;
    std::size_t rest = startsWithNoCase(url, "https://") ? 8 : startsWithNoCase(url, "http://") ? 7 : 0;
    if (rest == 0) return false;
    // A host must follow; spaces and control bytes have no place in an address.
    if (rest == url.size() || url[rest] == '/' || url[rest] == '?' || url[rest] == '#') return false;
    return std::all_of(url.begin(), url.end(), [](char c) {
        auto byte = static_cast<unsigned char>(c);
        return byte > 32 && byte != 127;
    });
}

bool BrowserLauncher::operator()(const std::string& url) {
    std::erase_if(running_, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
    std::string program = "xdg-open";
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
    if (openedUrls.size() < seen_) seen_ = 0;
    for (; seen_ < openedUrls.size(); ++seen_) {
        const std::string& url = openedUrls[seen_];
        if (!isOpenableUrl(url)) {
            Log::error("Not opening '{0}': only http and https addresses open in the browser", url);
            continue;
        }
        if (launch_(url)) Log::info("Opened {0} in the browser", url);
    }
}

} // namespace qb
