/*
 * Tells from the buttons on show which menu screen is up, and makes at most one successful click
 * per call toward the wanted level. The garage, the crop groups and the level buttons each have
 * their own handler. What was browsed, clicked or ruled out is remembered between calls, so step
 * is meant to be called repeatedly on the same object.
 */
#include "autoplay/MenuRoute.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>

namespace qb::autoplay {
namespace {

constexpr std::array<std::string_view, 4> kCropCards{"Wheat", "Cotton", "Flower", "Sugar"};
constexpr std::string_view kEnvironment = "Hills";

bool isNumber(const std::string& label) {
    // The empty label needs its own test because all_of is true for an empty range; unsigned char
    // keeps isdigit defined for bytes above 127.
    return !label.empty() && std::all_of(label.begin(), label.end(), [](unsigned char c) { return std::isdigit(c); });
}

// Missing text and text with anything but digits both give -1, so "1,200" does too.
int number(const std::optional<std::string>& text) { return text && isNumber(*text) ? std::atoi(text->c_str()) : -1; }

} // namespace

std::optional<std::string> MenuRoute::inGarage(Screen& screen) {
    // Only a click that lands is counted: tractor 2 takes two calls before the garage goes on to
    // buying or selecting.
    if (browsed_ < tractor_ && screen.click(">")) {
        ++browsed_;
        return std::nullopt;
    }
    if (screen.shows("Buy")) {
        const int price = number(screen.text("TractorPanel/PriceTag/Price"));
        const int coins = number(screen.text("CoinBar/Coins"));
        // An unreadable balance is -1 and so falls below any readable price; an unreadable price
        // is refused by itself.
        if (price < 0 || coins < price) {
            return "tractor " + std::to_string(tractor_ + 1) + " costs " + std::to_string(price) + " coins and the balance is " +
                   std::to_string(coins);
        }
        screen.click("Buy");
        return std::nullopt;
    }
    screen.click("Select");
    return std::nullopt;
}

std::optional<std::string> MenuRoute::onLevelPanel(Screen& screen) {
    const std::string wanted = std::to_string(level_);
    if (picked_) {
        screen.click("Next");
        return std::nullopt;
    }
    if (screen.click(wanted)) {
        picked_ = true;
        return std::nullopt;
    }
    // Marking the group makes the crop panel pass over it, and clearing it stops that panel from
    // pressing Next for the same group again.
    if (group_) tried_.insert(*group_);
    group_.reset();
    screen.click("Back");
    return std::nullopt;
}

std::optional<std::string> MenuRoute::onCropPanel(Screen& screen) {
    if (group_ && screen.shows("Next")) {
        screen.click("Next");
        return std::nullopt;
    }
    for (std::string_view card : kCropCards) {
        // A card not on show is passed over without being marked as tried.
        if (tried_.count(std::string(card)) || !screen.shows(card)) continue;
        group_ = std::string(card);
        screen.click(card);
        return std::nullopt;
    }
    locked_ = true;
    return std::nullopt;
}

std::optional<std::string> MenuRoute::step(Screen& screen) {
    screen.refresh();
    if (screen.click("Collect")) return std::nullopt;
    const auto& buttons = screen.buttons();
    if (std::any_of(buttons.begin(), buttons.end(), [](const ShownButton& b) { return isNumber(b.label); })) return onLevelPanel(screen);
    if (std::any_of(kCropCards.begin(), kCropCards.end(), [&](std::string_view card) { return screen.shows(card); })) {
        return onCropPanel(screen);
    }
    if (screen.shows("Select") || screen.shows("Buy")) return inGarage(screen);
    if (screen.click("Next") || screen.click(kEnvironment) || screen.click("Play")) return std::nullopt;
    return std::nullopt;
}

} // namespace qb::autoplay
