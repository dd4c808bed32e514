// The analytics SDK stand-in: the dependency check's worker thread (or, without threads, its
// frame) and its lifetime, and events kept in memory and appended to the player's JSON-lines file.
#include "support/ServicesFixture.h"

#include "platform/AnalyticsSdk.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <mutex>
#include <optional>
#include <thread>

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using qb::Analytics::DependencyStatus;

namespace {

// What a status callback saw.
struct Delivery {
    // Guards the fields below, since the callback may run on a worker thread while the test's
    // thread calls count().
    std::mutex mutex;
    int calls = 0;
    // Stays empty until a callback has run, so comparing it with an expected status also fails
    // when nothing was delivered.
    std::optional<DependencyStatus> status;
    std::thread::id thread;

    // The lambda keeps a pointer to this object, so a Delivery has to outlive the check it is
    // given to. The tests therefore declare it before the check, which is then destroyed first.
    qb::Analytics::StatusCallback callback() {
        return [this](DependencyStatus got) {
            std::lock_guard lock(mutex);
            ++calls;
            status = got;
            thread = std::this_thread::get_id();
        };
    }
    int count() {
        std::lock_guard lock(mutex);
        return calls;
    }
};

// A file that can't be opened gives an empty list, not an error, so callers have to check the
// number of lines.
std::vector<std::string> fileLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class AnalyticsSdk : public ServicesFixture {
protected:
    std::filesystem::path eventsFile() const { return userDir.path() / qb::AnalyticsStandIn::kEventsFile; }
};

TEST_F(AnalyticsSdk, CheckReportsOnceOnAWorkerThreadWithTheStatusTheSettingAsksFor) {
    struct Row {
        bool fail;
        DependencyStatus expected;
    };
    for (const Row& row : {Row{false, DependencyStatus::available}, Row{true, DependencyStatus::missing}}) {
        SCOPED_TRACE(row.fail ? "failing" : "passing");
        // The setting is given at start, so each row runs an engine of its own.
        startWith({{"analytics", {{"failDependencyCheck", row.fail}}}});
        Delivery delivery;
        auto check = qb::Analytics::checkDependencies(delivery.callback());
        // Without this wait the count could be read before the worker has run, and still be 0.
        qb::analyticsStandIn().waitForChecks();

        EXPECT_EQ(delivery.count(), 1);
        EXPECT_EQ(delivery.status, row.expected);
        // A default thread id also differs from this thread's, so this line proves a worker only
        // together with the count of 1 above.
        EXPECT_NE(delivery.thread, std::this_thread::get_id());
        EXPECT_EQ(qb::analyticsStandIn().lastStatus(), row.expected);
        check = {};
        engine.reset();
    }
}

TEST_F(AnalyticsSdk, HeldCheckDeliversOnlyOnceReleased) {
    startWith();
    // The hold comes before the check starts; otherwise the worker could deliver first.
    qb::analyticsStandIn().holdChecks();
    Delivery delivery;
    auto check = qb::Analytics::checkDependencies(delivery.callback());
    frames(30, kFrame);
    EXPECT_EQ(delivery.count(), 0);
    EXPECT_FALSE(qb::analyticsStandIn().lastStatus());

    qb::analyticsStandIn().releaseChecks();
    // Releasing only lets the check go on, so the test still has to wait for its delivery.
    qb::analyticsStandIn().waitForChecks();
    EXPECT_EQ(delivery.count(), 1);
}

TEST_F(AnalyticsSdk, DroppedCheckNeverDeliversLater) {
    startWith();
    qb::analyticsStandIn().holdChecks();
    Delivery delivery;
    {
        // The inner scope destroys the check while it is still held. Delivery lives outside it, so
        // a late call would be counted.
        auto check = qb::Analytics::checkDependencies(delivery.callback());
    }
    qb::analyticsStandIn().releaseChecks();
    qb::analyticsStandIn().waitForChecks();
    EXPECT_EQ(delivery.count(), 0);
    EXPECT_FALSE(qb::analyticsStandIn().lastStatus());
}

TEST_F(AnalyticsSdk, DroppingACheckWaitsForACallbackAlreadyRunning) {
    startWith();
    // The callback counts down entered once it has begun, then blocks on mayFinish until the test
    // lets it go.
    std::latch entered(1), mayFinish(1);
    std::atomic<bool> finished = false;
    auto check = qb::Analytics::checkDependencies([&](DependencyStatus) {
        entered.count_down();
        mayFinish.wait();
        finished = true;
    });
    // Without this wait the check could be dropped before its callback had begun, and finished
    // would stay false.
    entered.wait();
    // Another thread has to open the latch: the drop below blocks this one until the callback
    // ends, and the callback is waiting for the latch.
    std::jthread releaser([&] { mayFinish.count_down(); });
    check = {};
    // The callback sets this as its last step, so true here means the drop didn't return early.
    EXPECT_TRUE(finished);
}

// Where there are no threads: the status comes in the main thread as the next frame starts,
// never inside the call, and a check held or dropped behaves as one on a worker.
TEST_F(AnalyticsSdk, WithoutThreadsACheckReportsAsTheNextFrameStarts) {
    struct Row {
        const char* name;
        bool held;      // released after some frames
        bool dropped;   // before its frame
        // Expected number of calls, also used as a yes or no when choosing the final checks.
        int delivered;
    };
    for (const Row& row : {Row{"delivered", false, false, 1}, Row{"held", true, false, 1}, Row{"dropped", false, true, 0}}) {
        SCOPED_TRACE(row.name);
        startWith();
        // Chosen before the check is made, and again for each row because each row starts a new
        // engine.
        qb::analyticsStandIn().setCheckDelivery(qb::AnalyticsStandIn::CheckDelivery::NextFrame);
        if (row.held) qb::analyticsStandIn().holdChecks();
        Delivery delivery;
        auto check = qb::Analytics::checkDependencies(delivery.callback());
        EXPECT_EQ(delivery.count(), 0) << "not inside the call";
        if (row.dropped) check = {};
        if (row.held) {
            frames(30, kFrame);
            EXPECT_EQ(delivery.count(), 0);
            qb::analyticsStandIn().releaseChecks();
        }
        // In the held row, 30 frames deliver nothing, then this first frame after the release
        // brings the count to 1.
        frames(1, kFrame);
        EXPECT_EQ(delivery.count(), row.delivered);
        frames(3, kFrame);
        EXPECT_EQ(delivery.count(), row.delivered) << "once only";
        qb::analyticsStandIn().waitForChecks();   // none left in flight
        if (row.delivered) {
            EXPECT_EQ(delivery.thread, std::this_thread::get_id());
            EXPECT_EQ(qb::analyticsStandIn().lastStatus(), DependencyStatus::available);
        } else {
            EXPECT_FALSE(qb::analyticsStandIn().lastStatus());
        }
        check = {};
        engine.reset();
    }
}

TEST_F(AnalyticsSdk, EventsAreKeptAndAppendedOneJsonObjectPerLine) {
    startWith();
    // The second name has quotes and a newline that need escaping in JSON; the third has a byte
    // that is never valid in UTF-8.
    const std::vector<std::string> names = {"LevelStart3", "say \"hi\"\nbye", "bad \xff utf8"};
    for (const auto& name : names) qb::Analytics::sendEvent(name);

    // Memory keeps the names exactly as sent, the invalid byte included.
    EXPECT_THAT(eventNames(), ElementsAre(names[0], names[1], names[2]));
    const auto lines = fileLines(eventsFile());
    // Three lines for three events also shows that the newline inside the second name was escaped;
    // written raw, it would give a fourth.
    ASSERT_EQ(lines.size(), 3u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        qb::Json line = qb::Json::parse(lines[i]);
        ASSERT_EQ(line.size(), 2u) << lines[i];
        EXPECT_THAT(line.at("time").get<std::string>(),
                    MatchesRegex("[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{3}Z"));
        EXPECT_EQ(line.at("time"), qb::analyticsStandIn().events()[i].time);
    }
    EXPECT_EQ(qb::Json::parse(lines[1])["name"], names[1]);
    // In the file the invalid byte becomes U+FFFD, which takes three bytes in UTF-8.
    EXPECT_EQ(qb::Json::parse(lines[2])["name"], "bad \xef\xbf\xbd utf8");
}

TEST_F(AnalyticsSdk, UnwritableFileLogsOnceAndLosesNoEvent) {
    startWith();
    // Opening a folder for appending fails whatever the user's permissions are.
    std::filesystem::create_directories(eventsFile());   // a folder where the file should be
    qb::Analytics::sendEvent("LevelStart1");
    qb::Analytics::sendEvent("LevelFail1");

    auto errors = logLines(qb::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr(eventsFile().string()));
    EXPECT_THAT(eventNames(), ElementsAre("LevelStart1", "LevelFail1"));

    std::filesystem::remove(eventsFile());
    qb::Analytics::sendEvent("LevelStart1");
    EXPECT_EQ(logLines(qb::LogLevel::Error).size(), 1u);
    std::vector<std::string> written;
    for (const auto& line : fileLines(eventsFile())) written.push_back(qb::Json::parse(line)["name"]);
    // The third send first writes the two events that had failed, so the file holds all three in
    // the order they were sent.
    EXPECT_THAT(written, ElementsAre("LevelStart1", "LevelFail1", "LevelStart1"));
}

} // namespace
