#pragma once
// A headless engine with the game's classes, the build's settings (with a test's overrides) and
// the ads SDK stand-in in manual mode, as the driver starts it.
#include "support/EngineFixture.h"

#include "game/GameClasses.h"
#include "game/ads/Ads_Manager.h"

#include "sdk/ads/AdsStandIn.h"

#include <fstream>
#include <string>
#include <vector>

class AdsFixture : public EngineFixture {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override { registerGameClasses(classes); }

    // Starts over the real data with the build's settings, `overrides` merged in.
    void startWith(const qb::Json& overrides = qb::Json::object(), std::filesystem::path dataDir = QB_SOURCE_DATA_DIR) {
        startWithSettings(overrides, std::move(dataDir));
        qb::adsStandIn().setMode(qb::AdsStandIn::Mode::Manual);
    }

    void run(double seconds, double step = kFrame) { frames(static_cast<int>(seconds / step + 0.5), step); }

    // The journal's entries since the last time asked, as the driver's `ads` shows them.
    std::vector<std::string> calls() {
        std::vector<std::string> entries;
        for (const auto& call : qb::adsStandIn().takeNewCalls()) entries.push_back(call.entry);
        return entries;
    }
    static void fire(qb::AdFormat format, qb::AdEventKind kind, std::optional<qb::Ads::AdPosition> at = std::nullopt) {
        qb::adsStandIn().fire(format, {.kind = kind}, at);
    }
    static void fireError(qb::AdFormat format, qb::AdEventKind kind, std::string message) {
        qb::adsStandIn().fire(format, {.kind = kind, .error = {std::move(message)}});
    }

    std::vector<std::string> logLines(qb::LogLevel level) const {
        std::vector<std::string> out;
        for (const auto& line : engine->log().lines()) {
            if (line.level == level) out.push_back(line.text);
        }
        return out;
    }

};
