#include "app/LaunchOptions.h"

#include "engine/Engine.h"

#include <cstdlib>
#include <sstream>

namespace qb {
namespace {

bool isDataDir(const std::filesystem::path& dir) {
    std::error_code ignored;
    return std::filesystem::is_regular_file(dir / "scenes" / "build.json", ignored);
}

} // namespace

std::string launchUsage() {
    return "usage: quellbrook [--headless] [--drive] [--autoplay] [--run-seconds S]\n"
           "                  [--data DIR] [--data-dir DIR] [--settings FILE]\n"
           "                  [--frames N [--screenshot FILE]]\n"
           "  --headless      no window, GPU or sound device\n"
           "  --drive         read automation commands on standard input (with --headless)\n"
           "  --autoplay      the bot plays the game\n"
           "  --run-seconds   stop after that many seconds of game time (headless)\n"
           "  --data DIR      the game's data folder (found by itself otherwise)\n"
           "  --data-dir DIR  the player's data folder (default $XDG_DATA_HOME/quellbrook)\n"
           "  --settings FILE replaces the build's settings file\n"
           "  --frames N      window: stop after N frames of 1/60 s each\n"
           "  --screenshot F  window, with --frames: save the last frame to the PNG file F\n";
}

std::optional<std::string> parseLaunchOptions(const std::vector<std::string>& args, LaunchOptions& out) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](const char* what) -> std::optional<std::string> {
            if (i + 1 >= args.size()) return std::nullopt;
            (void)what;
            return args[++i];
        };
        if (arg == "--headless") {
            out.headless = true;
        } else if (arg == "--drive") {
            out.drive = true;
        } else if (arg == "--autoplay") {
            out.autoplay = true;
        } else if (arg == "--help" || arg == "-h") {
            out.help = true;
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
                if (!(in >> seconds) || !in.eof() || seconds < 0 || seconds > 1e7) return "--run-seconds needs a number of seconds";
                out.runSeconds = seconds;
            }
        } else {
            return "unknown argument '" + arg + "'";
        }
    }
    if (out.drive && !out.headless) return "--drive needs --headless";
    if (out.headless && (out.frames || !out.screenshot.empty())) return "--frames and --screenshot need the window (no --headless)";
    if (!out.screenshot.empty() && !out.frames) return "--screenshot needs --frames";
    return std::nullopt;
}

EngineOptions engineOptions(const LaunchOptions& options) {
    EngineOptions out;
    out.dataDir = options.dataDir;
    out.userDir = options.userDir;
    out.settingsFile = options.settingsFile;
    return out;
}

std::optional<std::filesystem::path> findDataDir(const std::filesystem::path& executable) {
    std::error_code ignored;
    auto exeDir = std::filesystem::weakly_canonical(executable, ignored).parent_path();
    for (const auto& candidate : {exeDir / "data", std::filesystem::path(QB_SOURCE_DATA_DIR),
                                  exeDir.parent_path() / "share" / "quellbrook", std::filesystem::path(QB_INSTALL_DATA_DIR)}) {
        if (isDataDir(candidate)) return candidate;
    }
    return std::nullopt;
}

std::filesystem::path defaultUserDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "quellbrook";
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".local/share/quellbrook";
    return std::filesystem::current_path() / ".quellbrook";
}

} // namespace qb
