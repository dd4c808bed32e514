#pragma once
// A click for every button going down. It plays through the scene's effects source when the
// scene has one (the menu's Audio/SFX, whose volume the game sets from the player's effects
// switch), so it is heard exactly when the game's own effects are; in a scene without one it
// is the window's own click, at the effects level.
#include "frontend/ClipLibrary.h"
#include "frontend/Mixer.h"

namespace qb {

class Engine;

class ClickSound {
public:
    static constexpr SoundKey kOwn{0, 4};
    static constexpr const char* kClip = "button_click";

    ClickSound(Engine& engine, Mixer& mixer, ClipLibrary& clips) : engine_(engine), mixer_(mixer), clips_(clips) {}
    void pressed(float effects);

private:
    Engine& engine_;
    Mixer& mixer_;
    ClipLibrary& clips_;
};

} // namespace qb
