// The built-in player on the real game: the whole campaign from a fresh install, played only
// by clicks on what the screen shows and by the keys, and the runs it cannot finish.
#include "support/EngineFixture.h"

#include "autoplay/Autoplay.h"

#include "engine/PreferenceStore.h"

#include "game/GameClasses.h"
#include "game/shell/PrefKeys.h"

#include "platform/Prefs.h"

#include "sdk/vehicle/VehiclePackage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numeric>

namespace {

using qb::autoplay::AutoplayPlan;
using qb::autoplay::LevelResult;

class AutoplayTest : public EngineFixture {
protected:
    void SetUp() override {
        registerGameClasses(classes);
    }
    void TearDown() override {
        player.reset();
        EngineFixture::TearDown();
    }
    // Launches the game on its own data, as a fresh install, and lets the bot play it out.
    void play(AutoplayPlan plan) {
        startEngine(QB_SOURCE_DATA_DIR);
        engine->part<qb::VehiclePackage>();
        player = std::make_unique<qb::autoplay::Autoplay>(*engine, plan, [this](const std::string& line) { said.push_back(line); });
        engine->loadFirstScene();
        // Far more game time than sixty levels take.
        for (int frame = 0; frame < 3 * 3600 * 60 && !player->finished(); ++frame) engine->runFrame(1.0 / 60.0);
        ASSERT_TRUE(player->finished());
    }

    std::unique_ptr<qb::autoplay::Autoplay> player;
    std::vector<std::string> said;
};

TEST_F(AutoplayTest, WinsTheWholeCampaignFromAFreshInstall) {
    play({.first = 1, .last = 60});
    EXPECT_EQ(player->exitStatus(), 0);
    const auto& results = player->results();
    ASSERT_EQ(results.size(), 60u);
    for (std::size_t k = 0; k < results.size(); ++k) {
        const LevelResult& r = results[k];
        SCOPED_TRACE(qb::autoplay::resultLine(r));
        EXPECT_EQ(r.level, static_cast<int>(k) + 1);
        EXPECT_TRUE(r.won);
        EXPECT_EQ(r.tries, 1);
        EXPECT_GT(r.allowance, 0);
        // Every level is worth playing and none is a race against the clock.
        EXPECT_THAT(r.seconds, testing::AllOf(testing::Ge(40), testing::Le(150)));
        EXPECT_LE(r.seconds, 0.75 * r.allowance);
        EXPECT_THAT(r.kind, testing::AnyOf("drive", "field", "hunt", "walk+drive", "walk+field"));
        // A field is left the moment it completes: 200 patches, or the crop's 201st, with what
        // else the tool's width swept in that same step.
        if (r.kind.ends_with("field")) {
            EXPECT_THAT(r.patches, testing::AllOf(testing::Ge(200), testing::Le(203)));
        }
    }
    // One line per level as it ended, then the table.
    ASSERT_EQ(said.size(), 61u);
    EXPECT_THAT(said.back(), testing::HasSubstr("won 60 of 60 levels"));
    // The welcome gift was taken on its panel, every level was recorded, and the coins the
    // levels' counters showed are the balance.
    EXPECT_EQ(qb::Prefs::getInt(PrefKeys::PanelShown), 1);
    EXPECT_EQ(qb::Prefs::getInt(PrefKeys::LevelPlayed), 59);
    const int earned = std::accumulate(results.begin(), results.end(), 0, [](int sum, const LevelResult& r) { return sum + r.coins; });
    EXPECT_EQ(qb::Prefs::getInt(PrefKeys::coin_collect), 200 + earned);
    for (const auto& line : engine->log().lines()) EXPECT_NE(line.level, qb::LogLevel::Error) << line.text;
}

// Asked for by number, a level still locked on a fresh install is opened directly and played;
// a run of levels from there goes on through each complete panel's Next.
TEST_F(AutoplayTest, ALockedLevelAskedForIsOpenedAndPlayed) {
    play({.first = 44, .last = 45});
    EXPECT_EQ(player->exitStatus(), 0);
    ASSERT_EQ(player->results().size(), 2u);
    EXPECT_EQ(player->results()[0].level, 44);
    EXPECT_EQ(player->results()[1].level, 45);
    EXPECT_TRUE(player->results()[0].won && player->results()[1].won);
    EXPECT_EQ(said.front(), "autoplay: level 44 is still locked, so it is opened directly");
    EXPECT_EQ(qb::Prefs::getInt(PrefKeys::LevelPlayed), 45);
}

TEST_F(AutoplayTest, ATractorTheCoinsDoNotReachStopsTheRunWithWhy) {
    play({.first = 1, .last = 1, .tractor = 2});
    EXPECT_EQ(player->exitStatus(), 1);
    EXPECT_TRUE(player->results().empty());
    EXPECT_THAT(said, testing::Contains("autoplay: tractor 2 costs 4000 coins and the balance is 200"));
}

} // namespace
