// Driver sessions against the game binary on the real data: each level-play path as a player
// meets it, through the buttons of the "GamePlay" scene.
#include "support/GameSession.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

using nlohmann::json;
using ::testing::HasSubstr;

namespace {

// The commands of one session; `add` returns the index of the command's answer.
class Session : public GameSession {
public:
    // Queues three commands and drops their indexes. The number is stored before the load that
    // reads it, and the single frame lets the new scene run before the next command looks at it.
    void openLevel(int level) {
        add("prefs set levelNumber " + std::to_string(level));
        add("load GamePlay");
        add("frames 1");
    }
};

// A test first queues its whole script, runs it once, and then reads the answers by the indexes
// that add returned. Checks therefore come after run, not between commands.
class GamePlaySessionTest : public ::testing::Test {
protected:
    // Stops at the first broken condition, but a failed ASSERT leaves only this helper; the caller
    // carries on with whatever answers were copied.
    void run(Session& session) {
        session.run(userDir.path());
        status = session.status;
        answers = session.answers;
        ASSERT_EQ(status, 0) << session.log;
        // An index from add is valid for answers only if there is one answer per command, so a
        // session that ended early is caught here.
        ASSERT_EQ(answers.size(), session.size()) << session.log;
        // A refused command fails the test even when its answer is not looked at, which is why
        // many add calls discard their index.
        for (std::size_t i = 0; i < answers.size(); ++i) ASSERT_EQ(answers[i]["ok"], true) << "answer " << i << ": " << answers[i];
    }
    // Uses at, so an index without an answer throws instead of reading past the end.
    const json& answer(std::size_t index) const { return answers.at(index); }
    // Keeps the order of the answer, so comparisons with a vector check the order of the buttons
    // as well as their names.
    std::vector<std::string> buttonNames(std::size_t index) const {
        std::vector<std::string> names;
        for (const auto& button : answer(index)["buttons"]) names.push_back(button["name"]);
        return names;
    }

