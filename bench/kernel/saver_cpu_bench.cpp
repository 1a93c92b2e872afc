// saver_cpu_bench [SECONDS]: for each screen saver, starts the shell in its window (DISPLAY must
// name an X server, such as xvfb-run's) in a scratch copy of its run tree with that saver chosen
// and a one-second idle time, waits until it runs, and reports the share of one core it used over
// SECONDS (default 10). A saver is paced by the timer tick: it should sleep, not spin.
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/kernel/ShellCpu.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "saver_cpu_bench: no DISPLAY (run it under xvfb-run)\n");
        return 2;
    }
    int failed = 0;
    for (const char* name : {"Surface3D", "Rain", "Stars", "Black", "Polar", "Salute"}) {
        std::string tmpl = (fs::temp_directory_path() / "kemra-saver-XXXXXX").string();
        const fs::path dir = mkdtemp(tmpl.data());
        fs::copy(KEMRA_RUN_TREE, dir, fs::copy_options::recursive);
        std::string ini;
        {
            std::ifstream f(dir / "kemra.ini", std::ios::binary);
            ini.assign(std::istreambuf_iterator<char>(f), {});
        }
        // The first line of a key in its section holds.
        const auto at = ini.find("[ScreenSaver]");
        const std::string lines = "Name=" + std::string(name) + "\r\nTime=1\r\n";
        if (at == std::string::npos) ini += "\r\n[ScreenSaver]\r\n" + lines;
        else ini.insert(ini.find('\n', at) + 1, lines);
        std::ofstream(dir / "kemra.ini", std::ios::binary) << ini;
        // start-up and fade-in, the idle second, the fade-out
        const kemra::bench::CpuShare r = kemra::bench::MeasureShell(dir, 5, seconds);
        bool started = false;
        {
            std::ifstream f(dir / "kemra.log", std::ios::binary);
            const std::string log((std::istreambuf_iterator<char>(f)), {});
            started = log.find("Starting screen saver: " + std::string(name)) != std::string::npos;
        }
        std::error_code ec;
        fs::remove_all(dir, ec);
        if (!r.Ran || !started) {
            std::fprintf(stderr, "saver_cpu_bench: %s: %s\n", name,
                         r.Ran ? "the saver did not start" : "the shell did not keep running");
            ++failed;
            continue;
        }
        std::printf("%-10s %.1f s: %.3f s of CPU, %.2f %% of one core\n", name, r.Wall, r.Cpu, 100.0 * r.Cpu / r.Wall);
    }
    return failed ? 1 : 0;
}
