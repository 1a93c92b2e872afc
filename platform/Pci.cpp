/*
 * Answers PCI BIOS queries by walking a folder tree afresh on each call, so nothing is cached
 * between calls. Both services go through ListFunctions, which turns folder names into sorted
 * addresses; one then matches the class file, the other the packed location before reading the
 * config file. A missing tree gives an empty list: the class search reports not found, and a
 * config read yields 0xFFFF.
 */
#include "platform/Pci.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace platform {
namespace fs = std::filesystem;

namespace {

struct Function {
    unsigned bus, device, function;
    fs::path dir;
};

// Parses "0000:BB:DD.F"; only domain 0 can be addressed through BX.
bool ParseAddress(const std::string& name, Function& f) {
    unsigned domain, bus, dev, fn;
    char tail;
    // The trailing %c catches extra text: "0000:00:1f.2" fills exactly 4 fields, while
    // "0000:00:1f.2x" fills 5 and is refused.
    if (std::sscanf(name.c_str(), "%4x:%2x:%2x.%1x%c", &domain, &bus, &dev, &fn, &tail) != 4) return false;
    if (domain != 0 || bus > 0xFF || dev > 0x1F || fn > 7) return false;
    f.bus = bus;
    f.device = dev;
    f.function = fn;
    return true;
}

std::vector<Function> ListFunctions(const std::string& root) {
    std::vector<Function> out;
    std::error_code ec;
    for (fs::directory_iterator it(fs::path(root) / "devices", ec), end; !ec && it != end; it.increment(ec)) {
        Function f{};
        if (!ParseAddress(it->path().filename().string(), f)) continue;
        f.dir = it->path();
        out.push_back(f);
    }
    // Directory order is unspecified, and FindClassCode's index counts in this order.
    std::sort(out.begin(), out.end(), [](const Function& a, const Function& b) {
        return PciLocation(a.bus, a.device, a.function) < PciLocation(b.bus, b.device, b.function);
    });
    return out;
}

bool ReadClass(const fs::path& dir, std::uint32_t& code) {
    std::ifstream in(dir / "class");
    std::string text;
    if (!(in >> text)) return false;
    try {
        std::size_t used = 0;
        unsigned long v = std::stoul(text, &used, 16);
        // Base 16 accepts the 0x prefix, so "0x030000" gives 0x30000; leftover characters reject
        // the text.
        if (used != text.size()) return false;
        code = static_cast<std::uint32_t>(v & 0xFFFFFF);
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

PciBios::PciBios(std::string root) : root_(std::move(root)) {}

PciStatus PciBios::FindClassCode(std::uint32_t class_code, std::uint16_t index, std::uint16_t& location) const {
    unsigned seen = 0;
    for (const Function& f : ListFunctions(root_)) {
        std::uint32_t code;
        if (!ReadClass(f.dir, code) || code != (class_code & 0xFFFFFF)) continue;
        // The index counts matches only: with index 1 the first match is passed over and the
        // second returned.
        if (seen++ == index) {
            location = PciLocation(f.bus, f.device, f.function);
            return kPciSuccessful;
        }
    }
    return kPciDeviceNotFound;
}

PciStatus PciBios::ReadConfigWord(std::uint16_t location, std::uint16_t reg, std::uint16_t& value) const {
    // 0xFE is the last even offset whose two bytes fit in 256.
    if ((reg & 1) != 0 || reg > 0xFE) return kPciBadRegisterNumber;
    for (const Function& f : ListFunctions(root_)) {
        if (PciLocation(f.bus, f.device, f.function) != location) continue;
        std::ifstream in(f.dir / "config", std::ios::binary);
        unsigned char b[2];
        if (!in || !in.seekg(reg) || !in.read(reinterpret_cast<char*>(b), 2)) return kPciBadRegisterNumber;
        value = static_cast<std::uint16_t>(b[0] | (b[1] << 8));  // configuration space is little-endian
        return kPciSuccessful;
    }
    // Nothing answers at an empty slot: the bus floats high, as on the real machine.
    value = 0xFFFF;
    return kPciSuccessful;
}

}  // namespace platform
