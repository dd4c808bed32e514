// The settings file read through declared settings: a value of the wrong type, out of its
// range, not one of its words or refused by its check is named once and its default used.
#include "support/EngineFixture.h"

#include "game/shell/StoreLink.h"

#include "platform/Application.h"
#include "platform/Settings.h"
#include "platform/WebAddress.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

using ::testing::IsEmpty;

namespace {

// The words ads.mode may take. The rows below give it a word outside this list and a number.
constexpr std::array<std::string_view, 2> kModes{"auto", "manual"};

class SettingsStoreTest : public EngineFixture {
protected:
    // Counts the error lines of the current engine's log that hold the key in double quotes. The
    // quotes make the match exact: "ads.mode" is not found inside a longer key that merely begins
    // with it.
    int errorsNaming(std::string_view key) const {
        const auto& lines = engine->log().lines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const auto& line) {
            return line.level == qb::LogLevel::Error && line.text.find(std::string("\"").append(key).append("\"")) != std::string::npos;
        }));
    }
};

TEST_F(SettingsStoreTest, BadValuesAreRefusedByNameOnceAndTheDefaultIsUsed) {
    struct Row {
        qb::Json overrides;
        std::string key;
        // Kept as a function because the rows are built before the engine that holds their
        // overrides has started; the setting is read when the loop calls it.
        std::function<std::string()> read;   // the value read, as text
        std::string fallback;
    };
    const qb::NumberSetting fillRate{"ads.fillRate", 1, 0, 1};
    const qb::NumberSetting closeSeconds{"ads.closeSeconds", 5, 0.1, 600};
    const qb::WordSetting mode{"ads.mode", "auto", kModes};
    const qb::TextSetting host{"store.host", "apps.quellbrook.example", &qb::WebAddress::isHostName, "a host name"};
    const qb::FlagSetting testMode{"ads.testMode", false};
    // The inner lambda keeps a reference to the setting, so the setting has to be a local that
    // outlives the rows. Both sides of the comparison go through std::to_string, which prints six
    // decimals: 1 becomes "1.000000".
    const auto number = [](const qb::NumberSetting& s) { return [&s] { return std::to_string(qb::Settings::get(s)); }; };
    const std::vector<Row> rows{
        {{{"ads", {{"fillRate", -5}}}}, "ads.fillRate", number(fillRate), std::to_string(1.0)},
        {{{"ads", {{"fillRate", 1.5}}}}, "ads.fillRate", number(fillRate), std::to_string(1.0)},
        {{{"ads", {{"closeSeconds", -1}}}}, "ads.closeSeconds", number(closeSeconds), std::to_string(5.0)},
        {{{"ads", {{"closeSeconds", "soon"}}}}, "ads.closeSeconds", number(closeSeconds), std::to_string(5.0)},
        {{{"ads", {{"mode", "sometimes"}}}}, "ads.mode", [&] { return qb::Settings::get(mode); }, "auto"},
        {{{"ads", {{"mode", 3}}}}, "ads.mode", [&] { return qb::Settings::get(mode); }, "auto"},
        {{{"store", {{"host", "evil.example/#"}}}}, "store.host", [&] { return qb::Settings::get(host); }, "apps.quellbrook.example"},
        {{{"ads", {{"testMode", "yes"}}}}, "ads.testMode", [&] { return std::to_string(qb::Settings::get(testMode)); }, "0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.overrides.dump());
        // The old engine goes before the next one starts. Two rows name ads.fillRate and both
        // expect a count of 1, so the log has to begin empty for each row.
        engine.reset();
        startWithSettings(row.overrides);
        EXPECT_EQ(row.read(), row.fallback);
        // The second read must give the same default without adding a second error, which the
        // count of 1 then confirms.
        EXPECT_EQ(row.read(), row.fallback);
        EXPECT_EQ(errorsNaming(row.key), 1);
    }
    engine.reset();
    startWithSettings({{"ads", {{"fillRate", 0.25}, {"mode", "manual"}}}});
    // Values inside their limits come through unchanged. An exact comparison works here because
    // 0.25 has an exact binary form.
    EXPECT_EQ(qb::Settings::get(fillRate), 0.25);
    EXPECT_EQ(qb::Settings::get(mode), "manual");
    EXPECT_EQ(errorsNaming("ads.fillRate") + errorsNaming("ads.mode"), 0);
}

TEST_F(SettingsStoreTest, TheStoreLinkIsBuiltOnlyFromAHostNameAndAnIdentifier) {
    // Put into the link as they are, the "/#" in the host would turn the rest of the link into a
    // fragment, and the "&" in the identifier would begin another query parameter.
    startWithSettings({{"store", {{"host", "evil.example/#"}}}, {"app", {{"identifier", "com.x&text=evil"}}}});
    EXPECT_EQ(storeDetailsLink(), "https://apps.quellbrook.example/store/apps/details?id=com.quellbrook.game");
    EXPECT_EQ(errorsNaming("store.host"), 1);
    EXPECT_EQ(errorsNaming("app.identifier"), 1);
}

TEST_F(SettingsStoreTest, NoHostileAddressIsEverOpened) {
    startEngine();
    // The cases cover other schemes, plain http, a user part before the host, a missing host, a
    // backslash and a leading space. In the second address with an "@", the familiar name is the
    // user part and the real host follows it.
    for (const char* hostile : {"javascript:alert(1)", "file:///etc/passwd", "data:text/html,<b>x</b>",
                                "intent://scan/#Intent;scheme=zxing;end", "http://quellbrook.example/",
                                "https://user@evil.example/", "https://quellbrook.example@evil.example/", "https://",
                                "https://evil.example\\@quellbrook.example/", "", " https://quellbrook.example/"})
        qb::Application::openUrl(hostile);
    // One look after the loop is enough, since an address opened on any turn would still be in the
    // list.
    EXPECT_THAT(engine->app().openedUrls, IsEmpty());
    EXPECT_TRUE(logged(qb::LogLevel::Error, "Not opening \"javascript:alert(1)\""));
}

} // namespace
