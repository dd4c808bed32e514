// The tractor garage on the real "MainMenu" scene: browsing, prices, buying and selecting.
#include "support/MenuFixture.h"

#include "game/shell/PrefKeys.h"

#include "platform/Animator.h"
#include "platform/ParticleSystem.h"

#include <gmock/gmock.h>

using ::testing::IsEmpty;

namespace {

// Browses, buys and selects tractors through the garage's buttons, then compares what is on
// display with what is stored. Tractors are counted in two ways: browsing and CurrentPlayer start
// at 0, while object names and the Player keys start at 1, so browseTo(2) reaches the tractor
// owned through Player(3). Preferences are set before the menu starts, so that it opens with them.
// Prices, buttons, coins and the warning are read after each action, and the last test swaps the
// real scene for a small one with a sixth tractor.
class GUIManagerGarageTest : public MenuFixture {
protected:
    // PanelShown is 1 once the first reward has been collected, which leaves the main panel free
    // to press. With 0 coins the stored amount is left as it was, not set to 0.
    void enterGarage(int coins = 0) {
        setPref(PrefKeys::PanelShown, 1);
        if (coins > 0) setPref(PrefKeys::coin_collect, coins);
        startMenu();
        press("MainPanel/Play");
    }
    // The only tractor on display, 0-based; -1 when none or several are.
    int shownTractor() const {
        int found = -1;
        for (int i = 0; i < 5; ++i) {
            if (!shown("Garage/Tractors/Tractor " + std::to_string(i + 1))) continue;
            if (found >= 0) return -1;
            found = i;
        }
        return found;
    }
    // Counts from the first tractor, so it fits a garage just entered: browseTo(2) presses Next
    // twice, going from 0 to 1 to 2.
    void browseTo(int tractor) {
        for (int i = 0; i < tractor; ++i) press("TractorPanel/Next");
    }
    std::string cameraState() const { return at("GarageCam").get<qb::Animator>().state(); }
};

TEST_F(GUIManagerGarageTest, EnteringShowsTheFirstTractorReadyToSelect) {
    enterGarage();
    EXPECT_FALSE(shown("MainPanel"));
    EXPECT_TRUE(shown("TractorPanel"));
    EXPECT_EQ(cameraState(), "GarageCameraAnim");
    EXPECT_EQ(shownTractor(), 0);
    EXPECT_TRUE(shown("TractorPanel/Select"));
    EXPECT_FALSE(shown("TractorPanel/Buy"));
    EXPECT_EQ(text("TractorPanel/PriceTag/Price"), "0");

    press("TractorPanel/Back");
    EXPECT_EQ(cameraState(), "MainBack");
    EXPECT_FALSE(shown("TractorPanel"));
    EXPECT_TRUE(shown("MainPanel"));
}

TEST_F(GUIManagerGarageTest, BrowsingWrapsBothWaysAndShowsEachTractorsPriceAndButton) {
    struct Step {
        const char* button;
        int tractor;
        const char* price;
        bool owned;
    };
    // The rows are one continuous walk, each starting at the tractor the row before ended on.
    // Previous from 0 wraps to 4, and Next from 4 wraps back to 0.
    const std::vector<Step> walk{
        {"TractorPanel/Previous", 4, "9000", false},
        {"TractorPanel/Next", 0, "0", true},
        {"TractorPanel/Next", 1, "4000", false},
        {"TractorPanel/Next", 2, "5500", false},
        {"TractorPanel/Next", 3, "7000", false},
        {"TractorPanel/Next", 4, "9000", false},
        {"TractorPanel/Next", 0, "0", true},
    };
    enterGarage();
    const auto& particles = at("Garage/TractorHitParticle").get<qb::ParticleSystem>();
    int played = 0;
    for (const Step& step : walk) {
        SCOPED_TRACE(testing::Message() << step.button << " to tractor " << step.tractor);
        press(step.button);
        EXPECT_EQ(shownTractor(), step.tractor);
        EXPECT_EQ(text("TractorPanel/PriceTag/Price"), step.price);
        EXPECT_EQ(shown("TractorPanel/Select"), step.owned);
        EXPECT_EQ(shown("TractorPanel/Buy"), !step.owned);
        EXPECT_TRUE(shown("Garage/TractorHitParticle"));
        // The count starts at 0 and rises by one with each press, so a burst on entering the
        // garage or two for one press would fail.
        EXPECT_EQ(particles.timesPlayed(), ++played);
    }
}

TEST_F(GUIManagerGarageTest, BuyingTractorTwoNeedsItsWholePrice) {
    struct Row {
        int coins;
        bool bought;
        int coinsAfter;
    };
    // The price is 5500: one coin less must change nothing, and the exact sum must leave 0. The
    // refused row goes first because nothing in the loop resets Player(3), so after a purchase the
    // tractor would already be owned.
    for (const Row& row : {Row{5499, false, 5499}, Row{5500, true, 0}}) {
        SCOPED_TRACE(testing::Message() << row.coins << " coins");
        enterGarage(row.coins);
        browseTo(2);
        press("TractorPanel/Buy");
        EXPECT_EQ(pref(PrefKeys::coin_collect), row.coinsAfter);
        EXPECT_EQ(text("CoinBar/Coins"), std::to_string(row.coinsAfter));
        EXPECT_EQ(pref(PrefKeys::Player(3)), row.bought ? 1 : 0);
        EXPECT_EQ(shown("TractorPanel/Select"), row.bought);
        EXPECT_EQ(shown("TractorPanel/Buy"), !row.bought);
        EXPECT_EQ(shown("TractorPanel/Warning"), !row.bought);
        EXPECT_FALSE(hasPref(PrefKeys::CurrentPlayer)) << "buying does not select";
        // The two runs bracket the warning's life: it still shows after 1.45 seconds and is gone
        // after 1.55. In the bought row it must stay hidden throughout.
        run(1.45);
        EXPECT_EQ(shown("TractorPanel/Warning"), !row.bought);
        run(0.1);
        EXPECT_FALSE(shown("TractorPanel/Warning"));
    }
}

// The store fails between the coins and the tractor: on disk the purchase is whole or absent.
TEST_F(GUIManagerGarageTest, APurchaseCutShortBetweenItsWritesStoresNeitherHalf) {
    // The fault strikes only the row that marks the tractor as owned. One change per commit gives
    // the coins every chance to reach the disk without it, which is the half purchase this test
    // rules out. The options have to be set before the engine starts.
    prefsOptions = {.faultBeforeRow = [](std::string_view key) { return key == PrefKeys::Player(3); }, .oneChangePerCommit = true};
    startEngine(QB_SOURCE_DATA_DIR);
    enterGarage(5500);
    browseTo(2);
    press("TractorPanel/Buy");
    EXPECT_EQ(pref(PrefKeys::coin_collect), 0) << "the run sees its purchase";
    engine->prefs().waitIdle();   // each change tried on its own, before the run ends
    // Cleared first, so that the next run reads the store without the fault.
    prefsOptions = {};
    startEngine(QB_SOURCE_DATA_DIR);   // the next run reads what reached the disk
    EXPECT_EQ(pref(PrefKeys::coin_collect), 5500);
    EXPECT_EQ(pref(PrefKeys::Player(3)), 0);
}

TEST_F(GUIManagerGarageTest, AnotherRefusalWhileTheWarningShowsIsHiddenByTheFirstClose) {
    enterGarage(100);
    browseTo(1);
    press("TractorPanel/Buy");
    run(1.0);
    press("TractorPanel/Buy");
    // The first refusal was 1.55 seconds ago and the second only 0.55. The warning is hidden all
    // the same, so the second press did not extend it.
    run(0.55);
    EXPECT_FALSE(shown("TractorPanel/Warning"));
    EXPECT_EQ(pref(PrefKeys::coin_collect), 100);
}

TEST_F(GUIManagerGarageTest, ABoughtTractorStaysOwnedWhenBrowsedBackTo) {
    // 4500 coins less the price of 4000 leave the 500 checked below. Browsing away and back makes
    // the garage work out the buttons again from what is owned.
    enterGarage(4500);
    browseTo(1);
    press("TractorPanel/Buy");
    EXPECT_EQ(text("CoinBar/Coins"), "500");
    EXPECT_EQ(pref(PrefKeys::Player(2)), 1);
    press("TractorPanel/Next");
    EXPECT_TRUE(shown("TractorPanel/Buy"));
    press("TractorPanel/Previous");
    EXPECT_TRUE(shown("TractorPanel/Select"));
    EXPECT_FALSE(shown("TractorPanel/Buy"));
}

TEST_F(GUIManagerGarageTest, SelectingStoresTheZeroBasedIndexAndOpensDifficulty) {
    // Player(4) marks the tractor at index 3 as owned, so Select is offered there without a
    // purchase.
    setPref(PrefKeys::Player(4), 1);
    enterGarage();
    browseTo(3);
    press("TractorPanel/Select");
    EXPECT_EQ(pref(PrefKeys::CurrentPlayer), 3);
    EXPECT_TRUE(shown("DiffPanel"));
    EXPECT_FALSE(shown("TractorPanel"));

    // Back in the garage the same tractor is still on display.
    press("DiffPanel/Back");
    EXPECT_EQ(shownTractor(), 3);
    press("TractorPanel/Back");
    press("MainPanel/Play");
    EXPECT_EQ(shownTractor(), 3);
    EXPECT_THAT(errors(), IsEmpty());
}

// A sixth tractor has no price: its price text stays and buying it does nothing.
TEST_F(GUIManagerGarageTest, ATractorBeyondThePriceTableCannotBeBought) {
    setPref(PrefKeys::PanelShown, 1);
    // Far more than the dearest price in the walk above, 9000, so a refusal cannot be put down to
    // missing coins.
    setPref(PrefKeys::coin_collect, 50000);
    qb::Json objects = qb::Json::array();
    qb::Json tractors = qb::Json::array();
    for (int i = 1; i <= 6; ++i) {
        const std::string name = std::string("T").append(std::to_string(i));
        objects.push_back({{"name", name}});
        tractors.push_back(name);
    }
    // The dash stands where a price would go: had the menu written one for the sixth tractor, the
    // check below would see it replaced.
    objects.push_back({{"name", "Price"}, {"components", {{"text", {{"text", "-"}}}}}});
    objects.push_back({{"name", "Coins"}, {"components", {{"text", qb::Json::object()}}}});
    objects.push_back({{"name", "Spark"}, {"components", {{"particles", qb::Json::object()}}}});
    for (const char* name : {"Select", "Buy", "Warning"}) objects.push_back({{"name", name}, {"active", false}});
    loadMiniMenu(objects, {{"Tractors", tractors}, {"Text1", "Price"}, {"coin_collect", "Coins"},
                           {"TractorHitParticle", "Spark"}, {"selectBtn", "Select"}, {"purchaseBtn", "Buy"},
                           {"purchaseWarning", "Warning"}});
    frames(1, kFrame);

    // One step back from the first tractor wraps to the last, T6. The methods are called by name
    // because this small scene has no button wired to them.
    call("previousTractor");
    EXPECT_TRUE(shown("T6"));
    EXPECT_EQ(text("Price"), "-");
    EXPECT_TRUE(shown("Buy"));
    call("purchaseTractor");
    EXPECT_EQ(pref(PrefKeys::coin_collect), 50000);
    EXPECT_FALSE(hasPref(PrefKeys::Player(6)));
    EXPECT_FALSE(shown("Warning"));
    EXPECT_THAT(errors(), IsEmpty());
}

} // namespace
