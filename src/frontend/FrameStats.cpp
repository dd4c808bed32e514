/*
 * Adds up what frames cost under the name of their scene and turns the sums into one text line a
 * scene. add() keeps running totals for the averages and also each frame's work time, since a
 * percentile cannot be had from sums. report() works on copies, so counting can go on after it.
 */
#include "frontend/FrameStats.h"

#include <algorithm>
#include <cstdio>

namespace qb {

void FrameStats::add(const std::string& scene, const FrameCost& cost) {
    auto [at, added] = scenes_.try_emplace(scene);
    // The new scene is already in the map here, so the first one gets order 1. The map itself
    // sorts by name.
    if (added) at->second.order = scenes_.size();
    Scene& s = at->second;
    s.total.engine += cost.engine;
    s.total.sounds += cost.sounds;
    s.total.effects += cost.effects;
    s.total.drawing += cost.drawing;
    s.total.wait += cost.wait;
    s.works.push_back(cost.work());
}

std::vector<std::string> FrameStats::report() const {
    std::vector<std::pair<std::size_t, std::string>> lines;
    for (const auto& [name, s] : scenes_) {
        std::vector<double> works = s.works;
        const auto n = static_cast<double>(works.size());
        std::sort(works.begin(), works.end());
        // With 10 frames 0.95 * 10 gives index 9, the slowest. The list is never empty, because
        // add() creates a scene and pushes its first time together.
        const double p95 = works[std::min(works.size() - 1, static_cast<std::size_t>(0.95 * n))];
        const double seconds = s.total.work() + s.total.wait;
        auto ms = [n](double total) { return total * 1000 / n; };
        char line[320];
        std::snprintf(line, sizeof line,
                      "%s: %zu frames, %.1f frames per second; work %.2f ms a frame (95%% under %.2f): engine %.2f, sounds %.3f, "
                      "effects %.3f, drawing %.2f; display wait %.2f",
                      name.empty() ? "(no scene)" : name.c_str(), works.size(), seconds > 0 ? n / seconds : 0.0, ms(s.total.work()),
                      p95 * 1000, ms(s.total.engine), ms(s.total.sounds), ms(s.total.effects), ms(s.total.drawing), ms(s.total.wait));
        lines.push_back({s.order, line});
    }
    // Pairs compare by order first, and no two scenes share one.
    std::sort(lines.begin(), lines.end());
    std::vector<std::string> out;
    for (auto& [order, line] : lines) out.push_back(std::move(line));
    return out;
}

} // namespace qb
