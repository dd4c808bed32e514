// The coin store and the first-run reward on the real "MainMenu" scene.
#include "support/MenuFixture.h"

#include "game/shell/PrefKeys.h"

#include <gmock/gmock.h>

#include <limits>

using ::testing::IsEmpty;

namespace {

// The balance is a plain int, so this is the ceiling at which the coin sums must stop.
constexpr int kMaxCoins = std::numeric_limits<int>::max();

// Both helpers depend on order: the preferences go in before the menu starts, while the ad manager
// is added to a scene that is already running.
class GUIManagerStoreTest : public MenuFixture {
protected:
    // The reward is marked as taken because its panel would otherwise cover the Store button.
    // Passing no coins still stores a balance of 0.
    void openStore(int coins = 0) {
        setPref(PrefKeys::PanelShown, 1);
        setPref(PrefKeys::coin_collect, coins);
        startMenu();
        press("MainPanel/Store");
    }
    // An ad manager in the scene, published as the real one publishes itself.
    Ads_Manager& addAdManager() {
        auto id = engine->world().create("Ads");
        // The cast holds only while this name creates an Ads_Manager. The caller gets a reference,
        // not ownership.
        auto& ads = static_cast<Ads_Manager&>(engine->addBehaviour(id, "Ads_Manager"));
        engine->createBehaviours(id);
        Ads_Manager::Instance.publish(&ads);
        return ads;
    }
};

TEST_F(GUIManagerStoreTest, TheStoreOpensFromTheMenuAndTheGarageAndChangesNothingElse) {
    openStore();
    EXPECT_TRUE(shown("StorePanel"));
    EXPECT_TRUE(shown("MainPanel"));
    press("StorePanel/Close");
    EXPECT_FALSE(shown("StorePanel"));

    press("MainPanel/Play");
    press("TractorPanel/Get coins");
    EXPECT_TRUE(shown("StorePanel"));
    EXPECT_TRUE(shown("TractorPanel"));
    // Both panels count as shown, so only the click test can tell that the store lies on top.
    EXPECT_FALSE(engine->ui().clickable(at("TractorPanel/Back").id())) << "the store covers the garage";
}

TEST_F(GUIManagerStoreTest, PacksWithoutAnAdManagerDoNothing) {
    openStore(100);
    for (const char* pack : {"StorePanel/Pack 200", "StorePanel/Pack 500", "StorePanel/Pack 1000"}) press(pack);
    // Gives anything delayed a chance to pay out before the balance is checked.
    run(5);
    EXPECT_EQ(pref(PrefKeys::coin_collect), 100);
    EXPECT_EQ(text("CoinBar/Coins"), "100");
    EXPECT_TRUE(shown("StorePanel"));
    EXPECT_THAT(errors(), IsEmpty());
}

TEST_F(GUIManagerStoreTest, APackTellsTheAdManagerWhatTheNextVideoPaysFor) {
    struct Row {
        const char* pack;
        VideoCondition condition;
    };
    const std::vector<Row> rows{{"StorePanel/Pack 200", VideoCondition::StoreReward200Coins},
                                {"StorePanel/Pack 500", VideoCondition::StoreReward500Coins},
                                {"StorePanel/Pack 1000", VideoCondition::StoreReward1000Coins}};
    openStore(100);
    Ads_Manager& ads = addAdManager();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pack);
        press(row.pack);   // a later press overwrites the one before
        EXPECT_EQ(ads.videoCondition, row.condition);
    }
    EXPECT_EQ(pref(PrefKeys::coin_collect), 100) << "only the video's reward pays";

    // The loop left the 1000 coin condition behind. Clearing it makes a write from an offline
    // press visible.
    ads.videoCondition = VideoCondition::none;
    engine->app().online = false;
    for (const Row& row : rows) press(row.pack);
    EXPECT_EQ(ads.videoCondition, VideoCondition::none);
}

TEST_F(GUIManagerStoreTest, EarnedPacksAddTheirCoinsAndShowThemAtOnce) {
    struct Row {
        const char* reward;
        int before, after;
    };
    // A balance near the top of the range stops there instead of wrapping round.
    const std::vector<Row> rows{
        {"Store200CoinsReward", 100, 300},
        {"Store500CoinsReward", 100, 600},
        {"Store1000CoinsReward", 100, 1100},
        {"Store1000CoinsReward", -40, 960},
        {"Store200CoinsReward", kMaxCoins - 200, kMaxCoins},
        {"Store500CoinsReward", kMaxCoins - 100, kMaxCoins},
        {"Store1000CoinsReward", kMaxCoins, kMaxCoins},
    };
    // One start serves all rows, because each reward reads the stored balance when it is called.
    openStore();
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.reward << " on " << row.before);
        // Three rows trace the limits: -40 plus 1000 gives 960, so a debt is counted and not
        // reset; the maximum less 200, plus 200, lands exactly on the maximum; the maximum less
        // 100, plus 500, is cut off there.
        setPref(PrefKeys::coin_collect, row.before);
        call(row.reward);
        EXPECT_EQ(pref(PrefKeys::coin_collect), row.after);
        EXPECT_EQ(text("CoinBar/Coins"), std::to_string(row.after));
    }
}

TEST_F(GUIManagerStoreTest, TheFirstRunRewardIsOfferedUntilTakenThenNeverAgain) {
    startMenu();
    ASSERT_TRUE(shown("StartRewardPanel"));
    // Showing the panel must not count as taking it: only the collect button stores the mark.
    startMenu();   // left without taking it
    EXPECT_TRUE(shown("StartRewardPanel"));
    EXPECT_EQ(qb::Time::scale(), 0);

    press("StartRewardPanel/Card/Collect");
    EXPECT_EQ(qb::Time::scale(), 1);
    EXPECT_EQ(pref(PrefKeys::coin_collect), 200);
    EXPECT_EQ(text("CoinBar/Coins"), "200");
    EXPECT_EQ(pref(PrefKeys::PanelShown), 1);
    EXPECT_FALSE(shown("StartRewardPanel"));

    startMenu();
    EXPECT_FALSE(shown("StartRewardPanel"));
    EXPECT_EQ(qb::Time::scale(), 1);
    EXPECT_EQ(pref(PrefKeys::coin_collect), 200);
}

// The store fails between the coins and the mark: the reward is paid and marked, or neither.
TEST_F(GUIManagerStoreTest, AFirstRunRewardCutShortBetweenItsWritesIsOfferedAgainUnpaid) {
    // The fault strikes when the mark is about to be written. With one change per commit, coins
    // saved as a change of their own would reach the store before it, and the restart would find
    // 200.
    prefsOptions = {.faultBeforeRow = [](std::string_view key) { return key == PrefKeys::PanelShown; }, .oneChangePerCommit = true};
    startEngine(QB_SOURCE_DATA_DIR);
    startMenu();
    press("StartRewardPanel/Card/Collect");
    EXPECT_EQ(pref(PrefKeys::coin_collect), 200) << "the run sees its reward";
    engine->prefs().waitIdle();   // each change tried on its own, before the run ends
    // The second engine gets a store without the fault, so it shows what the first one really
    // saved.
    prefsOptions = {};
    startEngine(QB_SOURCE_DATA_DIR);
    startMenu();
    // Neither write survived, so the reward can be offered again without having been paid.
    EXPECT_EQ(pref(PrefKeys::coin_collect), 0);
    EXPECT_TRUE(shown("StartRewardPanel"));
}

} // namespace
