#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "desktop/Desktop.h"
#include "platform/DosFs.h"

namespace fs = std::filesystem;

// Emptying the driver folder removes its files, hidden ones too, and nothing outside it: not its
// subfolders, not what a link in it points to.
TEST(QevoNetwork, EmptyingDriverFolderStaysInside) {
    fs::path root = fs::temp_directory_path() / ("qevo_nic_" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::path nic = root / "deskapps" / "tcpipnet" / "nic";
    fs::create_directories(nic / "sub");
    for (const char* n : {"PKT.COM", ".hidden", "start.bat", "readme"}) std::ofstream(nic / n) << "x";
    std::ofstream(nic / "sub" / "keep.txt") << "x";
    std::ofstream(root / "outside.txt") << "precious";
    fs::create_symlink(root / "outside.txt", nic / "link.txt");
    platform::dos::MapDrive('C', root.string());
    platform::dos::SetCurrentDrive('C');
    qevo::empty_nic_folder();
    for (const char* n : {"PKT.COM", ".hidden", "start.bat", "readme"}) EXPECT_FALSE(fs::exists(nic / n)) << n;
    EXPECT_TRUE(fs::exists(nic / "sub" / "keep.txt"));
    std::ifstream in(root / "outside.txt");
    std::string text;
    in >> text;
    EXPECT_EQ(text, "precious");
    platform::dos::UnmapAllDrives();
    fs::remove_all(root);
}
