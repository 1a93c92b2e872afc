// kernel_idle_bench [SECONDS]: starts the shell in its window (DISPLAY must name an X server, such
// as xvfb-run's) in a scratch copy of its run tree, lets it settle, then reports the share of one
// core it used over SECONDS (default 20) of idling. The goal is under 0.3 %.
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/kernel/ShellCpu.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::atof(argv[1]) : 20.0;
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "kernel_idle_bench: no DISPLAY (run it under xvfb-run)\n");
        return 2;
    }
    std::string tmpl = (fs::temp_directory_path() / "kemra-idle-XXXXXX").string();
    const fs::path dir = mkdtemp(tmpl.data());
    fs::copy(KEMRA_RUN_TREE, dir, fs::copy_options::recursive);
    // start-up, fade-in, the first window
    const kemra::bench::CpuShare r = kemra::bench::MeasureShell(dir, 3, seconds);
    std::error_code ec;
    fs::remove_all(dir, ec);
    if (!r.Ran) {
        std::fprintf(stderr, "kernel_idle_bench: the shell did not keep running\n");
        return 1;
    }
    std::printf("idle %.1f s: %.3f s of CPU, %.2f %% of one core (goal: under 0.3 %%)\n", r.Wall, r.Cpu,
                100.0 * r.Cpu / r.Wall);
    return 0;
}
