#pragma once
// The game binary under the driver, spoken to one line at a time, so a test can read where
// things are before it says what to do next (a player's hands on the controls).
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

class DriverProcess {
public:
    // `fileSizeLimit`: the largest file the game may write, in bytes (RLIMIT_FSIZE).
    DriverProcess(const std::filesystem::path& dataDir, const std::filesystem::path& userDir,
                  std::optional<rlim_t> fileSizeLimit = std::nullopt) {
        // Closed on exec, so no other program a test starts holds the game's input open.
        int toGame[2], fromGame[2];
        if (::pipe2(toGame, O_CLOEXEC) != 0 || ::pipe2(fromGame, O_CLOEXEC) != 0) throw std::runtime_error("no pipes");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(toGame[0], STDIN_FILENO);
            ::dup2(fromGame[1], STDOUT_FILENO);
            std::FILE* quiet = std::fopen("/dev/null", "w");
            if (quiet) ::dup2(::fileno(quiet), STDERR_FILENO);
            for (int fd : {toGame[0], toGame[1], fromGame[0], fromGame[1]}) ::close(fd);
            if (fileSizeLimit) {
                const rlimit limit{*fileSizeLimit, *fileSizeLimit};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
            ::execl(QB_BINARY, QB_BINARY, "--headless", "--drive", "--data", dataDir.c_str(), "--data-dir", userDir.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(toGame[0]);
        ::close(fromGame[1]);
        in_ = ::fdopen(toGame[1], "w");
        out_ = ::fdopen(fromGame[0], "r");
    }
    DriverProcess(const DriverProcess&) = delete;
    DriverProcess& operator=(const DriverProcess&) = delete;
    ~DriverProcess() { finish(); }

    // Ends the input, which ends the session, and waits for the game: its wait status.
    int finish() {
        if (in_) std::fclose(in_);
        if (out_) std::fclose(out_);
        in_ = out_ = nullptr;
        int status = 0;
        if (pid_ > 0) ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }

    // Writes a line without waiting for its answer.
    void post(const std::string& line) {
        std::fputs((line + "\n").c_str(), in_);
        std::fflush(in_);
    }
    nlohmann::json send(const std::string& line) {
        post(line);
        std::string answer;
        for (int c = std::fgetc(out_); c != EOF && c != '\n'; c = std::fgetc(out_)) answer.push_back(static_cast<char>(c));
        return nlohmann::json::parse(answer, nullptr, false);
    }
    // A command that must be answered ok.
    nlohmann::json ok(const std::string& line) {
        nlohmann::json answer = send(line);
        EXPECT_EQ(answer.value("ok", false), true) << line << " -> " << answer.dump();
        return answer;
    }

    // Ends the game as a crash or a flat battery would; the destructor collects it.
    void kill() { ::kill(pid_, SIGKILL); }

private:
    pid_t pid_ = -1;
    std::FILE* in_ = nullptr;
    std::FILE* out_ = nullptr;
};
