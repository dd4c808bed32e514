/*
 * Checks the placeholder formatter against a table of patterns, then logs from two threads into a
 * started engine and reads the lines back through its log.
 */
#include "support/EngineFixture.h"

#include "platform/Log.h"

#include <thread>

TEST(LogFormat, PlaceholdersAreFilledAndOutsideTextStaysLiteral) {
    struct Row {
        std::string_view pattern;
        std::vector<std::string> args;
        std::string expected;
    };
    // The number in braces is an index into the arguments, counted from zero. With one argument,
    // {3} has nothing to fill it and stays as written, as do {x}, a lone brace and an index too
    // big for a 32-bit int.
    std::vector<Row> rows{
        {"Failed to load the ad. (reason: {0})", {"No fill"}, "Failed to load the ad. (reason: No fill)"},
        {"Received paid event. (currency: {0}, value: {1}", {"USD", "12"}, "Received paid event. (currency: USD, value: 12"},
        {"{1} before {0}", {"a", "b"}, "b before a"},
        {"{0}", {"{1} %s %n {0}"}, "{1} %s %n {0}"},         // an argument is never read as a pattern
        {"missing {3} and {x} and {", {"a"}, "missing {3} and {x} and {"},
        {"{12345678901234567890}", {}, "{12345678901234567890}"},
    };
    for (const Row& row : rows) EXPECT_EQ(qb::formatPlaceholders(row.pattern, row.args), row.expected) << row.pattern;
}

class LogBufferTest : public EngineFixture {};

TEST_F(LogBufferTest, KeepsLinesForTheDriverAndIsSafeFromOtherThreads) {
    startEngine();
    // Takes away what startup may have logged, so the count of two below covers just this test's
    // lines.
    engine->log().takeNew();
    std::thread worker([] { qb::Log::info("from a worker {0}", 1); });
    qb::Log::error("main {0}", "thread");
    // Both lines must be in before they are taken. Their order depends on the threads, so it is
    // not checked.
    worker.join();
    auto fresh = engine->log().takeNew();
    ASSERT_EQ(fresh.size(), 2u);
    EXPECT_TRUE(logged(qb::LogLevel::Info, "from a worker 1"));
    EXPECT_TRUE(logged(qb::LogLevel::Error, "main thread"));
    EXPECT_TRUE(engine->log().takeNew().empty());
}
