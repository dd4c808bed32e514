// Events by name: kept for the driver and appended to a JSON-lines file in the player's folder.
#include "sdk/analytics/AnalyticsStandIn.h"

#include "engine/Engine.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace qb {
namespace {

std::string utcNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto millis = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[40];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &parts);
    std::snprintf(text + length, sizeof text - length, ".%03dZ", millis);
    return text;
}

// Appends the lines in one write; the reason when the file cannot take them.
std::optional<std::string> appendLines(const std::filesystem::path& file, const std::vector<std::string>& lines) {
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    std::string text;
    for (const auto& line : lines) text += line + '\n';
    std::FILE* out = std::fopen(file.c_str(), "a");
    if (!out) return std::generic_category().message(errno);
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    const int writeError = errno;
    const bool closed = std::fclose(out) == 0;
    if (!written) return std::generic_category().message(writeError);
    if (!closed) return std::generic_category().message(errno);
    return std::nullopt;
}

} // namespace

void AnalyticsStandIn::record(std::string name) {
    AnalyticsEvent event{utcNow(), std::move(name)};
    // Names come from the game; bad UTF-8 must not lose the event.
    backlog_.push_back(nlohmann::json{{"time", event.time}, {"name", event.name}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    events_.push_back(std::move(event));
    writeBacklog();
}

// Lines that could not be written wait for the next event, so a folder that comes back gets
// every event in order.
void AnalyticsStandIn::writeBacklog() {
    if (engine_.options().userDir.empty()) return;
    const auto file = engine_.options().userDir / kEventsFile;
    if (auto failure = appendLines(file, backlog_)) {
        if (!fileFailing_) Log::error("Analytics: cannot write events to {0}: {1}; they are kept in memory", file.string(), *failure);
        fileFailing_ = true;
        return;
    }
    backlog_.clear();
    fileFailing_ = false;
}

void AnalyticsStandIn::reset() {
    events_.clear();
    backlog_.clear();
    fileFailing_ = false;
    {
        std::lock_guard lock(gate_->mutex);
        gate_->held = false;
        gate_->lastStatus.reset();
    }
    gate_->changed.notify_all();
}

namespace Analytics {

void sendEvent(std::string_view name) { analyticsStandIn().record(std::string(name)); }

} // namespace Analytics
} // namespace qb
