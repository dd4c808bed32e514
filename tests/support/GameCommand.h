#pragma once
// The game binary started from a shell, as a person starts it, its streams in files.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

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
