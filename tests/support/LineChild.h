#pragma once
// A program started by a test and spoken to one line at a time: lines go to its standard input,
// answers come back from its standard output, its standard error goes to a file (or nowhere).
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

class LineChild {
public:
    // `beforeStart` runs in the new process just before the program replaces it.
    LineChild(std::vector<std::string> line, const std::filesystem::path& errors, const std::function<void()>& beforeStart = {}) {
        // Closed on exec, so that no other program a test starts holds this one's input open.
        int toChild[2], fromChild[2];
        if (::pipe2(toChild, O_CLOEXEC) != 0 || ::pipe2(fromChild, O_CLOEXEC) != 0) throw std::runtime_error("no pipes");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(toChild[0], STDIN_FILENO);
            ::dup2(fromChild[1], STDOUT_FILENO);
            if (std::FILE* err = std::fopen(errors.empty() ? "/dev/null" : errors.c_str(), "w")) ::dup2(::fileno(err), STDERR_FILENO);
            for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) ::close(fd);
            if (beforeStart) beforeStart();
            std::vector<char*> argv;
            for (std::string& word : line) argv.push_back(word.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(toChild[0]);
        ::close(fromChild[1]);
        in_ = ::fdopen(toChild[1], "w");
        out_ = ::fdopen(fromChild[0], "r");
    }
    LineChild(const LineChild&) = delete;
    LineChild& operator=(const LineChild&) = delete;
    ~LineChild() { finish(); }

    // Ends its input and waits for it to end: its wait status.
    int finish() {
        if (in_) std::fclose(in_);
        if (out_) std::fclose(out_);
        in_ = out_ = nullptr;
        int status = 0;
        if (pid_ > 0) ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }
    bool running() const { return in_ != nullptr; }
    pid_t pid() const { return pid_; }

    void post(const std::string& line) {
        if (!in_) return;
        std::fputs((line + "\n").c_str(), in_);
        std::fflush(in_);
    }
    // The next line it writes, without its end; empty once it has ended.
    std::string readLine() {
        std::string line;
        if (!out_) return line;
        for (int c = std::fgetc(out_); c != EOF && c != '\n'; c = std::fgetc(out_)) line.push_back(static_cast<char>(c));
        return line;
    }

private:
    pid_t pid_ = -1;
    std::FILE* in_ = nullptr;
    std::FILE* out_ = nullptr;
};
