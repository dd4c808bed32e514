// Web addresses the game opens reach the browser once each; refused ones never (the check itself
// is WebAddressTest's).
#include "support/EngineFixture.h"

#include "frontend/UrlOpener.h"

namespace {

// Passes growing and restarted address lists to one opener and compares what reached its launcher.
// The launcher here is a lambda that records each URL in `launched` and reports success.
class UrlOpenerPoll : public EngineFixture {
protected:
    void SetUp() override { startEngine(); }
    std::vector<std::string> launched;
    qb::UrlOpener opener{[this](const std::string& url) {
        launched.push_back(url);
        return true;
    }};
};

TEST_F(UrlOpenerPoll, EachNewAddressOpensOnceAndRefusedOnesAreLoggedAndSkipped) {
    std::vector<std::string> opened{"https://a.example", "file:///etc/passwd"};
    opener.poll(opened);
    opened.push_back("https://b.example");
    opener.poll(opened);
    // An unchanged list on the third poll: launching an address again would leave an extra entry.
    opener.poll(opened);
    EXPECT_EQ(launched, (std::vector<std::string>{"https://a.example", "https://b.example"}));
    EXPECT_TRUE(logged(qb::LogLevel::Error, "Not opening 'file:///etc/passwd'"));
    EXPECT_TRUE(logged(qb::LogLevel::Info, "Opened https://b.example"));
}

TEST_F(UrlOpenerPoll, AListThatStartsOverIsReadFromItsStart) {
    opener.poll({"https://a.example", "https://b.example"});
    // One entry after a list of two: an opener that merely kept its old position would skip
    // c.example.
    opener.poll({"https://c.example"});
    EXPECT_EQ(launched, (std::vector<std::string>{"https://a.example", "https://b.example", "https://c.example"}));
}

} // namespace
