#pragma once
// An engine with the game's classes, for the analytics reporter, the share button and the
// splash.
#include "support/EngineFixture.h"

#include "game/GameClasses.h"

#include "sdk/analytics/AnalyticsStandIn.h"
#include "sdk/android/AndroidStandIn.h"

#include <fstream>
#include <string>
#include <vector>

class ServicesFixture : public EngineFixture {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    void SetUp() override { registerGameClasses(classes); }

    // Starts over `dataDir` with the build's settings, `overrides` merged in ("group": {...}).
    void startWith(const qb::Json& overrides = qb::Json::object(), std::filesystem::path dataDir = QB_SOURCE_DATA_DIR) {
        startWithSettings(overrides, std::move(dataDir));
    }

    std::vector<std::string> eventNames() const {
        std::vector<std::string> names;
        for (const auto& event : qb::analyticsStandIn().events()) names.push_back(event.name);
        return names;
    }
    std::vector<std::string> logLines(qb::LogLevel level) const {
        std::vector<std::string> out;
        for (const auto& line : engine->log().lines()) {
            if (line.level == level) out.push_back(line.text);
        }
        return out;
    }

};
