#pragma once
// What the ads tests share: an ad-unit identifier of the test kind, and the requests the game's
// ad manager makes as it starts, in order, as the SDK's journal names them.
#include <string>
#include <vector>

inline constexpr const char* kUnit = "7301946582710364/4028716395";

inline const std::vector<std::string> kStartRequests{
    "appopen.load",           "sdk.initialize",        "banner.create top",          "banner.load top",
    "banner.hide top",        "banner.create top-left", "banner.load top-left",      "banner.hide top-left",
    "banner.create top-right", "banner.load top-right", "banner.hide top-right",     "banner.create bottom",
    "banner.load bottom",     "banner.hide bottom",    "banner.create bottom-right", "banner.load bottom-right",
    "banner.hide bottom-right", "interstitial.create", "interstitial.load",          "rewarded.create",
    "rewarded.load"};
