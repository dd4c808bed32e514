#pragma once
// The option cards the player picked on the panels still open (a difficulty, a season, a level
// tile before Next), so the window can show them as picked. An option is a card among three or
// more buttons of its size beside it; a pick replaces the one before it among them, and goes
// once its card is no longer shown.
#include "platform/SceneObject.h"

#include <vector>

namespace qb {

class Engine;

class PickedOptions {
public:
    void clicked(Engine& engine, ObjectId button);
    // The picks still shown; the others are forgotten.
    const std::vector<ObjectId>& shown(Engine& engine);

private:
    std::vector<ObjectId> picks_;
};

} // namespace qb
