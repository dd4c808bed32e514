/*
 * Stops game time and audio while a prompt is shown, then restores the values found when it
 * appeared.
 */
#include "frontend/PromptPause.h"

#include "engine/Engine.h"

namespace qb {

void PromptPause::follow(bool promptShown) {
    if (promptShown) {
        // Saved once per prompt; a later call would save the paused values instead.
        if (!found_) found_ = Found{engine_.timeScale(), engine_.app().audioPaused};
        engine_.setTimeScale(0);
        engine_.app().audioPaused = true;
    } else if (found_) {
        engine_.setTimeScale(found_->timeScale);
        engine_.app().audioPaused = found_->audioPaused;
        found_.reset();
    }
}

} // namespace qb
