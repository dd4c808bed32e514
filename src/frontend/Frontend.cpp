#include "frontend/Frontend.h"

#include "frontend/AdScreens.h"
#include "frontend/AudioDevice.h"
#include "frontend/ClickSound.h"
#include "frontend/ControlsHelp.h"
#include "frontend/EffectsSetting.h"
#include "frontend/FieldWork.h"
#include "frontend/FramePacing.h"
#include "frontend/FrameStats.h"
#include "frontend/GameFont.h"
#include "frontend/GameWindow.h"
#include "frontend/InputRouter.h"
#include "frontend/Letterbox.h"
#include "frontend/ParticleEffects.h"
#include "frontend/PlayerSounds.h"
#include "frontend/PngWriter.h"
#include "frontend/SceneRenderer.h"
#include "frontend/ShadowCasters.h"
#include "frontend/ScreenNotice.h"
#include "frontend/ShareChooser.h"
#include "frontend/SoundPlayer.h"
#include "frontend/UiRenderer.h"
#include "frontend/UrlOpener.h"

#include "engine/Engine.h"

#include "sdk/ads/AdsStandIn.h"
#include "sdk/android/AndroidStandIn.h"
#include "sdk/vehicle/VehiclePackage.h"

#include "platform/Log.h"
#include "platform/Ui.h"
#include "platform/Vehicle.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

namespace qb {
namespace {

constexpr double kFixedFrame = 1.0 / 60.0;   // a frame of a `frames` run
constexpr double kClockNote = 10;                  // seconds of game clock between notes
constexpr Color kStillDim{0, 0, 0, 0.45f};

class SdlSession {
public:
    SdlSession() {
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        ok_ = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) == 0;
    }
    ~SdlSession() { SDL_Quit(); }
    bool ok() const { return ok_; }

private:
    bool ok_ = false;
};

// The engine queues sounds and particle plays only while the window is there to play them.
class ListeningToPlayback {
public:
    explicit ListeningToPlayback(PlaybackQueue& queue) : queue_(queue) { queue_.setListening(true); }
    ~ListeningToPlayback() { queue_.setListening(false); }

private:
    PlaybackQueue& queue_;
};

class Clock {
public:
    double seconds() const { return static_cast<double>(SDL_GetPerformanceCounter() - start_) / frequency_; }

private:
    Uint64 start_ = SDL_GetPerformanceCounter();
    double frequency_ = static_cast<double>(SDL_GetPerformanceFrequency());
};

// Seconds since the last lap.
class Stopwatch {
public:
    explicit Stopwatch(const Clock& clock) : clock_(clock), last_(clock.seconds()) {}
    double lap() {
        const double now = clock_.seconds();
        return now - std::exchange(last_, now);
    }

private:
    const Clock& clock_;
    double last_;
};

class Frontend {
public:
    Frontend(Engine& engine, const FrontendOptions& options)
        : engine_(engine), options_(options), shadows_(engine.world()), clips_(AudioDevice::kSampleRate), sounds_(mixer_, clips_),
          player_(mixer_, clips_, AudioDevice::kSampleRate), clicks_(engine, mixer_, clips_), fieldWork_(engine.world()),
          audio_(mixer_), ads_(engine.part<AdsStandIn>()), shares_(urls_, copyToDesktopClipboard) {
        engine.part<AdsStandIn>().setCloser(options.playerClosesAds ? AdsStandIn::Closer::Player : AdsStandIn::Closer::Sdk);
    }

    int run() {
        if (!sdl_.ok()) return fail(std::string("cannot start SDL: ") + SDL_GetError());
        // A run of counted or paced frames makes pictures of a known size, wherever the player left the window.
        const bool remember = !options_.frames && !options_.pace && !engine_.options().userDir.empty();
        const auto placementFile = engine_.options().userDir / "window.json";
        const WindowPlacement placement = choosePlacement(remember ? readPlacement(placementFile) : std::nullopt, options_.width,
                                                          options_.height, displayAreas());
        if (auto error = window_.open("Quellbrook", placement); !error.empty()) return fail(error);
        if (auto error = scene_.init(); !error.empty()) return fail(error);
        if (auto error = ui_.init(); !error.empty()) return fail(error);
        // A paced window's frames wait for the test, never for the display.
        if (options_.pace) window_.stopVsync();
        Log::info("Window open: {0}{1}", window_.renderer(), window_.vsync() ? ", vsync" : "");
        loadFont();
        audio_.open();
        ListeningToPlayback listening(engine_.playback());
        InputRouter input(engine_);
        input.pointer().onButtonDown([this](ObjectId) { clicks_.pressed(effectsLevel()); });
        input.addOverlay(ads_);
        input.addOverlay(shares_);
        if (options_.loadFirstScene) engine_.loadFirstScene();
        const int status = loop(input);
        if (remember) writePlacement(placementFile, window_.placement());
        return status;
    }

private:
    int fail(const std::string& error) {
        std::fprintf(stderr, "quellbrook: %s\n", error.c_str());
        return 1;
    }

