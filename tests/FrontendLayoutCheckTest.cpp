// Every panel of the menu and of a level, laid out in the game's font as the window draws it:
// no text may be squeezed below most of its size or run off the canvas, no icon may cover a
// text it does not hide on purpose, and neither may lie where a top test banner goes.
#include "support/MenuFixture.h"

#include "frontend/AdScreens.h"
#include "frontend/ElementLayout.h"
#include "frontend/GameFont.h"

#include "game/shell/PrefKeys.h"

#include "engine/World.h"

#include "platform/Prefs.h"
#include "platform/Ui.h"

#include <algorithm>
#include <set>

namespace {

constexpr float kLeastShare = 0.75f;   // of its size a text may shrink to
constexpr float kSlack = 1;

bool overlap(const qb::CanvasRect& a, const qb::CanvasRect& b) {
    return a.x + kSlack < b.x + b.width && b.x + kSlack < a.x + a.width && a.y + kSlack < b.y + b.height && b.y + kSlack < a.y + a.height;
}

bool covers(const qb::CanvasRect& outer, const qb::CanvasRect& inner) {
    return outer.x <= inner.x + kSlack && outer.y <= inner.y + kSlack && outer.x + outer.width + kSlack >= inner.x + inner.width &&
           outer.y + outer.height + kSlack >= inner.y + inner.height;
}

// The small test banners at the top corners, over the garage and every level: a top corner is no
// place for a text or an icon on any screen.
struct Banner {
    const char* name;
    qb::CanvasRect rect;
};
const Banner kTopBanners[]{{"top-left", qb::AdScreens::bannerRect(qb::Ads::AdPosition::TopLeft, qb::Ads::kStandardBanner)},
                           {"top-right", qb::AdScreens::bannerRect(qb::Ads::AdPosition::TopRight, qb::Ads::kStandardBanner)}};

bool opaque(const qb::ElementLayout& e) {
    return e.image && e.image->shape != qb::Image::Shape::Icon && e.image->color.a > 0.8f;
}

class LayoutCheck : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        qb::LoadedFont font = qb::loadGameFont(qb::gameFontPlaces(nullptr));
        ASSERT_NE(font.atlas, nullptr) << font.problem;
        face = std::move(font.atlas);
    }

    // What is wrong with the screen as it is now, each named by `state`.
    std::vector<std::string> problems(const std::string& state) {
        std::vector<std::string> out;
        const auto laid = qb::layoutElements(engine->world(), engine->ui().drawOrder(), *face);
        auto name = [&](const qb::ElementLayout& e) { return state + ": '" + engine->world().get(e.id).name + "'"; };
        for (std::size_t i = 0; i < laid.size(); ++i) {
            const auto& e = laid[i];
            for (const Banner& banner : kTopBanners) {
                if (e.icon && overlap(banner.rect, *e.icon)) out.push_back(name(e) + "'s icon lies under the test banner at the " + banner.name);
            }
            if (!e.textArea || e.block.lines.empty()) continue;
            checkedTexts.insert(state.substr(0, state.find('/')) + ":" + engine->world().get(e.id).name);
            if (e.block.size < kLeastShare * e.text->size) {
                out.push_back(name(e) + " shrinks to " + std::to_string(e.block.size / e.text->size) + " of its size");
            }
            const auto& b = e.block.bounds;
            if (b.x < 0 || b.y < 0 || b.x + b.width > qb::kCanvasSize.x || b.y + b.height > qb::kCanvasSize.y) {
                out.push_back(name(e) + " runs off the canvas");
            }
            for (const Banner& banner : kTopBanners) {
                if (overlap(banner.rect, b)) out.push_back(name(e) + " lies under the test banner at the " + banner.name);
            }
            for (std::size_t j = 0; j < laid.size(); ++j) {
                const auto& other = laid[j];
                if (!other.icon || (j == i) || !overlap(*other.icon, b)) continue;
                // One drawn over the other on a shape of its own hides it: a lock over its card.
                const bool iconCovers = j > i && opaque(other) && covers(other.rect, b);
                const bool textCovers = i > j && opaque(e) && covers(e.rect, *other.icon);
                if (!iconCovers && !textCovers) out.push_back(name(e) + " lies under the icon of '" + engine->world().get(other.id).name + "'");
            }
        }
        return out;
    }

    void expectClean(const std::string& state) {
        for (const std::string& p : problems(state)) ADD_FAILURE() << p;
    }

    // Each panel below a root alone, then with each of its hidden parts shown in turn.
    void walkPanels(const std::string& scene) {
        std::vector<qb::ObjectId> panels;
        for (qb::ObjectId root : engine->world().roots()) {
            if (engine->world().get(root).components.empty()) continue;
            if (qb::SceneObject(root).has<qb::UiRect>()) panels.push_back(root);
        }
        ASSERT_FALSE(panels.empty()) << scene;
        std::vector<bool> was;
        for (qb::ObjectId p : panels) was.push_back(qb::SceneObject(p).activeSelf());
        for (qb::ObjectId panel : panels) {
            for (qb::ObjectId p : panels) qb::SceneObject(p).setActive(p == panel || isBar(p));
            const std::string state = scene + "/" + engine->world().get(panel).name;
            expectClean(state);
            for (qb::ObjectId part : hiddenParts(panel)) {
                qb::SceneObject(part).setActive(true);
                expectClean(state + " with '" + engine->world().get(part).name + "'");
                qb::SceneObject(part).setActive(false);
            }
        }
        for (std::size_t i = 0; i < panels.size(); ++i) qb::SceneObject(panels[i]).setActive(was[i]);
    }

    // The coin bar stays over every panel.
    bool isBar(qb::ObjectId root) const { return engine->world().get(root).name == "CoinBar"; }

    std::vector<qb::ObjectId> hiddenParts(qb::ObjectId root) const {
        std::vector<qb::ObjectId> out, todo{root};
        while (!todo.empty()) {
            const qb::ObjectRecord& record = engine->world().get(todo.back());
            todo.pop_back();
            for (qb::ObjectId child : record.children) {
                if (!engine->world().get(child).activeSelf) out.push_back(child);
                todo.push_back(child);
            }
        }
        return out;
    }

    std::unique_ptr<qb::FontAtlas> face;
    std::set<std::string> checkedTexts;
};

