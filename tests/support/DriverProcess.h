#pragma once
// The game binary under the driver, spoken to one line at a time, so a test can read where
// things are before it says what to do next (a player's hands on the controls).
#include "support/LineChild.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <optional>
#include <string>

class DriverProcess {
public:
    // `fileSizeLimit`: the largest file the game may write, in bytes (RLIMIT_FSIZE).
    DriverProcess(const std::filesystem::path& dataDir, const std::filesystem::path& userDir,
                  std::optional<rlim_t> fileSizeLimit = std::nullopt)
        : game_({QB_BINARY, "--headless", "--drive", "--data", dataDir.string(), "--data-dir", userDir.string()}, {}, [fileSizeLimit] {
              if (!fileSizeLimit) return;
              const rlimit limit{*fileSizeLimit, *fileSizeLimit};
              ::setrlimit(RLIMIT_FSIZE, &limit);
          }) {}

    // Ends the input, which ends the session, and waits for the game: its wait status.
    int finish() { return game_.finish(); }

    // Writes a line without waiting for its answer.
    void post(const std::string& line) { game_.post(line); }
    nlohmann::json send(const std::string& line) {
        post(line);
        return nlohmann::json::parse(game_.readLine(), nullptr, false);
    }
    // A command that must be answered ok.
    nlohmann::json ok(const std::string& line) {
        nlohmann::json answer = send(line);
        EXPECT_EQ(answer.value("ok", false), true) << line << " -> " << answer.dump();
        return answer;
    }
    // The same, as the answer's text.
    std::string okLine(const std::string& line) {
        post(line);
        std::string answer = game_.readLine();
        EXPECT_TRUE(answer.starts_with(R"({"ok":true)")) << line << " -> " << answer;
        return answer;
    }

    // Ends the game as a crash or a flat battery would; the destructor collects it.
    void kill() { ::kill(pid(), SIGKILL); }
    pid_t pid() const { return game_.pid(); }

private:
    LineChild game_;
};