    // Belongs to the fixture object, which gtest creates anew for each test, so values stored by
    // one test do not carry over to another.
    TempDir userDir;
    int status = -1;
    std::vector<json> answers;
};

TEST_F(GamePlaySessionTest, ADrivingLevelStartsPausesResumesEarnsCoinsAndMovesOn) {
    // Nothing runs until run(s) below. The constants that follow are positions in the script, not
    // values read from the game.
    Session s;
    s.add("prefs set Sound 1");
    // Level 12 is a driving level whose camera distance is set to 20, which the chase check below
    // relies on.
    s.openLevel(12);
    const auto offered = s.add("buttons");
    const auto music = s.add("get BGSound");
    const auto camera = s.add("get MainCamera");
    s.add("press InstructionPanel/Card/Start");
    const auto started = s.add("time");
    const auto controls = s.add("get Controls");
    // Long enough to pass the 0.4 s after which the tractor is held, so the next answer shows it
    // kinematic until the gas is pressed.
    s.add("run 0.5");
    const auto held = s.add("get Tractor");
    s.add("press Controls/GasBtn");
    const auto released = s.add("get Tractor");
    s.add("press HUD/PauseBtn");
    const auto paused = s.add("time");
    const auto pausePanel = s.add("get PausePanel");
    const auto hiddenTractor = s.add("get Tractor");
    const auto before = s.add("field timecontrol.timeofEach");
    // Ten seconds under a time scale of 0 must leave the countdown exactly as it was; the two
    // readings are compared for equality.
    s.add("run 10");
    const auto after = s.add("field timecontrol.timeofEach");
    s.add("press PausePanel/Card/Resume");
    const auto resumed = s.add("time");
    const auto back = s.add("get Tractor");
    // Called twice to show that the coins add up: each call brings 100, so both the stored balance
    // and the level's own counter reach 200.
    s.add("call GameManager.set_coins");
    s.add("call GameManager.set_coins");
    const auto balance = s.add("prefs get coin_collect");
    const auto levelCoins = s.add("get HUD/LevelCoins/Amount");
    // Brings up the end of the level directly instead of driving it, so that the Continue and Next
    // buttons can be tested.
    s.add("call GameManager.PreCompletePanel");
    s.add("press PreCompletePanel/Card/Continue");
    const auto complete = s.add("get CompletePanel");
    s.add("press CompletePanel/Card/Next");
    const auto next = s.add("prefs get levelNumber");
    const auto loading = s.add("get LoadingPanel");
    // Brackets the 5 s loading wait. At 4.9 s the old scene still reports level 12, and at 5.1 s
    // the new one reports 13, although the stored number became 13 as soon as Next was pressed.
    s.add("run 4.9");
    const auto stillTwelve = s.add("field LevelManager.levelNumber");
    s.add("run 0.2");
    const auto thirteen = s.add("field LevelManager.levelNumber");
    run(s);

    EXPECT_EQ(buttonNames(offered), std::vector<std::string>{"Start"});
    EXPECT_EQ(answer(music)["volume"], 1.0);
    // Compares the whole object, so an added or missing member fails as well as a changed value.
    EXPECT_EQ(answer(camera)["chase"], json::parse(R"({"distance":20.0,"autoFocus":false})"));
    EXPECT_EQ(answer(started)["timeScale"], 1.0);
    EXPECT_EQ(answer(controls)["visible"], true);
    EXPECT_EQ(answer(held)["kinematic"], true);
    EXPECT_EQ(answer(released)["kinematic"], false);
    EXPECT_EQ(answer(paused)["timeScale"], 0.0);
    EXPECT_EQ(answer(pausePanel)["visible"], true);
    EXPECT_EQ(answer(hiddenTractor)["active"], false);
    EXPECT_EQ(answer(before)["value"], answer(after)["value"]);
    EXPECT_EQ(answer(resumed)["timeScale"], 1.0);
    EXPECT_EQ(answer(back)["active"], true);
    EXPECT_EQ(answer(back)["kinematic"], false);
    EXPECT_EQ(answer(balance)["value"], 200);
    EXPECT_EQ(answer(levelCoins)["text"], "200");
    EXPECT_EQ(answer(complete)["visible"], true);
    EXPECT_EQ(answer(next)["value"], 13);
    EXPECT_EQ(answer(loading)["visible"], true);
    EXPECT_EQ(answer(stillTwelve)["value"], 12);
    EXPECT_EQ(answer(thirteen)["value"], 13);
}

TEST_F(GamePlaySessionTest, LevelOneStartsOnFootAndPausesTheFarmer) {
    Session s;
    s.add("prefs set Sound 0");
    s.openLevel(1);
    const auto offered = s.add("buttons");
    const auto music = s.add("get BGSound");
    s.add("press InstructionPanel/Card/Walk");
    const auto walking = s.add("get FarmerControls");
    const auto driving = s.add("get Controls");
    s.add("press HUD/PauseBtn");
    const auto paused = s.add("get FarmerControls");
    const auto clock = s.add("time");
    s.add("press PausePanel/Card/Resume");
    const auto resumed = s.add("get FarmerControls");
    const auto hint = s.add("get StartHand");
    run(s);

    // Asserted because the next line reads buttons[0], which needs the list to have an entry.
    ASSERT_EQ(buttonNames(offered), std::vector<std::string>{"Walk"});
    EXPECT_EQ(answer(offered)["buttons"][0]["calls"], json::array({"GameManager.CloseInstructionPanel"}));
    EXPECT_EQ(answer(music)["volume"], 0.0);
    EXPECT_EQ(answer(walking)["visible"], true);
    EXPECT_EQ(answer(driving)["visible"], false);
    EXPECT_EQ(answer(paused)["visible"], false);
    EXPECT_EQ(answer(clock)["timeScale"], 0.0);
    EXPECT_EQ(answer(resumed)["visible"], true);
    EXPECT_EQ(answer(hint)["visible"], false);   // until the level's own content appears
}

TEST_F(GamePlaySessionTest, FocusRegainedBehindTheInstructionPanelKeepsTimeFrozen) {
    Session s;
    s.openLevel(3);
    const auto before = s.add("field timecontrol.timeofEach");
    // Losing and regaining focus while the panel is up must not start the clock; the run of 5 s
    // then confirms that the countdown stands still.
    s.add("focus off");
    s.add("focus on");
    const auto frozen = s.add("time");
    s.add("run 5");
    const auto after = s.add("field timecontrol.timeofEach");
    s.add("press InstructionPanel/Card/Start");
    // The same pair once play has begun: time stops while focus is away and returns to 1, unlike
    // behind the panel.
    s.add("focus off");
    const auto away = s.add("time");
    s.add("focus on");
    const auto returned = s.add("time");
    run(s);

    EXPECT_EQ(answer(frozen)["timeScale"], 0.0);
    EXPECT_EQ(answer(before)["value"], answer(after)["value"]);
    EXPECT_EQ(answer(away)["timeScale"], 0.0);
    EXPECT_EQ(answer(returned)["timeScale"], 1.0);
}

TEST_F(GamePlaySessionTest, LevelOneTimesOutAfterAHundredSecondsThenRestartsAndGoesHome) {
    Session s;
    s.openLevel(1);
    s.add("press InstructionPanel/Card/Walk");
    // Level 1 allows 100 s. At 99.9 s the bar is still shown, and 0.2 s later, at 100.1 s, it is
    // gone and the number reads 0.
    s.add("run 99.9");
    const auto running = s.add("get HUD/Timer/TimeBar");
    const auto noFailYet = s.add("get FailPanel");
    s.add("run 0.2");
    const auto timedOut = s.add("get HUD/Timer/TimeBar");
    const auto number = s.add("get HUD/Timer/Seconds");
    // The fail panel is given 2 s to appear after the time runs out, and is not expected at the
    // moment of the time-out itself.
    s.add("run 2");
    const auto failed = s.add("get FailPanel");
    const auto camera = s.add("get MainCamera");
    const auto offered = s.add("buttons");
    s.add("press FailPanel/Card/Restart");
    // Just past the 5 s wait, so the next answers come from the reloaded scene, with the full
    // allowance back and the fail panel hidden.
    s.add("run 5.1");
    const auto again = s.add("field timecontrol.timeofEach");
    const auto panel = s.add("get FailPanel");
    s.add("press InstructionPanel/Card/Walk");
    s.add("press HUD/PauseBtn");
    s.add("press PausePanel/Card/Home");
    // Asked straight after the press, so it shows that a load is under way and not which scene it
    // ends in.
    const auto leaving = s.add("scene");
    run(s);

    EXPECT_EQ(answer(running)["visible"], true);
    EXPECT_EQ(answer(noFailYet)["visible"], false);
    EXPECT_EQ(answer(timedOut)["active"], false);
    EXPECT_EQ(answer(number)["text"], "0");
    EXPECT_EQ(answer(failed)["visible"], true);
    EXPECT_EQ(answer(camera)["active"], false);
    EXPECT_EQ(buttonNames(offered), (std::vector<std::string>{"Home", "Restart"}));
    EXPECT_NEAR(answer(again)["value"].get<double>(), 100, 0.1);
    EXPECT_EQ(answer(panel)["visible"], false);
    EXPECT_EQ(answer(leaving)["loading"], true);
}

TEST_F(GamePlaySessionTest, StoredValuesBeyondTheListsLeaveThePlayWhereItStopped) {
    Session s;
    // Both values are out of range: levels end at 60 and tractor indexes at 4.
    s.add("prefs set levelNumber 61");
    s.add("prefs set CurrentPlayer 9");
    s.add("load GamePlay");
    const auto firstFrame = s.add("frames 2");
    const auto scene = s.add("scene");
    const auto setup = s.add("field LevelManager.levelNumber");
    s.add("run 3");
    run(s);

    // The command is still answered with ok, and the scene's failure is carried in a separate
    // field. The default value makes a missing field fail the match instead of throwing.
    EXPECT_THAT(answer(firstFrame).value("failed", ""), HasSubstr("GameManager: index 61 is beyond a list of 61"));
    EXPECT_EQ(answer(scene)["scene"], "GamePlay");
    EXPECT_EQ(answer(setup)["value"], 61);
}

} // namespace
