// A fresh drive C: for a test that runs a whole program: the settings and other text files as the
// source assets hold them, and from the run tree only what the build generates there (fonts,
// pictures, cursors, tables). What an interactive session left in the run tree (a changed ini file,
// window positions, screenshots, logs) never reaches a test.
#pragma once
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <initializer_list>
#include <string>

namespace platform::testing {

inline void FreshRunTree(const std::filesystem::path& assets, const std::filesystem::path& runTree,
                         const std::filesystem::path& dest, std::initializer_list<const char*> generated) {
    namespace fs = std::filesystem;
    fs::create_directories(dest);
    fs::copy(assets, dest, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    for (const auto& e : fs::recursive_directory_iterator(runTree)) {
        if (!e.is_regular_file()) continue;
        std::string ext = e.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        if (std::none_of(generated.begin(), generated.end(), [&](const char* g) { return ext == g; })) continue;
        const fs::path to = dest / fs::relative(e.path(), runTree);
        if (fs::exists(to)) continue;  // the source's own file holds
        fs::create_directories(to.parent_path());
        fs::copy_file(e.path(), to);
    }
}

// The files the shell's build generates into its run tree, by extension.
inline void FreshShellTree(const std::filesystem::path& assets, const std::filesystem::path& runTree,
                           const std::filesystem::path& dest) {
    FreshRunTree(assets, runTree, dest, {".raf", ".chr", ".bmp", ".cur", ".kod", ".kbd", ".pal", ".gif", ".jpg"});
    // Generated too, though other .dat files there are what a session left (autoexec.dat, winpos.dat).
    namespace fs = std::filesystem;
    if (fs::exists(runTree / "pntlogo.dat") && !fs::exists(dest / "pntlogo.dat"))
        fs::copy_file(runTree / "pntlogo.dat", dest / "pntlogo.dat");
}

}  // namespace platform::testing
