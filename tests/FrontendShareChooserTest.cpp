// The "Share Via" chooser: each intent started through a chooser brings it up; its three
// buttons copy the link, open it in the browser through the safe opener, or cancel.
#include "frontend/ShareChooser.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Choice = qb::ShareChooser::Choice;

namespace {

// An https link, so the opener accepts it; the test of refused links uses a plain http one
// instead.
constexpr const char* kLink = "https://apps.quellbrook.example/store/apps/details?id=com.quellbrook.tractorfarm";

// Builds a started intent that carries the text as an extra. Passing nullopt for the chooser makes
// one that was started directly.
qb::StartedIntent share(std::string text, std::optional<std::string> chooser = "Share Via") {
    return {"android.intent.action.SEND", "text/plain",
            {{"android.intent.extra.SUBJECT", "Quellbrook"}, {std::string(qb::kExtraText), std::move(text)}}, std::move(chooser)};
}

class FrontendShareChooserTest : public ::testing::Test {
protected:
    // What the two callbacks below were given, in order. Nothing reaches a real clipboard or
    // browser, and both report success.
    std::vector<std::string> copied, opened;
    qb::UrlOpener urls{[this](const std::string& url) {
        opened.push_back(url);
        return true;
    }};
    // Takes urls, which therefore has to be declared, and so built, before it.
    qb::ShareChooser chooser{urls, [this](const std::string& text) {
                                 copied.push_back(text);
                                 return true;
                             }};
    // Clicks the middle of the button whose index is the value of the choice, so buttons() has to
    // list them in the order of the enum.
    void clickOn(Choice choice) { chooser.click(qb::ShareChooser::buttons().at(static_cast<std::size_t>(choice)).rect.center()); }
};

TEST_F(FrontendShareChooserTest, EachChoiceDoesItsOneThingAndTakesTheChooserAway) {
    struct Row {
        Choice choice;
        std::vector<std::string> copied, opened;
    };
    const std::vector<Row> rows{{Choice::CopyLink, {kLink}, {}}, {Choice::OpenInBrowser, {}, {kLink}}, {Choice::Cancel, {}, {}}};
    std::vector<qb::StartedIntent> started;
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.choice));
        copied.clear();
        opened.clear();
        // The list grows from row to row and is passed whole each time, so the chooser has to pass
        // over the intents it has already shown.
        started.push_back(share(kLink));
        chooser.poll(started);
        ASSERT_TRUE(chooser.up());
        chooser.click({5, 5});   // beside the buttons
        EXPECT_TRUE(chooser.up());
        clickOn(row.choice);
        EXPECT_FALSE(chooser.up());
        EXPECT_EQ(copied, row.copied);
        EXPECT_EQ(opened, row.opened);
        chooser.poll(started);
        EXPECT_FALSE(chooser.up()) << "each intent brings the chooser up once";
    }
}

TEST_F(FrontendShareChooserTest, OnlyChooserIntentsComeUpOneAtATimeAndOnlySafeLinksOpen) {
    std::vector<qb::StartedIntent> started{share(kLink, std::nullopt)};
    chooser.poll(started);
    EXPECT_FALSE(chooser.up()) << "an intent started without a chooser";

    started.push_back(share("http://apps.quellbrook.example/plain"));
    started.push_back(share(kLink));
    // Two shares arrive in one poll, the http one first. Refusing its link still ends its turn,
    // and the next comes up without another poll.
    chooser.poll(started);
    clickOn(Choice::OpenInBrowser);
    EXPECT_THAT(opened, IsEmpty()) << "https only";
    ASSERT_TRUE(chooser.up()) << "the second share waits its turn";
    clickOn(Choice::CopyLink);
    // The https link was copied, which shows that the second share was the one up.
    EXPECT_THAT(copied, ElementsAre(kLink));
    EXPECT_FALSE(chooser.up());

    chooser.choose(Choice::CopyLink);   // nothing up: nothing happens
    EXPECT_EQ(copied.size(), 1u);
    // One intent, where three had been polled before: a shorter list is taken as a new journal and
    // its intent as not yet shown.
    chooser.poll({share(kLink)});       // the journal started over (the driver's reset)
    EXPECT_TRUE(chooser.up());
}

} // namespace