TEST_F(LayoutCheck, EveryMenuPanelFitsItsTextsInTheGamesFont) {
    startMenu();
    walkPanels("MainMenu");
    for (const char* text : {"MainMenu:Settings", "MainMenu:Price", "MainMenu:Owned", "MainMenu:Wheat", "MainMenu:CottonLock", "MainMenu:Level 7",
                             "MainMenu:Pack 1000", "MainMenu:Warning", "MainMenu:Question"}) {
        EXPECT_TRUE(checkedTexts.contains(text)) << text << " was never on screen";
    }
    // The balance fits up to ten digits beside its coin.
    for (const char* coins : {"7", "1234567890"}) {
        at("CoinBar/Coins").get<qb::Text>().text = coins;
        expectClean(std::string("MainMenu with ") + coins + " coins");
    }
}

// A coin drawn bare beside its amount sits against the digits, the pair in the middle of its place,
// not out at the place's left edge.
TEST_F(LayoutCheck, TheWelcomeGiftsCoinStandsBesideItsDigits) {
    startMenu();
    at("StartRewardPanel").setActive(true);
    const qb::SceneObject gift = at("StartRewardPanel/Card/Gift");
    const auto laid = qb::layoutElements(engine->world(), engine->ui().drawOrder(), *face);
    const auto e = std::find_if(laid.begin(), laid.end(), [&](const qb::ElementLayout& l) { return l.id == gift.id(); });
    ASSERT_NE(e, laid.end());
    ASSERT_TRUE(e->icon.has_value());
    ASSERT_EQ(e->block.lines, std::vector<std::string>{"200 coins"});
    const qb::CanvasRect& icon = *e->icon;
    const qb::CanvasRect& digits = e->block.bounds;
    const float gap = digits.x - (icon.x + icon.width);
    EXPECT_GT(gap, 0) << "the coin covers its digits";
    EXPECT_LT(gap, icon.width / 2) << "the coin stands apart from its digits";
    const float pairMiddle = (icon.x + digits.x + digits.width) / 2;
    EXPECT_NEAR(pairMiddle, e->rect.x + e->rect.width / 2, 4);
}

