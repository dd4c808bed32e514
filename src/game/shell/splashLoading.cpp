#include "game/shell/splashLoading.h"

#include "platform/Scenes.h"
#include "platform/Time.h"

namespace {

// Scaled seconds; the time scale is 1 from the first frame, so they pass in real time too.
constexpr double kSplashSeconds = 8;

} // namespace

void splashLoading::onFirstFrame() {
    qb::Time::setScale(1);
    callLater("loadScene", kSplashSeconds);
}

// The menu comes whether or not the services have finished starting.
void splashLoading::loadScene() { qb::Scenes::loadInBackground("MainMenu"); }

void splashLoading::reflect(qb::ClassBuilder<splashLoading>& c) {
    c.operation("loadScene", &splashLoading::loadScene, qb::kPrivate);
}
