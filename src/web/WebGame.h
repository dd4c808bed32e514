#pragma once
// The game in a browser page: one engine, drawn with WebGL 2 on the page's canvas, fed by the
// browser's input, heard through Web Audio, its player folder on the browser's durable store.
// The page calls frame() once per display frame (emscripten's main loop).
#include "web/WebInput.h"
#include "web/WebShare.h"

#include "frontend/AdScreens.h"
#include "frontend/CanvasInput.h"
#include "frontend/FrameStats.h"
#include "frontend/GamePicture.h"
#include "frontend/GameSounds.h"
#include "frontend/ShareChooser.h"
#include "frontend/UrlOpener.h"

#include "engine/Engine.h"

#include <emscripten/html5.h>

#include <optional>
#include <string>
#include <vector>

namespace qb {

class WebGame {
public:
    static constexpr const char* kCanvas = "#canvas";

    struct Options {
        std::optional<int> playLevel;   // open this level at once, skipping the menu
        bool paced = false;             // frames run only as the test hook asks
        bool finishDrawing = false;     // each frame waits for its picture to be drawn (figures)
    };

    WebGame(const ClassRegistry& classes, EngineOptions engine, Options options);
    WebGame(const WebGame&) = delete;
    WebGame& operator=(const WebGame&) = delete;

    // Opens the canvas's WebGL 2 context and starts the game; an empty string on success.
    std::string start();
    // A display frame, its step the real time since the last; false once the game has quit.
    bool frame();
    // Paced: `count` frames of 1/60 s each, at once; false once the game has quit.
    bool pacedFrames(int count);
    bool paced() const { return options_.paced; }

    // The test hook's answers (docs/web.md).
    const std::string& state();
    // The frames' work since the last call: {frames, meanMs, p95Ms}.
    const std::string& frameWork();
    const std::string& figures();
    bool storeSettled();

private:
    bool run(double step);
    void fitCanvas();
    void finishFirstFrame();

    Options options_;
    Engine engine_;
    CanvasInput input_;
    WebInput web_;
    GamePicture picture_;
    GameSounds sounds_;
    UrlOpener urls_;
    AdScreens ads_;
    ShareChooser chooser_;
    WebShare shares_;
    FrameStats stats_;
    struct LastCost {
        std::string scene;
        FrameCost cost;
        double end;   // seconds, page clock
    };
    std::optional<LastCost> lastCost_;        // the frame before, still to be counted
    std::vector<double> work_;                // seconds each, since frameWork() last asked
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
    int cssWidth_ = 0, cssHeight_ = 0;        // where touches land
    int pixelWidth_ = 0, pixelHeight_ = 0;    // what is drawn
    double lastFrame_ = -1;                   // seconds, page clock
    bool firstFrameShown_ = false;
    std::string answer_;
};

} // namespace qb
