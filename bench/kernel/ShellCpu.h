// The shell's CPU use in its window (DISPLAY must name an X server, such as xvfb-run's), for the
// benchmarks that watch it idle or show a screen saver.
#pragma once
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace kemra::bench {

// User and system time of a process, in clock ticks (fields 14 and 15 of /proc/PID/stat); -1 when
// the process is gone.
inline long CpuTicks(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(f)), {});
    const auto close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream rest(text.substr(close + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) utime = std::stol(field);
        if (i == 15) stime = std::stol(field);
    }
    return utime + stime;
}

struct CpuShare {
    double Wall = 0, Cpu = 0;  // seconds
    bool Ran = false;          // false when the shell did not keep running
};

// Starts the shell in Dir (its drive C:), lets it settle, and measures the CPU it uses over Seconds.
inline CpuShare MeasureShell(const std::filesystem::path& Dir, double Settle, double Seconds) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(Dir.c_str()) != 0) _exit(127);
        const std::string drives = "DOS_DRIVES=C=" + Dir.string();
        putenv(const_cast<char*>(drives.c_str()));
        execl(KEMRA_BINARY, KEMRA_BINARY, static_cast<char*>(nullptr));
        _exit(127);
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(Settle));
    const long hz = sysconf(_SC_CLK_TCK);
    const long before = CpuTicks(pid);
    const auto t0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(Seconds));
    const long after = CpuTicks(pid);
    CpuShare r;
    r.Wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    r.Ran = before >= 0 && after >= 0;
    r.Cpu = double(after - before) / double(hz);
    return r;
}

}  // namespace kemra::bench
