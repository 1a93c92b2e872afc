// VOLDRAK's work: find the first Ethernet controller through the PCI BIOS, print where it
// sits, and name its vendor and device from pci.dbn.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Pci.h"

namespace adapterscan {

// Exit statuses: 0 only when an adapter was found and the database could be read.
enum ExitStatus { kFound = 0, kNotFound = 1, kNoDatabase = 2 };

inline constexpr std::uint32_t kEthernetClass = 0x020000;
inline constexpr const char* kCannotFind =
    "Cannot find Network adapter - Remark: This program will not run under Windows!";

// Upper-case hexadecimal without leading zeros ("1A0") and padded to four digits ("01A0").
std::string HexId(std::uint16_t id);
std::string PaddedHexId(std::uint16_t id);
std::string VendorKey(std::uint16_t vendor);                        // "v 10EC"
std::string DeviceKey(std::uint16_t vendor, std::uint16_t device);  // "d 10EC8139"

struct AdapterNames {
    std::string vendor;
    std::string device;
};

// Looks both names up in the bytes of a pci.dbn; a later matching line replaces an earlier one,
// a missing entry leaves its name empty.
AdapterNames LookUpNames(std::string_view dbn, std::uint16_t vendor, std::uint16_t device);

// The whole scan, printed to out. dbn holds the database's bytes, or nothing when it could
// not be read (dbn_error says why).
ExitStatus Scan(const platform::PciBios& bios, const std::optional<std::string>& dbn, std::string_view dbn_error,
                std::ostream& out);

// Reads a whole file; nothing (and the reason in error) when it cannot be read.
std::optional<std::string> ReadFile(const std::string& path, std::string& error);

}  // namespace adapterscan
