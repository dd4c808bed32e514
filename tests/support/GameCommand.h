#pragma once
// The game binary started from a shell, as a person starts it, its streams in files.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

struct GameCommand {
    std::string arguments{};                                // "--headless --drive"
    std::filesystem::path data = QB_SOURCE_DATA_DIR;
    std::filesystem::path userDir{};
    std::filesystem::path settings{};                       // the build's when empty
    std::filesystem::path input = "/dev/null";
    std::filesystem::path out = "/dev/null";
    std::filesystem::path err = "/dev/null";

    // Test folders hold no quote, so single quotes keep each path one word.
    std::string line() const {
        std::string line;
        const auto add = [&line](std::string_view prefix, const std::filesystem::path& path) {
            line.append(prefix).append("'").append(path.string()).append("'");
        };
        add("", QB_BINARY);
        line.append(" ").append(arguments);
        add(" --data ", data);
        add(" --data-dir ", userDir);
        if (!settings.empty()) add(" --settings ", settings);
        add(" < ", input);
        add(" > ", out);
        add(" 2> ", err);
        return line;
    }
    // The shell's status, for WIFEXITED and WEXITSTATUS.
    int run() const { return std::system(line().c_str()); }
};

// The game driven over `lines` (one command a line) on the player's folder `userDir`, with the
// build's settings file and `overrides` merged into it; its files go in `scratch`. One parsed
// answer a line (discarded where it is not JSON); the game must end well.
inline std::vector<nlohmann::json> driveWithSettings(const std::filesystem::path& scratch, const std::filesystem::path& userDir,
                                                     const std::string& lines, const nlohmann::json& overrides) {
    nlohmann::json settings = nlohmann::json::parse(std::ifstream(std::filesystem::path(QB_SOURCE_DATA_DIR) / "settings.json"));
    settings.merge_patch(overrides);
    const GameCommand game{.arguments = "--headless --drive",
                           .userDir = userDir,
                           .settings = scratch / "settings.json",
                           .input = scratch / "input.txt",
                           .out = scratch / "answers.txt",
                           .err = scratch / "stderr.txt"};
    std::ofstream(game.settings) << settings.dump();
    std::ofstream(game.input) << lines;
    const int status = game.run();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::vector<nlohmann::json> answers;
    std::ifstream in(game.out);
    for (std::string line; std::getline(in, line);) answers.push_back(nlohmann::json::parse(line, nullptr, false));
    return answers;
}
