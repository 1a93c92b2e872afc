/*
 * Feeds short pci.ids texts to PciIdsToDbn and compares the whole output, so line order and
 * trimming count as much as the keys.
 */
#include "tools/pcidbn/PciIdsToDbn.h"

#include <gtest/gtest.h>

namespace {

TEST(PciIdsToDbn, KeepsVendorsAndDevicesOnly) {
    // The comment inside the block must not end it: 8168 still gets the key 10EC. That line also
    // ends in a carriage return, and "Some vendor" in blanks.
    const char* ids =
        "#\n#\tList of PCI ID's\n#\n\n"
        "10ec  Realtek Semiconductor Co., Ltd.\n"
        "\t8139  RTL-8100/8101L/8139 PCI Fast Ethernet Adapter\n"
        "\t\t1025 8920  ALN-325\n"
        "# a comment inside a block\n"
        "\t8168  RTL8111/8168/8411 PCI Express Gigabit Ethernet Controller\r\n"
        "01a0  Some vendor  \n"
        "\tbadline\n"
        "ffff  Illegal Vendor ID\n"
        "C 02  Network controller\n"
        "\t00  Ethernet controller\n"
        "\t\t00  Class-level line\n";
    EXPECT_EQ(pcidbn::PciIdsToDbn(ids),
              "v 10EC Realtek Semiconductor Co., Ltd.\n"
              "d 10EC8139 RTL-8100/8101L/8139 PCI Fast Ethernet Adapter\n"
              "d 10EC8168 RTL8111/8168/8411 PCI Express Gigabit Ethernet Controller\n"
              "v 01A0 Some vendor\n"
              "v FFFF Illegal Vendor ID\n");
}

TEST(PciIdsToDbn, DeviceOutsideAVendorBlockIsDropped) {
    // "zzzz" is no key, so it opens no block for the line after it.
    EXPECT_EQ(pcidbn::PciIdsToDbn("\t1234  Orphan\nzzzz  Not hex\n\t5678  Orphan too\n"), "");
    EXPECT_EQ(pcidbn::PciIdsToDbn(""), "");
    EXPECT_EQ(pcidbn::PciIdsToDbn("8086"), "");  // cut short
}

}  // namespace
