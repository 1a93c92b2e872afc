// Copies a tree of 10,000 small files (100 folders of 100, 100 to 4000 bytes each) with the file
// manager's job, as its idle handler drives it in 20 ms slices, and with `cp -r`, and prints both
// times. Usage: filer_copy_bench [FILES]
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/DosFs.h"
#include "shell/programs/filer/FileJob.h"

// POSIX leaves it to the program to declare this; RunCp passes it on so that cp gets the same
// environment.
extern char** environ;

namespace fs = std::filesystem;

namespace {

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Runs cp directly, without a shell, and waits for it. Returns its exit code, or -1 if it could
// not be started or was ended by a signal.
int RunCp(const std::string& from, const std::string& to) {
    const char* argv[] = {"cp", "-r", from.c_str(), to.c_str(), nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, "cp", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

int main(int argc, char** argv) {
    // Text that is not a number reads as 0 and is raised to 1.
    const int files = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
    std::string tmpl = (fs::temp_directory_path() / "kemra-filer-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return 1;
    const fs::path root = tmpl;
    const fs::path src = root / "src", job = root / "job", cp = root / "cp";
    fs::create_directories(src / "TREE");
    fs::create_directories(job);
    fs::create_directories(cp);
    int64_t bytes = 0;
    for (int i = 0; i < files; ++i) {
        const fs::path dir = src / "TREE" / ("D" + std::to_string(i / 100));
        fs::create_directories(dir);
        // Sizes run from 100 to 3999 bytes and are the same on each run: file 110 gets 100 + 4070
        // % 3900 = 270.
        const int size = 100 + (i * 37) % 3900;
        std::ofstream(dir / ("F" + std::to_string(i) + ".DAT"), std::ios::binary)
            << std::string(std::size_t(size), 'k');
        bytes += size;
    }
    // Writes the new tree to disk first, so that this work does not fall into the timed copies.
    sync();

    platform::dos::MapDrive('C', src.string());
    platform::dos::MapDrive('D', job.string());
    kemra::TFileJob j;
    // The clock starts before FileJob_Start, so the job's preparation counts as part of its time.
    auto t0 = std::chrono::steady_clock::now();
    const std::string refused = kemra::FileJob_Start(j, kemra::fkCopy, "C:", "D:", {{"TREE", true}});
    if (!refused.empty()) {
        std::fprintf(stderr, "refused: %s\n", refused.c_str());
        return 1;
    }
    // Counts the calls that left work to do; the last call returns false, hence the + 1 in the
    // report.
    int slices = 0;
    while (kemra::FileJob_Run(j, 0.02)) ++slices;
    const double tJob = Seconds(t0);

    t0 = std::chrono::steady_clock::now();
    // The target TREE does not exist yet, so cp creates it as the copy; in an existing folder it
    // would make TREE/TREE.
    const int cpCode = RunCp((src / "TREE").string(), (cp / "TREE").string());
    const double tCp = Seconds(t0);

    // The folder count is rounded up: 250 files fill D0 and D1 and half of D2, which makes 3.
    std::printf("%d files, %.1f MB, %d folders\n", files, double(bytes) / 1e6, (files + 99) / 100);
    std::printf("file manager job: %.3f s (%d idle slices, %d steps, %d failures)\n", tJob, slices + 1, j.CurSteps,
                j.Failures);
    std::printf("cp -r:            %.3f s (exit code %d)\n", tCp, cpCode);
    std::printf("ratio:            %.2f\n", tCp > 0 ? tJob / tCp : 0.0);
    std::error_code ec;
    fs::remove_all(root, ec);
    // Succeeds only if both copies finished without errors, since otherwise the times do not
    // compare the same work.
    return j.Failures == 0 && cpCode == 0 ? 0 : 1;
}
