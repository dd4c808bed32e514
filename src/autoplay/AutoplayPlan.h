#pragma once
// What the built-in player is asked to do.
namespace qb::autoplay {

struct AutoplayPlan {
    int first = 1, last = 60;   // the levels to play, in a row
    int tractor = 1;            // in the garage's order, from 1
    int tries = 3;              // plays of a level before the run gives up on it
};

} // namespace qb::autoplay
