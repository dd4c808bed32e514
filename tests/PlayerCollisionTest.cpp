// PlayerCollision on a small gameplay scene: coins, horses, field areas, the finish line and the
// finish sequence with its timing, once per play.
#include "support/FieldFixture.h"

#include "platform/Animator.h"
#include "platform/AudioSource.h"

#include <gtest/gtest.h>

namespace {

// Describes one trigger object for the scene. With audio false it gets no source at all, which is
// how the tests tell a silent object from one that can answer.
qb::Json pickup(std::string name, std::string tag, bool audio = true) {
    qb::Json components = triggerBox();
    if (audio) components["audio"] = qb::Json::object();
    return {{"name", std::move(name)}, {"tag", std::move(tag)}, {"components", components}};
}

class PlayerCollisionTest : public FieldFixture {
protected:
    qb::SceneObject tractor() const { return at("Tractor"); }
    const std::vector<std::string>& sounds(std::string_view path) const { return at(path).get<qb::AudioSource>().played(); }
};

TEST_F(PlayerCollisionTest, ACoinIsCreditedOnceAndGoneSevenTenthsOfASecondLater) {
    writeFieldScene({pickup("Coin", "Coin")});
    start(4);
    ASSERT_TRUE(enter(tractor(), at("Coin")));
    EXPECT_EQ(sounds("Coin"), std::vector<std::string>{"coin_chime"});
    EXPECT_EQ(balance(), 100);
    EXPECT_EQ(game().LevelCoins, 100);
    // The collider goes off at once while the object lives on for its sound. That is why the
    // second enter and the stay below report false, and the coin cannot be paid twice.
    EXPECT_FALSE(at("Coin").get<qb::BoxCollider>().enabled());

    seconds(0.3);
    EXPECT_FALSE(enter(tractor(), at("Coin")));
    EXPECT_FALSE(stay(tractor(), at("Coin")));
    EXPECT_EQ(balance(), 100);
    // 0.3 and 0.35 make 0.65 seconds, when the coin must still be there; another 0.1 makes 0.75,
    // when it must be gone.
    seconds(0.35);
    EXPECT_TRUE(at("Coin").alive());
    seconds(0.1);
    EXPECT_FALSE(at("Coin").alive());
    EXPECT_FALSE(anyError());
}

TEST_F(PlayerCollisionTest, ACoinWithoutAnAudioSourceIsNeitherCreditedNorRemoved) {
    writeFieldScene({pickup("Coin", "Coin", /*audio=*/false)});
    start(4);
    EXPECT_TRUE(enter(tractor(), at("Coin")));
    seconds(1);
    // The collider was never switched off, so the second entry reaches the handler too, and still
    // pays nothing.
    EXPECT_TRUE(enter(tractor(), at("Coin")));
    EXPECT_EQ(balance(), 0);
    EXPECT_TRUE(at("Coin").get<qb::BoxCollider>().enabled());
    seconds(1);
    EXPECT_TRUE(at("Coin").alive());
    EXPECT_FALSE(anyError());
}

TEST_F(PlayerCollisionTest, TheFinishLineHoldsTheTractorAndLeadsToThePreCompletePanelFiveSecondsOn) {
    writeFieldScene({pickup("Line", "Finish", false)});
    start(4);
    call(LevelManager::instance, "PlayGame");
    enter(tractor(), at("Line"));
    EXPECT_TRUE(tractorHeld());
    EXPECT_TRUE(shown("CompleteSound"));
    EXPECT_TRUE(shown("Confetti"));
    EXPECT_FALSE(shown("Controls"));
    EXPECT_EQ(balance(), 0);

    // The checks stand on both sides of each switch. At 1.9 seconds the pause button is still
    // shown, at 2.1 the fade has replaced it, at 4.9 the fade is still up, and at 5.1 the panel
    // has taken its place.
    seconds(1.9);
    EXPECT_TRUE(shown("HUD/PauseBtn"));
    EXPECT_FALSE(shown("FadePanel"));
    seconds(0.2);
    EXPECT_FALSE(shown("HUD/PauseBtn"));
    EXPECT_TRUE(shown("FadePanel"));
    seconds(2.8);
    EXPECT_TRUE(shown("FadePanel"));
    EXPECT_FALSE(shown("PreCompletePanel"));
    // No ad manager in this scene: the panel opens all the same.
    seconds(0.2);
    EXPECT_FALSE(shown("FadePanel"));
    EXPECT_TRUE(shown("PreCompletePanel"));
    EXPECT_FALSE(anyError());
}

// A finish line entered three times starts one finish sequence.
TEST_F(PlayerCollisionTest, AFinishLineEnteredAgainStartsNothingMore) {
    writeFieldScene({pickup("Line", "Finish", false)});
    start(4);
    enter(tractor(), at("Line"));
    // The line is entered again at 1.0 and at 2.5 seconds, once before the fade comes up and once
    // after. Each round first undoes by hand what the first entry did, so a repeated start would
    // show as a held tractor, hidden controls, or the sound and confetti back on.
    for (double wait : {1.0, 1.5}) {
        seconds(wait);
        at("Controls").setActive(true);
        at("CompleteSound").setActive(false);
        at("Confetti").setActive(false);
        tractor().get<qb::RigidBody>().isKinematic = false;
        leave(tractor(), at("Line"));
        enter(tractor(), at("Line"));
        EXPECT_FALSE(tractorHeld());
        EXPECT_FALSE(shown("CompleteSound"));
        EXPECT_FALSE(shown("Confetti"));
        EXPECT_TRUE(shown("Controls"));
    }
    // This brings the clock to 5.2 seconds after the first entry, so the panel still comes on the
    // first entry's time, not put off by the later ones.
    seconds(2.7);
    EXPECT_TRUE(shown("PreCompletePanel"));
    call("callComplete");
    // A second sequence begun by the entry at 2.5 seconds would open its panel at about 7.5.
    // Waiting until 11.2 would catch it.
    seconds(6);
    EXPECT_FALSE(shown("PreCompletePanel"));
    EXPECT_FALSE(shown("FadePanel"));
}

TEST_F(PlayerCollisionTest, EveryEntryIntoAFieldAreaStartsTheCircleAndLeavingChangesNothing) {
    writeFieldScene({pickup("Area", "Feild", false)});
    start(4);
    auto& animator = tractor().get<qb::Animator>();
    for (int entry = 0; entry < 2; ++entry) {
        // Put back to drive before each entry, so circle has to come from that entry and not be
        // left over from the one before.
        animator.play("drive");
        enter(tractor(), at("Area"));
        EXPECT_EQ(animator.state(), "circle");
    }
    leave(tractor(), at("Area"));
    EXPECT_EQ(animator.state(), "circle");
}

TEST_F(PlayerCollisionTest, AHorseAnswersOnItsOwnSourceAndOtherTagsChangeNothing) {
    // The horse without a source must be passed over without an error. The patch does have a
    // source, so its silence comes from its tag and not from a missing component.
    writeFieldScene({pickup("Horse", "Horse"), pickup("Mute horse", "Horse", false), pickup("Patch", "Grass"),
                     pickup("Post", "Untagged")});
    start(4);
    for (const char* other : {"Horse", "Mute horse", "Patch", "Post"}) EXPECT_TRUE(enter(tractor(), at(other))) << other;
    EXPECT_EQ(sounds("Horse"), std::vector<std::string>{"horse"});
    EXPECT_TRUE(sounds("Patch").empty());
    EXPECT_EQ(balance(), 0);
    // Still driving after all four entries: none of these tags starts the circle.
    EXPECT_EQ(tractor().get<qb::Animator>().state(), "drive");
    EXPECT_TRUE(shown("Controls"));
    EXPECT_FALSE(anyError());
}

TEST_F(PlayerCollisionTest, TheFailFadeShowsForTwoSecondsAndOffPanelClearsIt) {
    writeFieldScene();
    start(4);
    call(PlayerCollision::instance, "failMenu");
    EXPECT_TRUE(shown("FadePanel"));
    seconds(1.9);
    EXPECT_TRUE(shown("FadePanel"));
    seconds(0.2);
    EXPECT_FALSE(shown("FadePanel"));
    // The timer has already hidden the fade, so it is shown again by hand to prove that offPanel
    // hides it by itself, with no waiting.
    at("FadePanel").setActive(true);
    call(PlayerCollision::instance, "offPanel");
    EXPECT_FALSE(shown("FadePanel"));
}

} // namespace
