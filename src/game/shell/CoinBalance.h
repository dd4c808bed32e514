#pragma once
// The stored coin balance, shared by the menu, the ad manager's rewards and the level's coins.
#include "game/shell/PrefKeys.h"

#include "platform/Prefs.h"

#include <limits>

namespace CoinBalance {

// A balance near the top of the range stops there instead of wrapping round.
inline int plus(int balance, int amount) {
    return balance > std::numeric_limits<int>::max() - amount ? std::numeric_limits<int>::max() : balance + amount;
}

// The stored balance after `amount` more; nothing is written.
inline int afterAdding(int amount) { return plus(qb::Prefs::getInt(PrefKeys::coin_collect), amount); }

// Stores the balance after `amount` more and gives it back.
inline int add(int amount) {
    const int balance = afterAdding(amount);
    qb::Prefs::setInt(PrefKeys::coin_collect, balance);
    return balance;
}

} // namespace CoinBalance