    // Without its font the game still runs, in the built-in letters, and says why on screen.
    void loadFont() {
        LoadedFont font = loadGameFont(gameFontPlaces(std::getenv("QB_FONT")));
        font_ = std::move(font.atlas);
        if (font_) {
            Log::info("Font: {0}", font_->face().name());
            painter_.setTypeface(font_.get());
        } else {
            fontProblem_ = "The game's font is missing (" + font.problem + "): built-in letters instead";
            Log::error("{0}", fontProblem_);
        }
    }

    int loop(InputRouter& input) {
        const bool fixedSteps = options_.frames.has_value() || options_.pace;
        const double pace = 1.0 / window_.refreshRate();
        Clock clock;
        double last = clock.seconds(), busy = 0;
        int frames = 0;
        while (true) {
            const double frameStart = clock.seconds();
            const std::string scene = engine_.currentScene();
            FrameCost cost;
            Stopwatch watch(clock);
            if (!pumpEvents(input)) break;
            input.feedDriving();
            double speed = options_.speed;
            std::filesystem::path picture;
            if (options_.pace) {
                const FramePace asked = options_.pace();
                if (asked.next == FramePace::Next::Quit) break;
                if (asked.next == FramePace::Next::ReadInput) continue;
                speed = asked.speed;
                picture = asked.picture;
            }
            const FrameSlices slices = sliceFrame(fixedSteps ? kFixedFrame : frameStart - last, speed);
            last = frameStart;
            for (int i = 0; i < slices.count; ++i) engine_.runFrame(slices.step);
            if (options_.speed != 1) noteClock();
            ads_.update();
            shares_.poll(engine_.part<AndroidStandIn>().started());
            cost.engine = watch.lap();
            playSounds();
            cost.sounds = watch.lap();
            particles_.update(engine_.world(), engine_.playback(), engine_.now());
            urls_.poll(engine_.app().openedUrls);
            cost.effects = watch.lap();
            if (engine_.app().quitRequested) break;
            draw(input);
            if (!picture.empty()) saveScreenshot(picture);
            cost.drawing = watch.lap();
            busy += cost.work();
            ++frames;
            if (options_.frames && frames >= *options_.frames) {
                stats_.add(scene, cost);
                if (!options_.screenshot.empty() && !saveScreenshot(options_.screenshot)) return 1;
                break;
            }
            window_.swap();
            // Without vsync (or when it does not wait), wait out the rest of the display's frame.
            if (!fixedSteps) {
                double left = pace - (clock.seconds() - frameStart);
                if (left > 0.002) SDL_Delay(static_cast<Uint32>(left * 1000));
            }
            cost.wait = watch.lap();
            stats_.add(scene, cost);
        }
        for (const std::string& line : stats_.report()) Log::info("{0}", line);
        if (frames > 0) {
            Log::info("{0} frames in {1} s, {2} ms of work each on average", frames, clock.seconds(), busy * 1000 / frames);
        }
        return 0;
    }

    void playSounds() {
        const float effects = effectsLevel();
        sounds_.setEffectsLevel(effects);
        sounds_.update(engine_.world(), engine_.playback(), engine_.app().audioPaused);
        PlayerSounds::Moment moment;
        moment.clockRuns = engine_.timeScale() > 0;
        moment.effects = effects;
        moment.now = engine_.now();
        if (const VehiclePackage* package = engine_.findPart<VehiclePackage>()) {
            moment.drive = package->report();
            const ObjectRecord* body = engine_.world().tryGet(moment.drive.body);
            moment.steering = body && body->activeInHierarchy && !body->destroyPending;
        }
        moment.working = fieldWork_.working(engine_.now());
        player_.update(moment);
    }

    void noteClock() {
        const int tens = static_cast<int>(engine_.realNow() / kClockNote);
        if (tens == clockNotes_) return;
        clockNotes_ = tens;
        Log::info("Game clock: {0} s", tens * static_cast<int>(kClockNote));
    }

