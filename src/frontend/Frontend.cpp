/*
 * Plays the game in a desktop window. run() opens the window, the picture and the sound in that
 * order, then loop() repeats one displayed frame: read the input, run the engine for the time that
 * has passed, update sounds and effects, draw, swap, wait. Counted and paced runs go through the
 * same loop but with fixed 1/60 s steps, no waiting and no remembered window placement. One
 * stopwatch splits each frame's time into the parts that the statistics logged at the end are made
 * of.
 */
#include "frontend/Frontend.h"

#include "frontend/AdScreens.h"
#include "frontend/AudioDevice.h"
#include "frontend/DesktopClipboard.h"
#include "frontend/FramePacing.h"
#include "frontend/FrameUpdates.h"
#include "frontend/FrameStats.h"
#include "frontend/GamePicture.h"
#include "frontend/GameSounds.h"
#include "frontend/GameWindow.h"
#include "frontend/InputRouter.h"
#include "frontend/PngWriter.h"
#include "frontend/ShareChooser.h"
#include "frontend/UrlOpener.h"

#include "engine/Engine.h"

#include "sdk/ads/AdsStandIn.h"

#include "platform/Log.h"

#include <cstdio>
#include <utility>

namespace qb {
namespace {

constexpr double kFixedFrame = 1.0 / 60.0;   // a frame of a `frames` run
constexpr double kClockNote = 10;                  // seconds of game clock between notes

class SdlSession {
public:
    SdlSession() {
        // Stops SDL from turning touches into mouse events and mouse moves into touches, so one
        // press arrives as one kind of event.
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
        // The end of one lap is the start of the next, so the laps of a frame add up to its whole
        // time with no gaps.
        return now - std::exchange(last_, now);
    }

private:
    const Clock& clock_;
    double last_;
};

// The order of the members matters: they are built from the top and destroyed from the bottom. SDL
// starts before the window and quits after it, the picture goes while the window's GL context
// still exists, the audio device goes before the mixer it was given, and urls_ is there before
// shares_ takes it.
class Frontend {
public:
    Frontend(Engine& engine, const FrontendOptions& options)
        : engine_(engine), options_(options), picture_(engine.world()), sounds_(engine, AudioDevice::kSampleRate), audio_(sounds_.mixer()),
          ads_(engine.part<AdsStandIn>()), shares_(urls_, copyToDesktopClipboard) {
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
        if (auto error = picture_.init(); !error.empty()) return fail(error);
        // A paced window's frames wait for the test, never for the display.
        if (options_.pace) window_.stopVsync();
        Log::info("Window open: {0}{1}", window_.renderer(), window_.vsync() ? ", vsync" : "");
        picture_.loadFont();
        audio_.open();
        // Set before the first scene loads, so that what it starts while loading is queued too.
        ListeningToPlayback listening(engine_.playback());
        InputRouter input(engine_);
        input.canvas().onButtonDown([this] { sounds_.buttonPressed(); });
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

    // Gives 1 only when the final screenshot of a counted run cannot be saved; closing, quitting
    // and running out of frames all give 0.
    int loop(InputRouter& input) {
        const bool fixedSteps = options_.frames.has_value() || options_.pace;
        const double pace = 1.0 / window_.refreshRate();
        Clock clock;
        double last = clock.seconds(), busy = 0;
        int frames = 0;
        while (true) {
            const double frameStart = clock.seconds();
            // Taken before the engine runs, so a frame that changes scene is charged to the scene
            // it began in.
            const std::string scene = engine_.currentScene();
            FrameCost cost;
            // Started before the events are read: the first lap, taken after the engine's frames,
            // counts input as engine time.
            Stopwatch watch(clock);
            if (!pumpEvents(input)) break;
            input.feedDriving();
            double speed = options_.speed;
            std::filesystem::path picture;
            if (options_.pace) {
                const FramePace asked = options_.pace();
                if (asked.next == FramePace::Next::Quit) break;
                // Goes round without running, drawing or counting a frame. Leaving `last` behind
                // does no harm, as paced frames take their length from kFixedFrame.
                if (asked.next == FramePace::Next::ReadInput) continue;
                speed = asked.speed;
                picture = asked.picture;
            }
            // A free run passes on the real time since the previous frame began, which is close to
            // zero for the first. Fixed runs pass 1/60 s however long the drawing took.
            const FrameSlices slices = sliceFrame(fixedSteps ? kFixedFrame : frameStart - last, speed);
            // The start of this frame, not its end, so that the time spent working on it is part
            // of the next step.
            last = frameStart;
            for (int i = 0; i < slices.count; ++i) engine_.runFrame(slices.step);
            if (options_.speed != 1) noteClock();
            updateAfterFrames(engine_, ads_, shares_, sounds_, picture_, urls_, cost, [&] { return watch.lap(); });
            // A frame in which the game quits is neither drawn nor counted.
            if (engine_.app().quitRequested) break;
            int width = 0, height = 0;
            window_.drawableSize(width, height);
            picture_.draw(engine_, width, height, input.canvas());
            // A picture that cannot be saved is reported and the run goes on. The time for saving
            // counts as drawing.
            if (!picture.empty()) saveScreenshot(picture);
            cost.drawing = watch.lap();
            busy += cost.work();
            ++frames;
            if (options_.frames && frames >= *options_.frames) {
                // The last frame of a counted run is never swapped, so it is added here with no
                // wait, and the back buffer still holds it for the screenshot.
                stats_.add(scene, cost);
                if (!options_.screenshot.empty() && !saveScreenshot(options_.screenshot)) return 1;
                break;
            }
            window_.swap();
            // Without vsync (or when it does not wait), wait out the rest of the display's frame.
            if (!fixedSteps) {
                // At 60 Hz a frame that took 6 ms has 10.67 ms left and sleeps 10. Under 2 ms it
                // does not sleep, because SDL_Delay may oversleep. After a swap that waited for
                // vsync there is little or nothing left.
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

    void noteClock() {
        // At 34.2 s this is 3, noted once as 30 s. A frame that jumps over several tens notes only
        // the latest, and the -1 at the start lets 0 s be noted.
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
            // These keys are kept from the game and the overlays.
            if (asksFullscreen(event)) {
                window_.toggleFullscreen();
                continue;
            }
            // handle() stands first so that events after a refusal are still handled; one refusal
            // is enough to close.
            open = input.handle(event, width, height) && open;
        }
        if (!open) engine_.app().quitRequested = true;
        return open;
    }

    // Reads the back buffer, so it has to come after the drawing and before swap(), which leaves
    // that buffer's contents undefined.
    bool saveScreenshot(const std::filesystem::path& file) {
        int width = 0, height = 0;
        window_.drawableSize(width, height);
        std::string error = writePng(file, width, height, window_.readPixels(width, height));
        if (!error.empty()) {
            std::fprintf(stderr, "quellbrook: screenshot: %s\n", error.c_str());
            return false;
        }
        const SceneFrame& shown = picture_.shown();
        // Shadows and particles share one list of quads, so the shadows are the quads that are not
        // particles.
        Log::info("Screenshot of frame {0} in {1} ({2} shapes drawn, {3} culled; {4} shadows, {5} particles)", engine_.frame(),
                  file.string(), shown.drawn(), shown.culled, shown.quads.count() - shown.particles, shown.particles);
        return true;
    }

    Engine& engine_;
    FrontendOptions options_;
    SdlSession sdl_;
    GameWindow window_;
    GamePicture picture_;
    int clockNotes_ = -1;
    GameSounds sounds_;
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
