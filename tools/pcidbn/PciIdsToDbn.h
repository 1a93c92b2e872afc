// Turns Debian's pci.ids (vendor lines, tab-indented device lines, subsystem and class
// sections) into pci.dbn, the adapter scanner's name database: "v VVVV name" and
// "d VVVVDDDD name" lines with upper-case hexadecimal keys.
#pragma once
#include <string>
#include <string_view>

namespace pcidbn {

std::string PciIdsToDbn(std::string_view ids);

}  // namespace pcidbn
