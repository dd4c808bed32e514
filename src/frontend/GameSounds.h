#pragma once
// Everything the game sounds like, mixed into one stream for whichever device plays it (SDL's
// on the desktop, Web Audio in the browser): the sounds the engine queued, the player's engine,
// steps and tool, and a click for every button going down.
#include "frontend/ClickSound.h"
#include "frontend/ClipLibrary.h"
#include "frontend/FieldWork.h"
#include "frontend/Mixer.h"
#include "frontend/PlayerSounds.h"
#include "frontend/SoundPlayer.h"

namespace qb {

class Engine;

class GameSounds {
public:
    GameSounds(Engine& engine, int sampleRate);

    // Once a frame, after the engine's.
    void update();
    // A button went down under a finger.
    void buttonPressed();
    Mixer& mixer() { return mixer_; }

private:
    Engine& engine_;
    Mixer mixer_;
    ClipLibrary clips_;
    SoundPlayer sounds_;
    PlayerSounds player_;
    ClickSound clicks_;
    FieldWork fieldWork_;
};

} // namespace qb
