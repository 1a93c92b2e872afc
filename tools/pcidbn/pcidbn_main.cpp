// pcidbn: writes the adapter scanner's pci.dbn from a pci.ids file.
//   pcidbn /usr/share/misc/pci.ids out/pci.dbn
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "tools/pcidbn/PciIdsToDbn.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: pcidbn PCI.IDS PCI.DBN\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "pcidbn: cannot read %s\n", argv[1]);
        return 1;
    }
    std::string ids((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string dbn = pcidbn::PciIdsToDbn(ids);

    // Written beside the target and renamed over it, so a failed run leaves the old file.
    const std::string target = argv[2];
    const std::string temp = target + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(dbn.data(), static_cast<std::streamsize>(dbn.size()));
        out.close();
        if (!out) {
            std::fprintf(stderr, "pcidbn: cannot write %s\n", temp.c_str());
            std::remove(temp.c_str());
            return 1;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        std::fprintf(stderr, "pcidbn: cannot replace %s: %s\n", target.c_str(), ec.message().c_str());
        std::remove(temp.c_str());
        return 1;
    }
    return 0;
}
