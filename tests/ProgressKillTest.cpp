// The game binary killed at random moments while it buys a tractor and pays rewards: what the
// player folder holds afterwards is always a state the game passed through whole, and a reward
// once taken is never offered again.
#include "engine/PreferenceStore.h"
#include "support/DriverProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

namespace {

const std::filesystem::path kData = QB_SOURCE_DATA_DIR;

struct Progress {
    int coins;
    bool rewardTaken;
    bool secondTractor;
    bool operator==(const Progress&) const = default;
};

Progress storedProgress(const std::filesystem::path& userDir) {
    qb::PreferenceStore store(userDir / "prefs.db", {});
    return {store.getInt("coin_collect"), store.getInt("PanelShown") == 1, store.getInt("Player2") == 1};
}

TEST(ProgressKill, AKillDuringRewardsAndAPurchaseLeavesAWholeStateAndNoSecondReward) {
    // 10000 coins; the first-run reward (+200); tractor 2 bought (-4000); a 500-coin video pack.
    const std::vector<Progress> wholeStates{
        {10000, false, false}, {10200, true, false}, {6200, true, true}, {6700, true, true}};
    constexpr int kRounds = 24;
    std::mt19937 random(15);
    std::uniform_int_distribution<int> killAfterMicroseconds(0, 40'000);
    int interrupted = 0;
    for (int round = 0; round < kRounds; ++round) {
        TempDir userDir;
        {
            DriverProcess game(kData, userDir.path());
            game.ok("prefs set coin_collect 10000");
            game.ok("start");
            game.ok("run 9");
            for (const char* line : {"call GUIManager.StartReward", "call GUIManager.nextTractor",
                                     "call GUIManager.purchaseTractor", "call GUIManager.Store500Ad", "run 7"})
                game.post(line);
            std::this_thread::sleep_for(std::chrono::microseconds(killAfterMicroseconds(random)));
            game.kill();
        }
        const Progress left = storedProgress(userDir.path());
        ASSERT_NE(std::find(wholeStates.begin(), wholeStates.end(), left), wholeStates.end())
            << "round " << round << ": " << left.coins << " coins, reward " << left.rewardTaken << ", tractor "
            << left.secondTractor;
        if (left != wholeStates.back()) ++interrupted;

        // The next start offers the reward again exactly when it was not taken.
        DriverProcess again(kData, userDir.path());
        again.ok("start");
        again.ok("run 9");
        EXPECT_EQ(again.ok("get StartRewardPanel")["active"], !left.rewardTaken) << "round " << round;
    }
    // How many kills landed before the end depends on the machine; it is shown, not asserted.
    RecordProperty("interruptedRounds", interrupted);
}

} // namespace
