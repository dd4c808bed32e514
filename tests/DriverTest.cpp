// The automation driver's protocol: words and quotes, refusals that change nothing, one answer
// line per input line, and the command table that modules extend.
#include "DriverFixture.h"

#include "driver/CommandLine.h"
#include "driver/DriverError.h"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <sstream>

using nlohmann::json;
using ::testing::HasSubstr;

namespace {

// Pins down the driver's text protocol from the word splitter up to whole sessions. CommandLine
// turns a line into words, the command table picks a handler by its leading words, and the handler
// fills an Answer or throws, which turns into a refusal. The farm tests send single lines through
// the driver with ok() and refused(), which expect an accepted and a rejected line; the last test
// feeds streams through run(). Expected texts are compared exactly, so a change of wording in the
// driver has to be matched here.
TEST(CommandLineTest, SplitsWordsAndKeepsQuotedSpaces) {
    struct Row {
        std::string line;
        std::vector<std::string> words;
    };
    // A quoted part joins the text touching it, so `"Old Barn"/Loft` is one word, and `""` is a
    // word of its own, though empty. A backslash escapes only a quote or another backslash, and
    // only inside quotes: the bare `c:\dir` keeps its backslash, while inside quotes `\\` becomes
    // one and `\x` stays as two characters. A trailing carriage return counts as space, so files
    // with Windows line ends work.
    const std::vector<Row> rows = {
        {"get Barn", {"get", "Barn"}},
        {"  get \t Barn  ", {"get", "Barn"}},
        {"get Barn\r", {"get", "Barn"}},
        {R"(prefs set "high score" 42)", {"prefs", "set", "high score", "42"}},
        {R"(say "a \"quoted\" word")", {"say", R"(a "quoted" word)"}},
        {R"(get "Old Barn"/Loft)", {"get", "Old Barn/Loft"}},
        {R"(prefs get "")", {"prefs", "get", ""}},
        {R"(path c:\dir "c:\\dir\x")", {"path", R"(c:\dir)", R"(c:\dir\x)"}},
        {"", {}},
        {" \t ", {}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(qb::CommandLine(row.line).words(), row.words) << row.line;
    }
    // In the last line the final quote is escaped, so it does not close the word.
    for (std::string line : {R"(get "Barn)", R"(")", R"(say "a \")"}) {
        // The braces matter: `qb::CommandLine(line);` with parentheses would declare a new
        // variable named `line` instead of parsing the text.
        EXPECT_THROW(qb::CommandLine{line}, qb::DriverError) << line;
    }
}

// The exact text of answers: numbers to 4 decimals without "-0", texts escaped and bad UTF-8
// replaced, members in the order written.
TEST(AnswerTest, WritesTheTextEveryReaderOfAnswersSees) {
    struct Row {
        std::function<void(qb::Answer&)> fill;
        std::string text;
    };
    // Rounding to four decimals is what turns 0.1f, really about 0.100000001, into 0.1, and
    // -0.00001 into a zero whose sign is dropped. Large values keep their digits and switch to an
    // exponent, and the largest 64-bit id is written in full. JSON has no form for NaN or
    // infinity, so they become null. In the bad-byte row the literal is split after `\xff` because
    // a hex escape would otherwise swallow the following `b`.
    const std::vector<Row> rows = {
        {[](qb::Answer&) {}, R"({"ok":true})"},
        {[](qb::Answer& a) { a.add("id", std::uint64_t{18446744073709551615u}).add("n", -7).add("on", false); },
         R"({"ok":true,"id":18446744073709551615,"n":-7,"on":false})"},
        {[](qb::Answer& a) { a.add("a", 1.23456789).add("b", -0.00001).add("c", 2.0f).add("d", -3.00005).add("e", 0.1f); },
         R"({"ok":true,"a":1.2346,"b":0.0,"c":2.0,"d":-3.0001,"e":0.1})"},
        {[](qb::Answer& a) { a.add("big", 1e20).add("huge", 12345678901234567.0).add("nan", std::nan("")).add("inf", -HUGE_VAL); },
         R"({"ok":true,"big":1e+20,"huge":1.2345678901234568e+16,"nan":null,"inf":null})"},
        {[](qb::Answer& a) { a.add("t", std::string("say \"hi\"\\\t\x01")).add("u", "caf\xc3\xa9").add("bad", "a\xff" "b"); },
         "{\"ok\":true,\"t\":\"say \\\"hi\\\"\\\\\\t\\u0001\",\"u\":\"caf\xc3\xa9\",\"bad\":\"a\xef\xbf\xbd" "b\"}"},
        {[](qb::Answer& a) {
             // Lists and objects nest freely and the writer places the commas, also after an empty
             // list or a null. The next row passes a parsed JSON value instead: its members come
             // out sorted by key, since that is how json stores them, and the number rules still
             // hold at depth, so 0.123456 becomes 0.1235 and -0.0 becomes 0.0.
             a.key("list").openList().value(1).openObject().add("x", "y").closeObject().openList().closeList().null().closeList();
             a.list("names", std::vector<std::string>{"a", "b"}).key("none").openObject().closeObject();
         },
         R"({"ok":true,"list":[1,{"x":"y"},[],null],"names":["a","b"],"none":{}})"},
        {[](qb::Answer& a) { a.key("value").value(json::parse(R"({"z":[0.123456,-0.0],"a":{"b":null,"c":"\u00e9"}})")); },
         "{\"ok\":true,\"value\":{\"a\":{\"b\":null,\"c\":\"\xc3\xa9\"},\"z\":[0.1235,0.0]}}"},
    };
    for (const Row& row : rows) {
        qb::Answer answer;
        row.fill(answer);
        // finish() is called on an rvalue and uses the answer up, so each row starts with a new
        // one.
        EXPECT_EQ(std::move(answer).finish(), row.text);
    }
    // The lone `\xc3` starts a two-byte character that never ends, so it is replaced by U+FFFD,
    // the bytes EF BF BD.
    EXPECT_EQ(qb::Answer::refusal("no \"Barn\" \xc3"), "{\"ok\":false,\"error\":\"no \\\"Barn\\\" \xef\xbf\xbd\"}");
}

TEST_F(DriverFarmTest, RejectedLinesAnswerWhyAndLeaveTheGameAsItWas) {
    struct Row {
        std::string line;
        std::string error;
    };
    // Several rows sit just past a limit: `plots[3]` in a list of 3 whose last index is 2, a key
    // of 257 bytes against 256, and 2147483648, one above the largest 32-bit integer. 1e39 fits a
    // double but not a float, while 1e999 fits neither, and both are refused as out of range. The
    // long `get` line is 1 MiB of letters plus the four bytes of `get `, so it is refused for its
    // length before any name is looked up.
    const std::vector<Row> rows = {
        {"", "empty command"},
        {"   ", "empty command"},
        {"dance", "unknown command 'dance'"},
        {R"("get Barn")", "unknown command 'get Barn'"},
        {"get", "usage: get REF"},
        {"get Barn Gate", "usage: get REF"},
        {R"(get "Barn)", "unterminated quote"},
        {"get Nowhere", "no class or root object named 'Nowhere'"},
        {"get #999999999", "no live object has id #999999999"},
        {"get #abc", "'#abc' is not an object id"},
        {"get #-1", "'#-1' is not an object id"},
        {"get Farm/Nope", "'Farm' has no child 'Nope'"},
        {"get Farm/[7]", "'Farm' has no child [7] (it has 2)"},
        {"get Farm//Sign", "empty step in 'Farm//Sign'"},
        {"get Farm/", "empty step in 'Farm/'"},
        {"get [99]", "there is no root object [99] (there are 7)"},
        {"get [x]", "'x' is not an index"},
        {"get Barn.nothing", "Barn has no field 'nothing'"},
        {"get Barn.hay", "Barn.hay is not an object reference"},
        {"get Barn.plots", "Barn.plots is a list; name an entry with [i]"},
        {"get Barn.plots[3]", "Barn.plots[3] is beyond the list's 3 entries"},
        {"get Barn.plots[-1]", "'-1' is not an index"},
        {"get Barn.plots[1]x", "'plots[1]x' is not NAME or NAME[i]"},
        {"get Barn.hay[0]", "Barn.hay is not a list"},
        {"field Barn", "'Barn' is not CLASS.NAME"},
        {"field Silo.hay", "unknown class 'Silo'"},
        {"field barn.hay", "unknown class 'barn'"},
        {"call Barn.fly", "Barn has no operation 'fly'"},
        {"call Barn.sweep", "Barn.sweep is private"},
        {"call Barn.sell", "Barn.sell needs an integer argument"},
        {"call Barn.harvest 2", "Barn.harvest takes no argument"},
        {"call Barn.sell 2.5", "'2.5' is not a whole number"},
        {"call Barn.sell 2147483648", "'2147483648' is out of range (-2147483648 to 2147483647)"},
        {"call Gate.last", "Gate has no operation 'last'"},
        {"press Farm/Sign", "'Sign' has no button"},
        {"press Canvas/Locked", "'Locked' is not interactable"},
        {"press Canvas/Hidden", "'Hidden' is not visible"},
        {"press Canvas/Covered", "'Covered' is covered by 'Popup'"},
        {"contact bump Tractor Gate", "'bump' is not one of enter|stay|leave"},
        {"contact enter Tractor", "usage: contact enter|stay|leave REF_A REF_B"},
        {"contact enter Tractor Nowhere", "no class or root object named 'Nowhere'"},
        {"move Tractor 1 2", "usage: move REF X Y Z [YAW]"},
        {"move Tractor 1 2 x", "'x' is not a number"},
        {"move Tractor 1 2 nan", "'nan' is not a number"},
        {"move Tractor 1e39 0 0", "'1e39' is out of range"},
        {"move Tractor 1 2 3 1e999", "'1e999' is out of range"},
        {"move Nowhere 1 2 3", "no class or root object named 'Nowhere'"},
        {"frames -1", "'-1' is out of range (0 to 10000000)"},
        {"frames 1.5", "'1.5' is not a whole number"},
        {"frames 99999999999999999999", "'99999999999999999999' is out of range (0 to 10000000)"},
        {"run -1", "seconds must be from 0 to 36000"},
        {"run 36001", "seconds must be from 0 to 36000"},
        {"run inf", "'inf' is not a number"},
        {"step 0", "the step must be above 0 and at most 1 second"},
        {"step 1.5", "the step must be above 0 and at most 1 second"},
        {"step -0.1", "the step must be above 0 and at most 1 second"},
        {"load Nowhere", "no scene named 'Nowhere'"},
        {"load ../scenes/DriverFarm", "no scene named '../scenes/DriverFarm'"},
        {"load", "usage: load SCENE"},
        {"start now", "usage: start"},
        {"prefs", "usage: prefs get KEY | prefs set KEY N | prefs del KEY | prefs keys"},
        {"prefs fetch a", "usage: prefs get KEY | prefs set KEY N | prefs del KEY | prefs keys"},
        {"prefs set a", "usage: prefs set KEY N"},
        {"prefs set a 1.5", "'1.5' is not a whole number"},
        {"prefs set a 2147483648", "'2147483648' is out of range (-2147483648 to 2147483647)"},
        {"prefs set a -2147483649", "'-2147483649' is out of range (-2147483648 to 2147483647)"},
        {"prefs set " + std::string(257, 'k') + " 1", "a preference key is at most 256 bytes; this one has 257"},
        {"prefs get " + std::string(300, 'k'), "a preference key is at most 256 bytes; this one has 300"},
        {"prefs del " + std::string(257, 'k'), "a preference key is at most 256 bytes; this one has 257"},
        {"get " + std::string(1 << 20, 'a'), "a line is at most 1 MiB"},
        {"net maybe", "'maybe' is not one of off|on"},
        {"focus", "usage: focus on|off"},
        {"log now", "usage: log"},
        {"quit now", "usage: quit"},
        {"analytics all", "usage: analytics"},
        {"ads now", "usage: ads | ads fire FORMAT EVENT [ARGS] | ads mode auto|manual"},
    };
    // Joins the answers of read-only commands into one text covering two objects, instance and
    // static fields, the clock, the scene, preference keys, opened URLs and buttons. Since `time`
    // reports the frame number, a refused command that still ran a frame would show as well.
    auto snapshot = [&] {
        std::string out;
        for (const char* line : {"get Barn", "get Tractor", "field Barn.hay", "field Barn.harvestsEver", "field Gate.last",
                                 "time", "scene", "prefs keys", "urls", "buttons"}) {
            out += driver->answer(line) + "\n";
        }
        return out;
    };
    const std::string before = snapshot();
    // Refusals must not write to the log either, so its length is compared along with the
    // snapshot.
    const std::size_t logLines = engine->log().lines().size();
    // All rows run in the same game without a reset; a changed snapshot therefore says that some
    // row had an effect, but not which one.
    for (const Row& row : rows) EXPECT_EQ(refused(row.line), row.error) << row.line;
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(engine->log().lines().size(), logLines);
    // `quit now` is among the rows, and a refused quit must not end the session.
    EXPECT_FALSE(driver->finished());
}

TEST_F(DriverFarmTest, AnswersStayOneJsonLineWhateverTheInput) {
    std::string invalidUtf8 = "get \xff\xfe/\xc3";
    EXPECT_THAT(refused(invalidUtf8), HasSubstr("no class or root object named"));
    // 200000 letters are well under the 1 MiB limit, so this line gets as far as the name lookup
    // and its name is echoed in the error.
    std::string longLine = "get " + std::string(200000, 'a');
    EXPECT_THAT(refused(longLine), HasSubstr("no class or root object named 'aaaa"));
    // The explicit length of 9 keeps the zero byte and what follows; without it the string would
    // end at `Farm`.
    EXPECT_EQ(driver->answer("get " + std::string("Farm\0Sign", 9)).find('\n'), std::string::npos);
}

TEST_F(DriverFarmTest, StandInCommandsAnswerEmptyUntilTheirModulesReplaceThem) {
    EXPECT_EQ(ok("analytics"), json::parse(R"({"ok":true,"events":[]})"));
    EXPECT_EQ(ok("ads"), json::parse(R"({"ok":true,"calls":[]})"));
    EXPECT_EQ(ok("shares"), json::parse(R"({"ok":true,"shares":[]})"));
    EXPECT_EQ(refused("ads fire banner loaded top"), "no top banner has been created");
    ok("ads mode manual");
    EXPECT_EQ(ok("drive 1 0"), json::parse(R"({"ok":true,"steering":null})"));

    // Adding a name that is already in the table replaces its handler. `ads fire` is a two-word
    // name apart from `ads`, and the handler gets only the words after the name: for `ads fire
    // banner loaded top`, word(0) is `banner` and word(1) is `loaded`. One argument fails
    // expectCount(2, 3), and the refusal quotes the usage text given here.
    driver->commands().add("ads fire", "ads fire FORMAT EVENT [ARGS]", [](const qb::CommandArgs& args, qb::Answer& answer) {
        args.expectCount(2, 3);
        answer.add("fired", args.word(0) + "." + args.word(1));
    });
    driver->commands().add("analytics", "analytics", [](const qb::CommandArgs&, qb::Answer& answer) {
        answer.key("events").openList().value("app_open").closeList();
    });
    EXPECT_EQ(ok("ads fire banner loaded top"), json::parse(R"({"ok":true,"fired":"banner.loaded"})"));
    EXPECT_EQ(refused("ads fire banner"), "usage: ads fire FORMAT EVENT [ARGS]");
    // Plain `ads` still answers as before, since only the longer name was replaced.
    EXPECT_EQ(ok("ads"), json::parse(R"({"ok":true,"calls":[]})"));
    EXPECT_EQ(ok("analytics"), json::parse(R"({"ok":true,"events":["app_open"]})"));
}

TEST_F(DriverFarmTest, WhateverACommandThrowsBecomesARefusal) {
    struct Row {
        std::string name;
        std::function<void()> fail;
        std::string error;
    };
    // One row for each way to fail: an engine exception, a standard library exception, and a
    // thrown value that is no exception at all and so has no message to pass on.
    const std::vector<Row> rows = {
        {"engine", [] { throw qb::MissingReference("the object has been destroyed"); }, "the object has been destroyed"},
        {"library", [] { throw std::out_of_range("vector index"); }, "vector index"},
        {"other", [] { throw 42; }, "unexpected failure"},
    };
    for (const Row& row : rows) {
        // The function is copied into the handler because the command table outlives `rows`, which
        // is local to this test.
        driver->commands().add(row.name, row.name, [fail = row.fail](const qb::CommandArgs&, qb::Answer&) { fail(); });
        EXPECT_EQ(refused(row.name), row.error) << row.name;
    }
    // The driver goes on answering after the failures, and the barn still holds its starting hay.
    EXPECT_EQ(value("Barn.hay"), 12);
}

TEST_F(DriverTest, RunAnswersEveryLineOnceUntilQuit) {
    start();
    // Five lines give four answers: the blank line is answered with a refusal, `bogus` loses its
    // carriage return, and `time` comes after `quit` and is not read.
    std::istringstream in("scene\n\nbogus\r\nquit\ntime\n");
    std::vector<std::string> answers;
    driver->run(in, [&](const std::string& line) { answers.push_back(line); });
    ASSERT_EQ(answers.size(), 4u);
    EXPECT_EQ(answers[1], R"({"ok":false,"error":"empty command"})");
    EXPECT_EQ(answers[2], R"({"ok":false,"error":"unknown command 'bogus'"})");
    EXPECT_EQ(answers[3], R"({"ok":true})");
    EXPECT_TRUE(driver->finished());

    // A line over the limit is refused whole, and the next line is read as ever.
    driver = std::make_unique<qb::Driver>(*engine);
    // Exactly two answers show that the 3 MiB line is consumed to its end, not cut into pieces
    // that would each be answered as a command. The earlier driver was finished by `quit`, so a
    // new one takes over the same engine.
    std::istringstream huge("get " + std::string(3 << 20, 'a') + "\nscene\n");
    answers.clear();
    driver->run(huge, [&](const std::string& line) { answers.push_back(line); });
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0], R"({"ok":false,"error":"a line is at most 1 MiB"})");
    EXPECT_EQ(json::parse(answers[1])["ok"], true);

    // The end of input ends it too, and a last line without a newline still counts.
    driver = std::make_unique<qb::Driver>(*engine);
    std::istringstream unfinished("frames 2\ntime");
    answers.clear();
    driver->run(unfinished, [&](const std::string& line) { answers.push_back(line); });
    ASSERT_EQ(answers.size(), 2u);
    // The frame count belongs to the engine, not the driver. The earlier sessions ran no frames,
    // so it is exactly 2 here.
    EXPECT_EQ(json::parse(answers[1])["frame"], 2);
}

} // namespace
