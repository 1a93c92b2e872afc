// PCI BIOS stand-in: the two int 1Ah services the adapter scanner calls (find a device by
// class code, read a configuration word), answered from a sysfs-shaped folder tree
// (<root>/devices/DDDD:BB:DD.F/{class,config}). The root is /sys/bus/pci on Linux; tests
// point it at a fake tree.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

// Return codes of the PCI BIOS (the value it leaves in AH).
enum PciStatus : std::uint8_t {
    kPciSuccessful = 0x00,
    kPciDeviceNotFound = 0x86,
    kPciBadRegisterNumber = 0x87,
};

// Location as the BIOS reports it in BX: bus in bits 15-8, device in 7-3, function in 2-0.
constexpr std::uint16_t PciLocation(unsigned bus, unsigned device, unsigned function) {
    return static_cast<std::uint16_t>(((bus & 0xFF) << 8) | ((device & 0x1F) << 3) | (function & 7));
}

class PciBios {
public:
    explicit PciBios(std::string root = "/sys/bus/pci");

    const std::string& root() const { return root_; }

    // Function B103h: the index-th function (0 = first, in bus/device/function order) whose
    // 24-bit class code (class, subclass, programming interface) equals class_code.
    // On success location receives its BX value.
    PciStatus FindClassCode(std::uint32_t class_code, std::uint16_t index, std::uint16_t& location) const;

    // Function B109h: the 16-bit word at the even offset reg of the function's configuration
    // space. An odd or out-of-range offset, or a space that cannot be read that far, gives
    // kPciBadRegisterNumber.
    PciStatus ReadConfigWord(std::uint16_t location, std::uint16_t reg, std::uint16_t& value) const;

private:
    std::string root_;
};

}  // namespace platform
