#pragma once
// A virtual X display (Xvfb) of its own for a window test, started on a free display number and
// ended with the test. DISPLAY names it while it runs.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

class VirtualDisplay {
public:
    VirtualDisplay() {
        int numbers[2];
        if (::pipe(numbers) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(numbers[0]);
            const std::string fd = std::to_string(numbers[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(numbers[1]);
        std::string number;
        char c = 0;
        while (::read(numbers[0], &c, 1) == 1 && c != '\n') number.push_back(c);
        ::close(numbers[0]);
        if (number.empty()) return;
        name_ = ":" + number;
        ::setenv("DISPLAY", name_.c_str(), 1);
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    ~VirtualDisplay() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    // Empty when Xvfb could not start (Debian package xvfb, installed by tools/install-deps.sh).
    const std::string& name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};
