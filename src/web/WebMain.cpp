// The game in a browser page: starts once the player folder has been read from the browser's
// store (pre.js), then runs a frame per display frame.
#include "web/Browser.h"
#include "web/PageTimer.h"
#include "web/WebGame.h"

#include "app/LaunchOptions.h"

#include "game/GameClasses.h"

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

void runFrame(void* game) {
    if (!static_cast<qb::WebGame*>(game)->frame()) emscripten_cancel_main_loop();
}

} // namespace

// The test hook's calls (quellbrook.lib.js).
extern "C" {

EMSCRIPTEN_KEEPALIVE const char* qb_web_state(void* game) { return static_cast<qb::WebGame*>(game)->state().c_str(); }
EMSCRIPTEN_KEEPALIVE const char* qb_web_frame_work(void* game) { return static_cast<qb::WebGame*>(game)->frameWork().c_str(); }
// Paced pages only: false once the game has quit.
EMSCRIPTEN_KEEPALIVE int qb_web_frames(void* game, int count) {
    auto* web = static_cast<qb::WebGame*>(game);
    return web->paced() && web->pacedFrames(count) ? 1 : 0;
}
EMSCRIPTEN_KEEPALIVE const char* qb_web_figures(void* game) { return static_cast<qb::WebGame*>(game)->figures().c_str(); }
EMSCRIPTEN_KEEPALIVE int qb_web_store_settled(void* game) { return static_cast<qb::WebGame*>(game)->storeSettled() ? 1 : 0; }
EMSCRIPTEN_KEEPALIVE void qb_web_mix(void* mixer, float* out, int frames) { static_cast<qb::Mixer*>(mixer)->mix(out, frames, 2); }
}

namespace {

// The page's address: `?play=N` opens level N at once, `?paced` hands the frames to the test hook,
// `?finish` waits for each frame's picture to be drawn before its work is timed.
qb::WebGame::Options pageOptions() {
    qb::WebGame::Options options;
    options.paced = qb_web_query_has("paced");
    options.finishDrawing = qb_web_query_has("finish");
    if (char* play = qb_web_query_text("play")) {
        options.playLevel = qb::wholeNumber(play, 1, qb::kLevels);
        if (!options.playLevel) std::fprintf(stderr, "quellbrook: ?play= needs a level from 1 to %d; the menu opens\n", qb::kLevels);
        std::free(play);
    }
    return options;
}

// The store writes in the page's one thread, as each change is made, and each write starts
// the player folder's write-back to the browser's durable store at once.
qb::PreferenceStoreOptions pagePrefs() {
    return {.callerThread = std::make_shared<qb::PageTimer>(),
            .fileWritten = [](const std::filesystem::path& file) { qb_web_player_file_written(file.c_str()); }};
}

} // namespace

int main() {
    // The page lives as long as the game; neither is ever torn down.
    auto* classes = new qb::ClassRegistry;
    registerGameClasses(*classes);
    auto* game = new qb::WebGame(*classes, {.dataDir = QB_WEB_DATA, .userDir = "/player", .prefs = pagePrefs()}, pageOptions());
    if (auto error = game->start(); !error.empty()) {
        std::fprintf(stderr, "quellbrook: %s\n", error.c_str());
        return 1;
    }
    if (!game->paced()) emscripten_set_main_loop_arg(runFrame, game, 0, false);
    return 0;
}
