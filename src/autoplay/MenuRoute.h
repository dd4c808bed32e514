#pragma once
// The menu as a player walks it to a level: the welcome gift, play, the garage (browsing to
// the tractor asked for, buying it when the coins allow), the panels of the route with Next,
// a crop group, and the level's button. Which group holds the level is found by looking: a
// group's panel that does not show the level's button is left again by Back.
#include "autoplay/Screen.h"

#include <optional>
#include <set>
#include <string>

namespace qb::autoplay {

class MenuRoute {
public:
    MenuRoute(int level, int tractor) : level_(level), tractor_(tractor) {}

    // One click toward the level, if one is due. An error when the way is shut.
    std::optional<std::string> step(Screen& screen);
    // Every crop group was looked through and none shows the level: it is still locked.
    bool locked() const { return locked_; }

private:
    std::optional<std::string> inGarage(Screen& screen);
    std::optional<std::string> onLevelPanel(Screen& screen);
    std::optional<std::string> onCropPanel(Screen& screen);

    int level_;
    int tractor_;            // 0-based, in the garage's order
    int browsed_ = 0;        // tractors browsed on in the garage
    bool picked_ = false;    // the level's button was clicked on the shown panel
    bool locked_ = false;
    std::optional<std::string> group_;   // the crop card clicked
    std::set<std::string> tried_;        // crop groups whose panel did not hold the level
};

} // namespace qb::autoplay
