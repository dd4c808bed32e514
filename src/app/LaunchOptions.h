#pragma once
// The command line of the game binary.
#include "autoplay/AutoplayPlan.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qb {

struct EngineOptions;

inline constexpr int kLevels = 60;   // the levels `--play` and the autoplay plans can name

struct LaunchOptions {
    bool headless = false;
    bool drive = false;                      // read driver commands on standard input
    bool autoplay = false;                   // let the bot play
    autoplay::AutoplayPlan plan;             // what it plays
    std::optional<double> runSeconds;        // headless: stop after this much game time
    std::filesystem::path dataDir;           // the game's data folder
    std::filesystem::path userDir;           // the player's data folder
    std::filesystem::path settingsFile;      // empty: dataDir/settings.json
    std::optional<int> frames;               // window: stop after this many frames
    std::filesystem::path screenshot;        // window, with --frames: the last frame as PNG
    std::optional<int> playLevel;            // window: open this level at once, skipping the menu
    double speed = 1;                        // window: game seconds per real second (test runs)
    bool paced = false;                      // window: frames run as standard input asks (window tests)
    bool help = false;
};

// Parses the arguments; returns an error message for a bad command line.
std::optional<std::string> parseLaunchOptions(const std::vector<std::string>& args, LaunchOptions& out);
std::string launchUsage();
// A whole number from `low` to `high`, the whole word.
std::optional<int> wholeNumber(const std::string& word, int low, int high);

// What the engine starts with, the same for the window and headless.
EngineOptions engineOptions(const LaunchOptions& options);

// The data folder: beside the binary, in the prefix it was installed into (../share/quellbrook),
// in the source tree it was built from, or in the configured install prefix.
std::optional<std::filesystem::path> findDataDir(const std::filesystem::path& executable);
// $XDG_DATA_HOME/quellbrook, else ~/.local/share/quellbrook.
std::filesystem::path defaultUserDir();

} // namespace qb
