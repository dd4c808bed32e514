/*
 * Turns the command line into a LaunchOptions, derives the engine's options from it, and finds the
 * folders for game and player data. parseLaunchOptions walks the words once, filling its output as
 * it goes, and checks which options go together only after the last word, so their order does not
 * matter to those rules. An empty result means success; when an error text comes back, the output
 * may already be partly filled.
 */
#include "app/LaunchOptions.h"

#include "engine/Engine.h"

#include <cstdlib>
#include <sstream>

namespace qb {
namespace {

// The texts in parseLaunchOptions and launchUsage spell out 5, 20 and 60 as digits, so a change to
// these limits or to kLevels must be made there too.
constexpr int kTractors = 5;
constexpr int kMostSpeed = 20;

// FIRST-LAST, both levels, in order.
bool parseLevelRange(const std::string& word, autoplay::AutoplayPlan& plan) {
    // Splits at the first dash: 3-12 gives 3 and 12, while 3--5 leaves -5 for the second half,
    // which is below 1 and refused. The plan is written only once both ends have passed, so a bad
    // range leaves it as it was.
    const auto dash = word.find('-');
    if (dash == std::string::npos) return false;
    auto first = wholeNumber(word.substr(0, dash), 1, kLevels), last = wholeNumber(word.substr(dash + 1), 1, kLevels);
    if (!first || !last || *first > *last) return false;
    plan.first = *first;
    plan.last = *last;
    return true;
}

// A folder counts only when it holds scenes/build.json, so an unrelated folder named data beside
// the binary is passed over. With the error code a failed lookup answers false instead of
// throwing, and the search goes on.
bool isDataDir(const std::filesystem::path& dir) {
    std::error_code ignored;
    return std::filesystem::is_regular_file(dir / "scenes" / "build.json", ignored);
}

} // namespace

std::optional<int> wholeNumber(const std::string& word, int low, int high) {
    std::istringstream in(word);
    int value = 0;
    // The eof test demands that the number used up the word: 12 passes, 12x stops before the x and
    // 1.5 before the point. An empty word or a number too large for int fails the extraction
    // itself.
    if (!(in >> value) || !in.eof() || value < low || value > high) return std::nullopt;
    return value;
}

std::string launchUsage() {
    return "usage: quellbrook [--headless] [--drive] [--run-seconds S]\n"
           "                  [--autoplay [--level N | --campaign [FIRST-LAST]] [--tractor K]]\n"
           "                  [--data DIR] [--data-dir DIR] [--settings FILE]\n"
           "                  [--frames N [--screenshot FILE]] [--play N] [--speed X] [--paced]\n"
           "  --headless      no window, GPU or sound device\n"
           "  --drive         read automation commands on standard input (with --headless)\n"
           "  --autoplay      the built-in player plays from the menu on: headless as fast as it can,\n"
           "                  in the window at real speed; exit status 0 when it won every level asked for\n"
           "  --level N       with --autoplay: level N only\n"
           "  --campaign F-L  with --autoplay: levels F to L in a row (the default: 1-60)\n"
           "  --tractor K     with --autoplay: play with tractor K of the garage (1-5, default 1)\n"
           "  --run-seconds   stop after that many seconds of game time (headless)\n"
           "  --data DIR      the game's data folder (found by itself otherwise)\n"
           "  --data-dir DIR  the player's data folder (default $XDG_DATA_HOME/quellbrook)\n"
           "  --settings FILE replaces the build's settings file\n"
           "  --frames N      window: stop after N frames of 1/60 s each\n"
           "  --screenshot F  window, with --frames: save the last frame to the PNG file F\n"
           "  --play N        window: open level N at once, skipping the menu\n"
           "  --speed X       window: the game runs X times as fast as real time (1-20, for tests)\n"
           "  --paced         window: frames run only as standard input asks, each line answered\n"
           "                  with what is on show (for tests; see docs/window.md)\n";
}

std::optional<std::string> parseLaunchOptions(const std::vector<std::string>& args, LaunchOptions& out) {
    std::string autoplayOnly;   // the last option that needs --autoplay
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](const char* what) -> std::optional<std::string> {
            if (i + 1 >= args.size()) return std::nullopt;
            (void)what;
            // Stepping i here keeps the loop from reading the value as an option of its own.
            return args[++i];
        };
        if (arg == "--headless") {
            out.headless = true;
        } else if (arg == "--drive") {
            out.drive = true;
        } else if (arg == "--autoplay") {
            out.autoplay = true;
        } else if (arg == "--level" || arg == "--tractor") {
            const bool level = arg == "--level";
            auto v = value(arg.c_str());
            auto number = v ? wholeNumber(*v, 1, level ? kLevels : kTractors) : std::nullopt;
            if (!number) return arg + (level ? " needs a level from 1 to 60" : " needs a tractor from 1 to 5");
            // One level is a range of one: --level 7 sets both ends to 7. --campaign writes the
            // same two fields, so the later of the two on the line wins.
            if (level) out.plan.first = out.plan.last = *number;
            else out.plan.tractor = *number;
            autoplayOnly = arg;
        } else if (arg == "--campaign") {
            // The range is optional: the whole campaign without one.
            if (i + 1 < args.size() && !args[i + 1].starts_with("--")) {
                // The next word is taken as the range unless it starts with two dashes, so a word
                // that is no range is an error and is not skipped.
                if (!parseLevelRange(args[++i], out.plan)) return "--campaign needs levels FIRST-LAST from 1 to 60, in order";
            } else {
                out.plan.first = 1;
                out.plan.last = kLevels;
            }
            autoplayOnly = arg;
        } else if (arg == "--help" || arg == "-h") {
            out.help = true;
        } else if (arg == "--play") {
            auto v = value(arg.c_str());
            auto number = v ? wholeNumber(*v, 1, kLevels) : std::nullopt;
            if (!number) return "--play needs a level from 1 to 60";
            out.playLevel = *number;
        } else if (arg == "--speed") {
            auto v = value(arg.c_str());
            auto times = v ? wholeNumber(*v, 1, kMostSpeed) : std::nullopt;
            if (!times) return "--speed needs a whole number from 1 to 20";
            out.speed = *times;
        } else if (arg == "--paced") {
            out.paced = true;
        } else if (arg == "--frames" || arg == "--screenshot") {
            auto v = value(arg.c_str());
            if (!v) return arg + " needs a value";
            if (arg == "--screenshot") out.screenshot = *v;
            if (arg == "--frames") {
                std::istringstream in(*v);
                int frames = 0;
                if (!(in >> frames) || !in.eof() || frames < 1) return "--frames needs a number of frames, 1 or more";
                out.frames = frames;
            }
        } else if (arg == "--data" || arg == "--data-dir" || arg == "--settings" || arg == "--run-seconds") {
            auto v = value(arg.c_str());
            if (!v) return arg + " needs a value";
            if (arg == "--data") out.dataDir = *v;
            if (arg == "--data-dir") out.userDir = *v;
            if (arg == "--settings") out.settingsFile = *v;
            if (arg == "--run-seconds") {
                std::istringstream in(*v);
                double seconds = -1;
                // Zero is allowed: the plain headless loop then ends before its first frame.
                if (!(in >> seconds) || !in.eof() || seconds < 0 || seconds > 1e7) return "--run-seconds needs a number of seconds";
                out.runSeconds = seconds;
            }
        } else {
            return "unknown argument '" + arg + "'";
        }
    }
    // The rules are tried in this order and the first one broken gives the message: --screenshot
    // with --headless is refused for the window before a missing --frames is looked at.
    if (out.drive && !out.headless) return "--drive needs --headless";
    if (!autoplayOnly.empty() && !out.autoplay) return autoplayOnly + " needs --autoplay";
    if (out.autoplay && out.drive) return "--autoplay and --drive cannot go together";
    if (out.headless && (out.frames || !out.screenshot.empty())) return "--frames and --screenshot need the window (no --headless)";
    if (!out.screenshot.empty() && !out.frames) return "--screenshot needs --frames";
    // Speed has no unset state, so --speed 1 with --headless passes just like the default.
    if (out.headless && (out.playLevel || out.speed != 1)) return "--play and --speed need the window (no --headless)";
    if (out.autoplay && out.playLevel) return "--autoplay and --play cannot go together";
    if (out.paced && (out.headless || out.autoplay || out.frames)) return "--paced needs the window, without --autoplay or --frames";
    return std::nullopt;
}

