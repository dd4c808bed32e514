#pragma once
// Everything the game remembers between runs, by the keys it is stored under.
#include <string>
#include <string_view>

namespace PrefKeys {

inline constexpr std::string_view levelNumber = "levelNumber";
inline constexpr std::string_view LevelPlayed = "LevelPlayed";
inline constexpr std::string_view coin_collect = "coin_collect";
inline constexpr std::string_view controls = "controls";
inline constexpr std::string_view Sound = "Sound";
inline constexpr std::string_view SFX = "SFX";
inline constexpr std::string_view CurrentPlayer = "CurrentPlayer";
inline constexpr std::string_view PanelShown = "PanelShown";

// Ownership of tractor number n (1-based): "Player1", "Player2", ...
inline std::string Player(int tractorNumber) { return "Player" + std::to_string(tractorNumber); }

} // namespace PrefKeys
