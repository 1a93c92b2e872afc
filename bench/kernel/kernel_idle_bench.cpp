// kernel_idle_bench [SECONDS]: starts the shell in its window (DISPLAY must name an X server, such
// as xvfb-run's) in a scratch copy of its run tree, lets it settle, then reports the share of one
// core it used over SECONDS (default 20) of idling. The goal is under 0.3 %.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

// User and system time of a process, in clock ticks (fields 14 and 15 of /proc/PID/stat).
long CpuTicks(pid_t pid) {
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

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 20.0;
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "kernel_idle_bench: no DISPLAY (run it under xvfb-run)\n");
        return 2;
    }
    std::string tmpl = (fs::temp_directory_path() / "kemra-idle-XXXXXX").string();
    const fs::path dir = mkdtemp(tmpl.data());
    fs::copy(KEMRA_RUN_TREE, dir, fs::copy_options::recursive);
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(127);
        const std::string drives = "DOS_DRIVES=C=" + dir.string();
        putenv(const_cast<char*>(drives.c_str()));
        execl(KEMRA_BINARY, KEMRA_BINARY, static_cast<char*>(nullptr));
        _exit(127);
    }
    std::this_thread::sleep_for(std::chrono::seconds(3));  // start-up, fade-in, the first window
    const long hz = sysconf(_SC_CLK_TCK);
    const long before = CpuTicks(pid);
    const auto t0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const long after = CpuTicks(pid);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    std::error_code ec;
    fs::remove_all(dir, ec);
    if (before < 0 || after < 0) {
        std::fprintf(stderr, "kernel_idle_bench: the shell did not keep running\n");
        return 1;
    }
    const double cpu = double(after - before) / double(hz);
    std::printf("idle %.1f s: %.3f s of CPU, %.2f %% of one core (goal: under 0.3 %%)\n", wall, cpu,
                100.0 * cpu / wall);
    return 0;
}