TEST_F(LayoutCheck, EveryLevelPanelAndHudStateFitsItsTextsInTheGamesFont) {
    qb::Prefs::setInt(PrefKeys::levelNumber, 1);
    engine->requestLoad("GamePlay");
    frames(2, kFrame);
    ASSERT_EQ(engine->currentScene(), "GamePlay");
    walkPanels("GamePlay");
    for (const char* text : {"GamePlay:Seconds", "GamePlay:Amount", "GamePlay:Objective", "GamePlay:Continue", "GamePlay:Restart", "GamePlay:Resume"}) {
        EXPECT_TRUE(checkedTexts.contains(text)) << text << " was never on screen";
    }
}

// The check itself: each fault it is there for is found, and a lock over its card is no fault.
TEST_F(LayoutCheck, FindsSqueezedTextsTextsOffTheCanvasAndIconsOverTexts) {
    auto at = [](float x, float y, float w, float h) {
        return qb::Json{{"anchorMin", {0, 0}}, {"anchorMax", {0, 0}}, {"pivot", {0, 0}}, {"offset", {x, y}}, {"size", {w, h}}};
    };
    struct Row {
        const char* fault;
        qb::Json objects;
        const char* found;   // what the report says, or "" for a clean screen
    };
    const std::vector<Row> rows{
        {"a long text in a small box",
         {{{"name", "Squeezed"}, {"components", {{"rect", at(100, 100, 120, 40)}, {"text", {{"text", "Not enough coins"}, {"size", 40}}}}}}},
         "shrinks"},
        {"a text past the canvas's edge",
         {{{"name", "Edge"}, {"components", {{"rect", at(1850, 100, 300, 80)}, {"text", {{"text", "Coins"}, {"size", 40}}}}}}},
         "runs off the canvas"},
        {"a coin icon over digits",
         {{{"name", "Digits"}, {"components", {{"rect", at(100, 100, 300, 80)}, {"text", {{"text", "5500"}, {"size", 48}}}}}},
          {{"name", "Coin"}, {"components", {{"rect", at(200, 100, 80, 80)}, {"image", {{"shape", "icon"}, {"icon", "coin"}}}}}}},
         "under the icon of 'Coin'"},
        {"a balance in the top corner the test banner takes",
         {{{"name", "Balance"}, {"components", {{"rect", at(1600, 20, 300, 80)}, {"text", {{"text", "400"}, {"size", 52}}}}}}},
         "lies under the test banner at the top-right"},
        {"a pause button in the other corner",
         {{{"name", "Pause"}, {"components", {{"rect", at(30, 30, 130, 130)}, {"image", {{"shape", "icon"}, {"icon", "pause"}}}}}}},
         "icon lies under the test banner at the top-left"},
        {"a lock covering its card",
         {{{"name", "Card"}, {"components", {{"rect", at(100, 100, 380, 460)}, {"image", {{"icon", "wheat"}}}, {"text", {{"text", "Wheat"}, {"size", 44}}}}},
           {"children", {{{"name", "Lock"}, {"components", {{"rect", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"size", {0, 0}}}},
                                                             {"image", {{"color", "#2b2b2bdd"}, {"icon", "lock"}}},
                                                             {"text", {{"text", "Finish wheat"}, {"size", 34}}}}}}}}}},
         ""},
    };
    for (const Row& row : rows) {
        const auto roots = loadJson({{"objects", row.objects}});
        const auto found = problems(row.fault);
        for (qb::ObjectId root : roots) qb::SceneObject(root).setActive(false);
        if (*row.found == 0) {
            EXPECT_TRUE(found.empty()) << row.fault << ": " << testing::PrintToString(found);
        } else {
            EXPECT_TRUE(std::any_of(found.begin(), found.end(), [&](const std::string& p) { return p.find(row.found) != std::string::npos; }))
                << row.fault << ": " << testing::PrintToString(found);
        }
    }
}

} // namespace
