// The share button of data/scenes/menu/share.json: one press, one chooser at the end of the
// frame, with the exact intent; a failing bridge call ends the share and is logged.
#include "support/ServicesFixture.h"

#include "platform/Ui.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <utility>

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Extras = std::vector<std::pair<std::string, std::string>>;

namespace {

// Clicks a point of the canvas from inside a frame, as a player's tap arrives, and notes how
// many intents had started right after the click.
class Presser : public qb::Behaviour {
public:
    // Static because the scene creates the Presser and the test holds no pointer to it. The test
    // leaves a point here and the next frame picks it up.
    static inline std::optional<qb::Vec2> tap;
    // Empty until a tap has been delivered, so a count of 0 can't be confused with a click that
    // didn't happen.
    static inline std::optional<std::size_t> startedAfterTap;

    void onEveryFrame() override {
        // Taking the point also clears it, so one tap gives one click although this runs on every
        // frame.
        if (auto point = std::exchange(tap, std::nullopt)) {
            qb::Engine::current().click(*point);
            startedAfterTap = qb::androidStandIn().started().size();
        }
    }
    static void reflect(qb::ClassBuilder<Presser>&) {}
};

class ShareBtnTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        // The class has to be registered before loadButton() loads a scene that names it.
        classes.add<Presser>("Presser");
        // Static members outlive a test, so what the previous one left is cleared here.
        Presser::tap.reset();
        Presser::startedAfterTap.reset();
    }

    // The share button where the menu puts it, on a full-screen blocking panel.
    void loadButton() {
        loadJson({{"scene", "Menu"},
                  {"include", {"menu/share.json"}},
                  {"objects",
                   {{{"name", "MainPanel"},
                     {"components", {{"rect", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"size", {0, 0}}, {"blocking", true}}}}},
                     {"children", {{{"use", "Share button"}}}}},
                    {{"name", "Presser"}, {"behaviours", {{{"class", "Presser"}}}}}}}});
        frames(1, kFrame);
        // The search begins at the first root, so MainPanel must stay first in the object list
        // above.
        button = engine->world().findChild(engine->world().roots().front(), "ShareBtn");
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(button.assigned());
    }
    qb::Vec2 buttonCenter() const { return engine->ui().rectOf(button).center(); }
    const std::vector<qb::StartedIntent>& started() const { return qb::androidStandIn().started(); }

    qb::ObjectId button;
};

TEST_F(ShareBtnTest, OnePressRaisesOneChooserAtTheEndOfThatFrame) {
    startWith();
    loadButton();
    Presser::tap = buttonCenter();
    frames(1, kFrame);

    // The click has been handled and nothing has started yet; the intent counted on the next line
    // comes later in the same frame.
    EXPECT_EQ(Presser::startedAfterTap, 0u);
    ASSERT_EQ(started().size(), 1u);
    const qb::StartedIntent& share = started()[0];
    EXPECT_EQ(share.action, "android.intent.action.SEND");
    EXPECT_EQ(share.type, "text/plain");
    EXPECT_EQ(share.extras, (Extras{{"android.intent.extra.SUBJECT", "Quellbrook"},
                                    {"android.intent.extra.TITLE", "TITLE"},
                                    {"android.intent.extra.TEXT",
                                     "https://apps.quellbrook.example/store/apps/details?id=com.quellbrook.tractorfarm"}}));
    EXPECT_EQ(share.chooserTitle, "Share Via");

    // Further frames without a tap must not raise the chooser again.
    frames(5, kFrame);
    EXPECT_EQ(started().size(), 1u);
}

TEST_F(ShareBtnTest, EveryPressRaisesItsOwnChooser) {
    startWith();
    loadButton();
    // Both presses come before a frame has run, so they wait side by side: nothing has started at
    // first, and one frame then starts two choosers.
    engine->press(button);
    engine->press(button);
    EXPECT_THAT(started(), IsEmpty());
    frames(1, kFrame);
    EXPECT_EQ(started().size(), 2u);
}

TEST_F(ShareBtnTest, StoreLinkIsBuiltFromTheSettings) {
    startWith({{"store", {{"host", "market.example.org"}}}, {"app", {{"identifier", "org.example.farm"}}}});
    loadButton();
    engine->press(button);
    frames(1, kFrame);
    ASSERT_EQ(started().size(), 1u);
    // The link is the text extra, the last of the three listed in the first test.
    EXPECT_EQ(started()[0].extras.back().second, "https://market.example.org/store/apps/details?id=org.example.farm");
}

TEST_F(ShareBtnTest, FailingBridgeCallEndsTheShareAndIsLogged) {
    startWith();
    loadButton();
    // With no activity running, startActivity has no object to be called on. The share stops there
    // with a single error line.
    qb::androidStandIn().setActivityRunning(false);
    engine->press(button);
    frames(1, kFrame);
    EXPECT_THAT(started(), IsEmpty());
    EXPECT_THAT(logLines(qb::LogLevel::Error), ElementsAre("ShareBtn routine: call of 'startActivity' on a null object"));

    qb::androidStandIn().setActivityRunning(true);
    engine->press(button);
    frames(1, kFrame);
    // The count is 1 and not 2: the failed share is not tried again, and it doesn't block the next
    // press.
    EXPECT_EQ(started().size(), 1u);
}

} // namespace
