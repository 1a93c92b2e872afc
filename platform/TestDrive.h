// A scratch host folder mapped as drive C: for the length of one test.
#pragma once
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/DosFs.h"

namespace platform::testing {

class ScratchDrive {
public:
    ScratchDrive() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "kemra-drive-XXXXXX").string();
        root_ = mkdtemp(tmpl.data()) ? tmpl : std::string();
        dos::UnmapAllDrives();
        dos::MapDrive('C', root_);
        dos::SetCurrentDrive('C');
        dos::ChDir("C:\\");
    }
    ~ScratchDrive() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    const std::string& root() const { return root_; }
    std::string host(const std::string& rel) const { return root_ + "/" + rel; }
    void write(const std::string& rel, const std::string& data) const {
        auto p = std::filesystem::path(host(rel));
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << data;
    }
    void mkdir(const std::string& rel) const { std::filesystem::create_directories(host(rel)); }
    std::string read(const std::string& rel) const {
        std::ifstream f(host(rel), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }

private:
    std::string root_;
};

}  // namespace platform::testing
