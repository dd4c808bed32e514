#pragma once
// The player's effects switch, as the menu's settings keep it in the preference store: effects
// are off only while it holds 0 there (the menu writes 1 when it is missing).
namespace qb {

// 0 when the player turned the effects off, else 1.
float effectsLevel();

} // namespace qb
