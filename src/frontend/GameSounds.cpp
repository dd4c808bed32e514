/*
 * Brings the game's state to its sound makers once a frame. update() reads the effects level once
 * and hands it to the queued sounds and the player's own sounds alike; all of them, and the button
 * clicks, share one mixer and one clip library.
 */
#include "frontend/GameSounds.h"

#include "frontend/EffectsSetting.h"

#include "engine/Engine.h"

#include "sdk/vehicle/VehiclePackage.h"

namespace qb {

GameSounds::GameSounds(Engine& engine, int sampleRate)
    : engine_(engine), clips_(sampleRate), sounds_(mixer_, clips_), player_(mixer_, clips_, sampleRate), clicks_(engine, mixer_, clips_),
      fieldWork_(engine.world()) {}

void GameSounds::buttonPressed() { clicks_.pressed(effectsLevel()); }

void GameSounds::update() {
    const float effects = effectsLevel();
    sounds_.setEffectsLevel(effects);
    sounds_.update(engine_.world(), engine_.playback(), engine_.app().audioPaused);
    PlayerSounds::Moment moment;
    moment.clockRuns = engine_.timeScale() > 0;
    moment.effects = effects;
    moment.now = engine_.now();
    // Without a vehicle part, drive and steering keep their defaults.
    if (const VehiclePackage* package = engine_.findPart<VehiclePackage>()) {
        moment.drive = package->report();
        const ObjectRecord* body = engine_.world().tryGet(moment.drive.body);
        // A body that is gone, inactive or about to be destroyed is not steered, whatever the
        // report says.
        moment.steering = body && body->activeInHierarchy && !body->destroyPending;
    }
    moment.working = fieldWork_.working(engine_.now());
    player_.update(moment);
}

} // namespace qb
