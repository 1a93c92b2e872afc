/*
 * Asks the PCI BIOS for the first Ethernet controller, reads its vendor and device IDs and prints
 * them with names from a text database. ReadFile fetches the database's bytes beforehand; Scan is
 * handed either those bytes or the reason they are missing. Once the IDs are known, Scan passes
 * them to LookUpNames, which compares line starts with the keys built here. No state is kept
 * between calls.
 */
#include "adapter-scan/AdapterScan.h"

#include "platform/HostFile.h"

#include <cstring>
#include <cstdio>
#include <ostream>

namespace adapterscan {

std::string HexId(std::uint16_t id) {
    // Sixteen bits give at most four digits, so they fit with the closing null.
    char buf[8];
    std::snprintf(buf, sizeof buf, "%X", static_cast<unsigned>(id));
    return buf;
}

std::string PaddedHexId(std::uint16_t id) {
    std::string s = HexId(id);
    // HexId returns one to four digits, so the subtraction cannot wrap: "1A0" gets one zero, and
    // ID 0 turns from "0" into "0000".
    return std::string(4 - s.size(), '0') + s;
}

std::string VendorKey(std::uint16_t vendor) { return "v " + PaddedHexId(vendor); }

std::string DeviceKey(std::uint16_t vendor, std::uint16_t device) {
    return "d " + PaddedHexId(vendor) + PaddedHexId(device);
}

namespace {

// Lines may come with DOS line ends and stray blanks around them.
std::string_view Trim(std::string_view s) {
    const char* ws = " \t\r\n";
    std::size_t b = s.find_first_not_of(ws);
    // A blank line must leave here, since substr would throw when given npos as its start.
    if (b == std::string_view::npos) return {};
    return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

}  // namespace

AdapterNames LookUpNames(std::string_view dbn, std::uint16_t vendor, std::uint16_t device) {
    const std::string vkey = VendorKey(vendor), dkey = DeviceKey(vendor, device);
    AdapterNames names;
    std::size_t pos = 0;
    while (pos < dbn.size()) {
        std::size_t end = dbn.find('\n', pos);
        // The last line may lack a line end; it then runs to the end of the bytes, and pos steps
        // past the size and ends the loop.
        if (end == std::string_view::npos) end = dbn.size();
        std::string_view line = Trim(dbn.substr(pos, end - pos));
        pos = end + 1;
        // The name starts after the key and one blank; a line that holds only the key names nothing.
        if (line.substr(0, 6) == vkey) names.vendor = std::string(line.size() > 7 ? line.substr(7) : "");
        // A device key carries its vendor too, so the lookup needs no memory of which vendor's
        // section it is in.
        if (line.substr(0, 10) == dkey) names.device = std::string(line.size() > 11 ? line.substr(11) : "");
    }
    return names;
}

ExitStatus Scan(const platform::PciBios& bios, const std::optional<std::string>& dbn, std::string_view dbn_error,
                std::ostream& out) {
    std::uint16_t bx = 0;
    platform::PciStatus st = bios.FindClassCode(kEthernetClass, 0, bx);
    if (st != platform::kPciSuccessful) {
        out << kCannotFind << "\n"
            << "Error reading PCI class code: ";
        if (st == platform::kPciDeviceNotFound) out << HexId(st) << " = device not found ";
        else out << static_cast<unsigned>(st);
        out << "\n";
        return kNotFound;
    }
    // bx packs the address as eight bits of bus, five of device and three of function: 0x0229 is
    // bus 2, device 5, function 1.
    const unsigned bus = bx >> 8, dev = (bx >> 3) & 0x1F, fn = bx & 7;

    std::uint16_t vendor = 0, device = 0;
    if (bios.ReadConfigWord(bx, 0, vendor) != platform::kPciSuccessful) {
        out << "Error reading vendor ID\n";
        return kNotFound;
    }
    if (bios.ReadConfigWord(bx, 2, device) != platform::kPciSuccessful) {
        out << "Error reading device ID\n";
        return kNotFound;
    }
    if (static_cast<std::uint16_t>(vendor + device + bx) == 0) {
        out << kCannotFind << "\n";
        return kNotFound;
    }

    // Printed only after both IDs were read, so a failed scan shows its error without this
    // heading.
    out << "\nVOLDRAK has determined the following network adapter from reading the PCI bus:\n\n"
        << "Bus: " << bus << " Device: " << dev << " Function: " << fn << "\n\n\n";

    // Without a database the address and the bare IDs are still reported, under an exit status of
    // their own.
    if (!dbn) {
        out << "PCI vendor: " << HexId(vendor) << "\nPCI device: " << HexId(device) << "\n"
            << "Cannot name the adapter: pci.dbn cannot be read";
        if (!dbn_error.empty()) out << " (" << dbn_error << ")";
        out << ".\n";
        return kNoDatabase;
    }
    AdapterNames names = LookUpNames(*dbn, vendor, device);
    out << "PCI vendor: " << HexId(vendor) << " = " << names.vendor << "\n"
        << "PCI device: " << HexId(device) << " = " << names.device << "\n";
    return kFound;
}

std::optional<std::string> ReadFile(const std::string& path, std::string& error) {
    // A folder opens but cannot be read, and that is a plain error here too.
    std::string data;
    int err = 0;
    if (!platform::ReadHostFile(path, data, err)) {
        error = std::strerror(err);
        return std::nullopt;
    }
    return data;
}

}  // namespace adapterscan
