/*
 * Names the packs a rewarded video can pay for, with a table of printable names for log messages.
 */
#pragma once
#include <array>
#include <span>
#include <string_view>

// What the next earned rewarded video pays for.
enum class VideoCondition : int {
    none = 0,
    CharacterReward = 1,
    StoreReward200Coins = 2,
    StoreReward500Coins = 3,
    StoreReward1000Coins = 4,
};

inline std::span<const std::string_view> enumNames(VideoCondition) {
    // In enumerator order without gaps, since callers index by value: StoreReward500Coins is 3 and
    // finds kNames[3].
    static constexpr std::array<std::string_view, 5> kNames{"none", "CharacterReward", "StoreReward200Coins",
                                                            "StoreReward500Coins", "StoreReward1000Coins"};
    return kNames;
}
