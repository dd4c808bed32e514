// Driver sessions against the game binary on the real "GamePlay" scene: one level of every
// kind won by the contacts a player's tractor, tool or farmer would make, through to the
// complete panel and the progress stored.
#include "support/GameSession.h"

#include <gtest/gtest.h>

#include <string>

using nlohmann::json;

namespace {

// Decides three things below: whether pieces are touched by "stay" or "enter" contacts, how long
// the ending is awaited, and whether Continue has to be pressed.
enum class Work { Drive, Field, Hunt };

struct WonLevel {
    int level;
    Work work;
    const char* tool;    // what touches the pieces
    // Ends in a space because the number is appended to it: "Field/Patch " and 7 make "Field/Patch
    // 7".
    const char* piece;   // the pieces below the level object, numbered from 1
    int pieces;
    // Counted from 0, since the session clears coin_collect before the level loads.
    int balance;         // coins at the end
};

// GoogleTest prints a parameter through this operator when a test fails; without it the row would
// appear as raw bytes.
std::ostream& operator<<(std::ostream& out, const WonLevel& row) { return out << "level " << row.level; }

// These levels need the farmer's contact with the meeting point before there is a tractor to
// drive.
bool startsOnFoot(int level) { return level == 1 || level == 13 || level == 28 || level == 43 || level == 58; }

class FieldSessionTest : public ::testing::TestWithParam<WonLevel> {
protected:
    // A fresh directory for each row, so progress and coins stored by one session cannot reach the
    // next.
    TempDir userDir;
};

// Level paths contain spaces; in quotes a command takes such a path as one argument. Quotes inside
// the text are not escaped.
std::string quoted(const std::string& text) { return "\"" + text + "\""; }

TEST_P(FieldSessionTest, ALevelOfEveryKindIsWonToTheCompletePanel) {
    const WonLevel& row = GetParam();
    const std::string level = "Levels/Level " + std::to_string(row.level);
    // add only queues a command and returns the index of its answer. Everything is played by run
    // further down, so the script cannot react to an answer and all checks come after it.
    GameSession s;
    std::vector<std::size_t> contacts;
    s.add("load MainMenu");   // the menu sets the level total that progress is measured against
    s.add("frames 2");
    s.add("prefs set levelNumber " + std::to_string(row.level));
    // One below the level played, so the final value of row.level proves that this win was stored.
    s.add("prefs set LevelPlayed " + std::to_string(row.level - 1));
    s.add("prefs set coin_collect 0");
    s.add("load GamePlay");
    s.add("frames 1");
    s.add(row.level == 1 ? "press InstructionPanel/Card/Walk" : "press InstructionPanel/Card/Start");
    std::size_t placed = 0;
    std::size_t start = 0;
    if (startsOnFoot(row.level)) {
        contacts.push_back(row.level == 1 ? s.add("contact enter FarmerHandOver Farmer")
                                          : s.add("contact enter " + quoted(level + "/HandOver/Meeting point") + " " +
                                                  quoted(level + "/HandOver/Farmer")));
        // Just past the 2 seconds between the farmer's arrival and the placing of the tractor.
        s.add("run 2.1");
        placed = s.add("get Tractor");
        start = s.add("get StartPoints/[" + std::to_string(row.level - 1) + "]");
        if (row.level == 1) s.add("press StartHand");
    }
    const char* kind = row.work == Work::Field ? "stay" : "enter";
    // The field as a whole is touched first, then its patches one by one.
    if (row.work == Work::Field) contacts.push_back(s.add(std::string("contact stay ") + row.tool + " " + quoted(level + "/Field")));
    for (int n = 1; n <= row.pieces; ++n) {
        contacts.push_back(s.add(std::string("contact ") + kind + " " + row.tool + " " + quoted(level + "/" + row.piece + std::to_string(n))));
    }
    if (row.work == Work::Drive) {
        // Crossed three times, the line still starts one finish sequence.
        for (int crossing = 0; crossing < 3; ++crossing) {
            // Two pauses of 1 second and the 3.3 below make 5.3 seconds after the first crossing.
            if (crossing > 0) s.add("run 1");
            contacts.push_back(s.add("contact enter Tractor " + quoted(level + "/Course/Finish")));
        }
        s.add("run 3.3");
    } else {
        s.add(row.work == Work::Hunt ? "run 6.2" : "run 5.2");
    }
    // A round-up level gets to the complete panel without this press.
    if (row.work != Work::Hunt) s.add("press PreCompletePanel/Card/Continue");
    const auto complete = s.add("get CompletePanel");
    const auto sound = s.add("get CompleteSound");
    // Long enough for a second finish sequence, had a later crossing started one, to bring the
    // first panel up again.
    s.add("run 6");
    const auto again = s.add("get PreCompletePanel");
    const auto progress = s.add("prefs get LevelPlayed");
    const auto coins = s.add("prefs get coin_collect");
    const auto log = s.add("log");
    s.run(userDir.path());

    // Status and number of answers come first, because every index below relies on them.
    ASSERT_EQ(s.status, 0) << s.log;
    ASSERT_EQ(s.answers.size(), s.size()) << s.log;
    for (std::size_t i = 0; i < s.answers.size(); ++i) ASSERT_EQ(s.answer(i)["ok"], true) << "answer " << i << ": " << s.answer(i);
    // Checked apart from "ok", which alone does not say that a contact reached anything.
    for (std::size_t i : contacts) EXPECT_EQ(s.answer(i)["delivered"], true) << "answer " << i;
    if (startsOnFoot(row.level)) {
        EXPECT_EQ(s.answer(placed)["position"], s.answer(start)["position"]);
    }
    EXPECT_EQ(s.answer(complete)["visible"], true);
    if (row.work != Work::Hunt) {
        EXPECT_EQ(s.answer(sound)["sounds"], json::array({"complete"}));
    }
    EXPECT_EQ(s.answer(again)["visible"], false);
    EXPECT_EQ(s.answer(progress)["value"], row.level);
    EXPECT_EQ(s.answer(coins)["value"], row.balance);
    for (const json& line : s.answer(log)["lines"]) EXPECT_NE(line["level"], "error") << line["text"];
}

// Coins bring 100 each, so 13 make 1300 and 9 make 900; a field brings 100 whether it has 200 or
// 210 patches, and the round-up nothing. The last tool carries its own quotes because its name has
// spaces and the script inserts tools as they are.
INSTANTIATE_TEST_SUITE_P(OneOfEachKind, FieldSessionTest,
                         ::testing::Values(WonLevel{3, Work::Field, "Tractor/Tools/Plough", "Field/Patch ", 200, 100},
                                           WonLevel{8, Work::Field, "Tractor/Tools/Harvester", "Field/Patch ", 210, 100},
                                           WonLevel{4, Work::Drive, "Tractor", "Course/Coins/Coin ", 13, 1300},
                                           WonLevel{14, Work::Hunt, "Tractor/Tools/Trailer", "Round-up/Sheep ", 5, 0},
                                           WonLevel{1, Work::Drive, "Tractor", "Course/Coins/Coin ", 9, 900},
                                           WonLevel{28, Work::Field, "\"Tractor/Bale fork 28\"", "Field/Patch ", 200, 100}));

} // namespace
