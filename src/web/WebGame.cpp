#include "web/WebGame.h"

#include "web/Browser.h"
#include "web/WebState.h"

#include "app/LevelOpening.h"
#include "frontend/FramePacing.h"
#include "frontend/FrameUpdates.h"
#include "frontend/GlProgram.h"

#include "sdk/ads/AdsStandIn.h"
#include "sdk/analytics/AnalyticsStandIn.h"
#include "sdk/vehicle/VehiclePackage.h"

#include "platform/Log.h"

#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numeric>

namespace qb {
namespace {

constexpr int kSampleRate = 44100;
constexpr double kFixedStep = 1.0 / 60.0;   // the first frame's, and each paced frame's

double pageSeconds() { return emscripten_get_now() / 1000.0; }

// The browser draws the picture in another process, after the frame has handed it over. Reading
// a pixel back waits until it is drawn, which a finish alone need not.
void waitForPicture() {
    unsigned char pixel[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
}

bool openTab(const std::string& url) { return qb_web_open_tab(url.c_str()); }

bool copyText(const std::string& text) {
    if (qb_web_copy_text(text.c_str())) return true;
    Log::error("Could not copy to the clipboard: the browser has none for this page");
    return false;
}

// Seconds since the last lap.
class Stopwatch {
public:
    double lap() {
        const double now = pageSeconds();
        const double since = now - last_;
        last_ = now;
        return since;
    }

private:
    double last_ = pageSeconds();
};

} // namespace

WebGame::WebGame(const ClassRegistry& classes, EngineOptions engine, Options options)
    : options_(options), engine_(classes, std::move(engine)), input_(engine_), web_(input_, kCanvas), picture_(engine_.world()),
      sounds_(engine_, kSampleRate),
      urls_(openTab), ads_(engine_.part<AdsStandIn>()), chooser_(urls_, copyText), shares_(chooser_) {
    engine_.part<VehiclePackage>();   // and the physics world it drives on
    engine_.part<AdsStandIn>().setCloser(AdsStandIn::Closer::Player);
    // The page has one thread: the dependency check reports as a frame starts.
    engine_.part<AnalyticsStandIn>().setCheckDelivery(AnalyticsStandIn::CheckDelivery::NextFrame);
    input_.onButtonDown([this] { sounds_.buttonPressed(); });
    input_.addOverlay(ads_);
    input_.addOverlay(chooser_);
}

std::string WebGame::start() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.antialias = EM_FALSE;   // as on the desktop's software renderer: far cheaper per pixel
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    context_ = emscripten_webgl_create_context(kCanvas, &attributes);
    if (context_ <= 0) return "this browser has no WebGL 2";
    emscripten_webgl_make_context_current(context_);
    if (auto error = picture_.init(); !error.empty()) return error;
    Log::info("Canvas open: WebGL 2");
    picture_.loadFont();
    if (!qb_web_open_audio(&sounds_.mixer(), kSampleRate)) Log::info("No sound: this browser has no Web Audio");
    engine_.playback().setListening(true);
    if (options_.playLevel) {
        openLevelAtOnce(engine_, *options_.playLevel);
    } else {
        engine_.loadFirstScene();
    }
    qb_web_started(this);
    return {};
}

// The drawing buffer follows the canvas's size on the page, at the screen's own pixels.
void WebGame::fitCanvas() {
    double width = 0, height = 0;
    emscripten_get_element_css_size(kCanvas, &width, &height);
    const double ratio = emscripten_get_device_pixel_ratio();
    cssWidth_ = static_cast<int>(std::lround(width));
    cssHeight_ = static_cast<int>(std::lround(height));
    const int pixelWidth = static_cast<int>(std::lround(width * ratio)), pixelHeight = static_cast<int>(std::lround(height * ratio));
    if (pixelWidth != pixelWidth_ || pixelHeight != pixelHeight_) {
        pixelWidth_ = pixelWidth;
        pixelHeight_ = pixelHeight;
        emscripten_set_canvas_element_size(kCanvas, pixelWidth_, pixelHeight_);
    }
    web_.setCanvasSize(cssWidth_, cssHeight_);
}

bool WebGame::frame() {
    const double frameStart = pageSeconds();
    const double step = lastFrame_ < 0 ? kFixedStep : frameStart - lastFrame_;
    lastFrame_ = frameStart;
    return run(step);
}

bool WebGame::pacedFrames(int count) {
    for (int i = 0; i < count; ++i) {
        if (!run(kFixedStep)) return false;
    }
    return true;
}

bool WebGame::run(double step) {
    // The wait for the display is known only as the next frame starts.
    if (lastCost_) {
        lastCost_->cost.wait = pageSeconds() - lastCost_->end;
        stats_.add(lastCost_->scene, lastCost_->cost);
    }
    const std::string scene = engine_.currentScene();
    FrameCost cost;
    Stopwatch watch;
    fitCanvas();
    web_.feedDriving();
    const FrameSlices slices = sliceFrame(step, 1);
    for (int i = 0; i < slices.count; ++i) engine_.runFrame(slices.step);
    updateAfterFrames(engine_, ads_, shares_, sounds_, picture_, urls_, cost, [&] { return watch.lap(); });
    if (engine_.app().quitRequested || !web_.open()) {
        Log::info("The game has quit");
        qb_web_quit();
        return false;
    }
    picture_.draw(engine_, pixelWidth_, pixelHeight_, input_);
    if (options_.finishDrawing) waitForPicture();
    cost.drawing = watch.lap();
    lastCost_ = {scene, cost, pageSeconds()};
    work_.push_back(cost.work());
    // The preference store's writes went to the durable store as they were made; what else the
    // frame changed in the player's folder goes now.
    qb_web_sync_player_folder();
    if (!firstFrameShown_) finishFirstFrame();
    return true;
}

void WebGame::finishFirstFrame() {
    firstFrameShown_ = true;
    const double milliseconds = emscripten_get_now();
    Log::info("First frame drawn {0} ms after the page started", static_cast<long>(std::lround(milliseconds)));
    qb_web_first_frame(milliseconds);
}

const std::string& WebGame::state() {
    answer_ = webState(engine_, input_, chooser_, cssWidth_, cssHeight_).dump();
    return answer_;
}

const std::string& WebGame::frameWork() {
    nlohmann::json work = {{"frames", work_.size()}, {"meanMs", 0}, {"p95Ms", 0}};
    if (!work_.empty()) {
        std::sort(work_.begin(), work_.end());
        work["meanMs"] = std::accumulate(work_.begin(), work_.end(), 0.0) / static_cast<double>(work_.size()) * 1000;
        work["p95Ms"] = work_[std::min(work_.size() - 1, work_.size() * 95 / 100)] * 1000;
    }
    work_.clear();
    answer_ = work.dump();
    return answer_;
}

const std::string& WebGame::figures() {
    answer_.clear();
    for (const std::string& line : stats_.report()) answer_ += line + "\n";
    return answer_;
}

bool WebGame::storeSettled() { return engine_.prefs().waitSaved(std::chrono::steady_clock::duration::zero()); }

} // namespace qb
