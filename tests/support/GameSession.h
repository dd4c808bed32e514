#pragma once
// One driver session of the game binary on the real data folder: the commands are written to a
// file, piped into `quellbrook --headless --drive`, and the answers read back, one JSON each.
#include "support/GameCommand.h"
#include "support/TempDir.h"

#include <nlohmann/json.hpp>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

class GameSession {
public:
    // Returns the index of the command's answer.
    std::size_t add(std::string command) {
        commands_.push_back(std::move(command));
        return commands_.size() - 1;
    }
    std::size_t size() const { return commands_.size(); }

    // Runs the session with `userDir` as the player's folder.
    void run(const std::filesystem::path& userDir) {
        const auto input = scratch_.path() / "session.txt";
        const auto out = scratch_.path() / "answers.txt";
        const auto err = scratch_.path() / "stderr.txt";
        std::ofstream script(input);
        for (const auto& command : commands_) script << command << "\n";
        script.close();
        const int raw =
            GameCommand{.arguments = "--headless --drive", .userDir = userDir, .input = input, .out = out, .err = err}.run();
        status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        answers.clear();
        std::ifstream in(out);
        for (std::string answer; std::getline(in, answer);) answers.push_back(nlohmann::json::parse(answer, nullptr, false));
        std::stringstream text;
        text << std::ifstream(err).rdbuf();
        log = text.str();
    }
    const nlohmann::json& answer(std::size_t index) const { return answers.at(index); }

    int status = -1;
    std::vector<nlohmann::json> answers;
    std::string log;   // standard error

private:
    std::vector<std::string> commands_;
    TempDir scratch_;
};
