// An X server of the test's own: tests run in parallel on one shared display, where another
// test's window may lie over ours and spoil a screenshot. Each test process that draws starts
// its own virtual server once and points DISPLAY at it, for itself and the programs it starts.
#pragma once
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace diary::testing {

inline pid_t& private_display_pid() {
    static pid_t pid = -1;
    return pid;
}

inline void stop_private_display() {
    pid_t pid = private_display_pid();
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        private_display_pid() = -1;
    }
}

// Starts the server (once); false when it could not be started (DISPLAY is then left as it was).
inline bool use_private_display() {
    if (private_display_pid() > 0) return true;
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 3);
        if (fds[0] != 3) close(fds[0]);
        if (fds[1] != 3) close(fds[1]);
        int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, 2);
        execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (pid < 0 || number.empty()) {
        if (pid > 0) waitpid(pid, nullptr, 0);
        return false;
    }
    private_display_pid() = pid;
    setenv("DISPLAY", (":" + number).c_str(), 1);
    std::atexit(stop_private_display);
    return true;
}

}  // namespace diary::testing
