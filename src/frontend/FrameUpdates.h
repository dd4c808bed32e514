#pragma once
// What a displayed frame does after the engine's frames, the same in every front end: the test
// ads, the share intents, the sounds, then the effects and the web pages, each part's time
// written into the frame's cost as it ends.
#include "frontend/AdScreens.h"
#include "frontend/FrameStats.h"
#include "frontend/GamePicture.h"
#include "frontend/GameSounds.h"
#include "frontend/UrlOpener.h"

#include "engine/Engine.h"
#include "sdk/android/AndroidStandIn.h"

namespace qb {

// Shares takes the started share intents (the chooser, or the browser's own sheet); lap() gives
// the seconds since it was last asked.
template <class Shares, class Lap>
void updateAfterFrames(Engine& engine, AdScreens& ads, Shares& shares, GameSounds& sounds, GamePicture& picture,
                       UrlOpener& urls, FrameCost& cost, Lap&& lap) {
    ads.update();
    shares.poll(engine.part<AndroidStandIn>().started());
    cost.engine = lap();
    sounds.update();
    cost.sounds = lap();
    picture.takeEffects(engine);
    urls.poll(engine.app().openedUrls);
    cost.effects = lap();
}

} // namespace qb
