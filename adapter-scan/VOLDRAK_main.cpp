// VOLDRAK: names the first Ethernet controller on the PCI bus from pci.dbn in the current folder.
#include <iostream>

#include "adapter-scan/AdapterScan.h"

int main() {
    platform::PciBios bios;
    std::string error;
    std::optional<std::string> dbn = adapterscan::ReadFile("pci.dbn", error);
    int status = adapterscan::Scan(bios, dbn, error, std::cout);
    std::cout.flush();
    return std::cout ? status : 1;
}