    bool pumpEvents(InputRouter& input) {
        int width = 0, height = 0;
        window_.windowSize(width, height);
        SDL_Event event;
        bool open = true;
        while (SDL_PollEvent(&event)) {
            if (asksFullscreen(event)) {
                window_.toggleFullscreen();
                continue;
            }
            open = input.handle(event, width, height) && open;
        }
        if (!open) engine_.app().quitRequested = true;
        return open;
    }

    void draw(InputRouter& input) {
        int width = 0, height = 0;
        window_.drawableSize(width, height);
        Letterbox box = Letterbox::fit(width, height);
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, width, height);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // GL counts rows from the bottom.
        int bottom = height - box.y - box.height;
        glViewport(box.x, bottom, box.width, box.height);
        glScissor(box.x, bottom, box.width, box.height);
        glEnable(GL_SCISSOR_TEST);
        view_.pixelsHigh = static_cast<float>(box.height);
        const bool live = collectPicture();
        scene_.draw(frame_, view_);
        canvas_.clear();
        if (font_) {
            font_->setScale(static_cast<float>(box.height) / kCanvasSize.y);
            font_->beginFrame();
        }
        if (!live) canvas_.rect({0, 0, kCanvasSize.x, kCanvasSize.y}, kStillDim);
        painter_.paint(engine_.world(), engine_.ui().drawOrder(), canvas_, {input.pointer().pressed(), input.pointer().picked()});
        const auto* vehicles = engine_.findPart<VehiclePackage>();
        input.offerHelp(vehicles && vehicles->controlsInReach());
        paintControlsHelp(canvas_, painter_.typeface(), input.help(), VehicleControls::selected());
        shares_.paint(canvas_, painter_.typeface());
        ads_.paint(canvas_, painter_.typeface());
        if (input.prompt().shown()) paintQuitPrompt(canvas_, painter_.typeface());
        if (!fontProblem_.empty()) paintNotice(canvas_, painter_.typeface(), fontProblem_);
        if (font_) ui_.upload(*font_);
        ui_.draw(canvas_.vertices());
    }

    // Without an active camera (paused, failed) the view keeps its last picture, dimmed, rather
    // than going black.
    bool collectPicture() {
        collectScene(engine_.world(), view_, engine_.realNow(), next_);
        if (!next_.camera && frame_.camera) return false;
        std::swap(next_, frame_);
        if (frame_.camera) {
            shadows_.draw(engine_.realNow(), frame_.camera->position, view_.farPlane, frame_.quads);
            const std::size_t shadows = frame_.quads.count();
            particles_.draw(*frame_.camera, engine_.now(), frame_.quads);
            frame_.particles = frame_.quads.count() - shadows;
        }
        return true;
    }

    bool saveScreenshot(const std::filesystem::path& file) {
        int width = 0, height = 0;
        window_.drawableSize(width, height);
        std::string error = writePng(file, width, height, window_.readPixels(width, height));
        if (!error.empty()) {
            std::fprintf(stderr, "quellbrook: screenshot: %s\n", error.c_str());
            return false;
        }
        Log::info("Screenshot of frame {0} in {1} ({2} shapes drawn, {3} culled; {4} shadows, {5} particles)", engine_.frame(),
                  file.string(), frame_.drawn(), frame_.culled, frame_.quads.count() - frame_.particles, frame_.particles);
        return true;
    }

    Engine& engine_;
    FrontendOptions options_;
    SdlSession sdl_;
    GameWindow window_;
    SceneRenderer scene_;
    UiRenderer ui_;
    ViewSettings view_;
    SceneFrame frame_;   // the picture on show
    SceneFrame next_;
    int clockNotes_ = -1;
    ParticleEffects particles_;
    ShadowCasters shadows_;
    std::unique_ptr<FontAtlas> font_;
    std::string fontProblem_;
    UiPainter painter_;
    UiCanvas canvas_;
    Mixer mixer_;
    ClipLibrary clips_;
    SoundPlayer sounds_;
    PlayerSounds player_;
    ClickSound clicks_;
    FieldWork fieldWork_;
    AudioDevice audio_;
    UrlOpener urls_;
    AdScreens ads_;
    ShareChooser shares_;
    FrameStats stats_;
};

} // namespace

int runFrontend(Engine& engine, const FrontendOptions& options) {
    Frontend frontend(engine, options);
    return frontend.run();
}

} // namespace qb
