// Web addresses the game opens: only plain http and https ones reach the browser, each once.
#include "support/EngineFixture.h"

#include "frontend/UrlOpener.h"

namespace {

TEST(UrlOpenerDecision, OnlyHttpAndHttpsAddressesWithAHostMayOpen) {
    struct Row {
        const char* url;
        bool opens;
    };
    const Row rows[] = {
        {"https://play.example.com/store/apps/details?id=com.quellbrook.game", true},
        {"http://quellbrook.example/privacy", true},
        {"HTTPS://Quellbrook.example", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=com.quellbrook.game", false},
        {"ftp://quellbrook.example", false},
        {"https://", false},
        {"https:///path", false},
        {"https://host/with space", false},
        {"https://host/\nsecond line", false},
        {"--help https://host", false},
        {"", false},
        {"httpsx://host", false},
    };
    for (const Row& row : rows) EXPECT_EQ(qb::isOpenableUrl(row.url), row.opens) << row.url;
    EXPECT_FALSE(qb::isOpenableUrl("https://host/" + std::string(5000, 'a'))) << "absurdly long";
}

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
    opener.poll(opened);
    EXPECT_EQ(launched, (std::vector<std::string>{"https://a.example", "https://b.example"}));
    EXPECT_TRUE(logged(qb::LogLevel::Error, "Not opening 'file:///etc/passwd'"));
    EXPECT_TRUE(logged(qb::LogLevel::Info, "Opened https://b.example"));
}

TEST_F(UrlOpenerPoll, AListThatStartsOverIsReadFromItsStart) {
    opener.poll({"https://a.example", "https://b.example"});
    opener.poll({"https://c.example"});
    EXPECT_EQ(launched, (std::vector<std::string>{"https://a.example", "https://b.example", "https://c.example"}));
}

} // namespace
