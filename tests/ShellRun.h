// Runs the shell headless in a scratch copy of its run tree with a script, a fixed clock, speed,
// seed and heap, and collects what it leaves behind.
#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/TestRunTree.h"

namespace kemra::testing {

struct ShellRun {
    std::filesystem::path dir;
    int exitCode = -1;
    std::string stderrText;

    ShellRun() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "kemra-run-XXXXXX").string();
        dir = mkdtemp(tmpl.data());
        platform::testing::FreshShellTree(KEMRA_ASSETS_DIR, KEMRA_RUN_TREE, dir);
    }
    ~ShellRun() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Runs the script text; extra environment settings are added to the fixed ones.
    int run(const std::string& script, const std::map<std::string, std::string>& env = {}) {
        std::ofstream(dir / "script.txt") << script;
        std::map<std::string, std::string> vars = {
            {"KEMRA_SCRIPT", (dir / "script.txt").string()},
            {"KEMRA_DATE", "2026-12-31 10:20:30"},
            {"KEMRA_SPEED", "5000"},
            {"KEMRA_SEED", "1"},
            {"KEMRA_HEAP", "4000000"},
            {"DOS_DRIVES", "C=" + dir.string()},
        };
        for (const auto& [k, v] : env) vars[k] = v;
        std::string cmd = "cd '" + dir.string() + "' && env";
        for (const auto& [k, v] : vars) cmd += " '" + k + "=" + v + "'";
        cmd += " '" + std::string(KEMRA_BINARY) + "' 2>'" + (dir / "stderr.txt").string() + "'";
        int status = std::system(cmd.c_str());
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        stderrText = read("stderr.txt");
        return exitCode;
    }

    std::string read(const std::string& rel) const {
        std::ifstream f(dir / rel, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }

    // Puts a key line of kemra.ini first in its section (an earlier line of the same key wins).
    void setIni(const std::string& section, const std::string& line) const {
        std::string ini = read("kemra.ini");
        const auto at = ini.find("[" + section + "]");
        if (at == std::string::npos) ini += "\r\n[" + section + "]\r\n" + line + "\r\n";
        else ini.insert(ini.find('\n', at) + 1, line + "\r\n");
        std::ofstream(dir / "kemra.ini", std::ios::binary) << ini;
    }
};

inline int CountOf(const std::string& hay, const std::string& needle) {
    int n = 0;
    for (std::size_t at = hay.find(needle); at != std::string::npos; at = hay.find(needle, at + 1)) ++n;
    return n;
}

// The files with the extension (".tmp") anywhere in the run's folder: print files a run left.
inline int FilesWithExtension(const ShellRun& shell, const std::string& ext) {
    int n = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(shell.dir)) n += e.path().extension() == ext;
    return n;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

}  // namespace kemra::testing