// Only the three paths cross over; the other engine options keep their defaults.
EngineOptions engineOptions(const LaunchOptions& options) {
    EngineOptions out;
    out.dataDir = options.dataDir;
    out.userDir = options.userDir;
    out.settingsFile = options.settingsFile;
    return out;
}

std::optional<std::filesystem::path> findDataDir(const std::filesystem::path& executable) {
    std::error_code ignored;
    // Symbolic links are resolved first, so a link to the binary leads to the real file's folder.
    // For /opt/qb/bin/quellbrook the first two places are /opt/qb/bin/data and
    // /opt/qb/share/quellbrook.
    auto exeDir = std::filesystem::weakly_canonical(executable, ignored).parent_path();
    // An installed binary takes its prefix's data before the source tree it was built from.
    for (const auto& candidate : {exeDir / "data", exeDir.parent_path() / "share" / "quellbrook",
                                  std::filesystem::path(QB_SOURCE_DATA_DIR), std::filesystem::path(QB_INSTALL_DATA_DIR)}) {
        if (isDataDir(candidate)) return candidate;
    }
    return std::nullopt;
}

std::filesystem::path defaultUserDir() {
    // A variable set to the empty string counts as unset; used as it is, it would give a path
    // relative to the current folder.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "quellbrook";
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".local/share/quellbrook";
    return std::filesystem::current_path() / ".quellbrook";
}

} // namespace qb
