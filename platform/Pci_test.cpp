/*
 * Tests PCI lookups by class code and configuration word reads, mostly against a throwaway
 * directory tree shaped like sysfs. The fixture makes an empty tree for each test, the test adds
 * device folders holding a class and a config file, and a PciBios pointed at that root must answer
 * from them. Two tests do without the fixture: one checks how a location is packed, the other
 * compares answers with the host's own sysfs and is skipped where no Ethernet controller is found.
 */
#include "platform/Pci.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using platform::PciBios;
using platform::PciLocation;

namespace {

// A sysfs-shaped tree in a folder of its own, removed at the end.
class FakePciTree : public ::testing::Test {
protected:
    void SetUp() override {
        // Process ID and test name together keep test processes running at the same time out of
        // each other's trees.
        root_ = fs::temp_directory_path() / ("pci-" + std::to_string(getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that died before TearDown may have left a folder under a reused process ID.
        fs::remove_all(root_);
        fs::create_directories(root_ / "devices");
    }
    void TearDown() override { fs::remove_all(root_); }

    // The class text is written as given, so a test can pass a malformed one. The config file is
    // exactly as long as the vector, which sets how far reads can go.
    void Add(const std::string& addr, const std::string& cls, std::vector<unsigned char> config) {
        fs::path d = root_ / "devices" / addr;
        fs::create_directories(d);
        std::ofstream(d / "class") << cls << "\n";
        std::ofstream c(d / "config", std::ios::binary);
        c.write(reinterpret_cast<const char*>(config.data()), static_cast<std::streamsize>(config.size()));
    }
    // Low byte first: device 0x8139 is stored as 0x39, 0x81 at offsets 2 and 3. The other 60 bytes
    // stay zero.
    static std::vector<unsigned char> Ids(unsigned vendor, unsigned device) {
        std::vector<unsigned char> c(64, 0);
        c[0] = vendor & 0xFF;
        c[1] = vendor >> 8;
        c[2] = device & 0xFF;
        c[3] = device >> 8;
        return c;
    }
    PciBios Bios() const { return PciBios(root_.string()); }

    fs::path root_;
};

TEST_F(FakePciTree, FindsFunctionsByExactClassInBusOrder) {
    // Bus 2 is added before bus 0, so creation order cannot pass for bus order.
    Add("0000:02:00.0", "0x020000", Ids(0x10EC, 0x8139));
    Add("0000:00:1f.6", "0x020000", Ids(0x8086, 0x15B8));
    Add("0000:00:03.0", "0x028000", Ids(0x8086, 0x2723));  // other network controller
    Add("0000:00:04.0", "0x020001", Ids(0x1111, 0x2222));  // same class, other interface
    Add("0001:00:00.0", "0x020000", Ids(0x3333, 0x4444));  // not reachable through BX
    Add("not-a-device", "0x020000", Ids(0x5555, 0x6666));

    PciBios bios = Bios();
    struct Case {
        std::uint16_t index;
        platform::PciStatus status;
        std::uint16_t location;
    };
    // The index counts matching functions only: two of the six entries qualify, so index 2 finds
    // nothing.
    const Case cases[] = {
        {0, platform::kPciSuccessful, PciLocation(0, 0x1f, 6)},
        {1, platform::kPciSuccessful, PciLocation(2, 0, 0)},
        {2, platform::kPciDeviceNotFound, 0},
    };
    for (const Case& c : cases) {
        std::uint16_t loc = 0;
        EXPECT_EQ(bios.FindClassCode(0x020000, c.index, loc), c.status) << c.index;
        if (c.status == platform::kPciSuccessful) {
            EXPECT_EQ(loc, c.location) << c.index;
        }
    }
    // The controller passed over above is found under its own class, so its entry was readable.
    std::uint16_t loc = 0;
    EXPECT_EQ(bios.FindClassCode(0x028000, 0, loc), platform::kPciSuccessful);
    EXPECT_EQ(loc, PciLocation(0, 3, 0));
}

TEST_F(FakePciTree, NoDeviceAnswersNotFound) {
    Add("0000:00:00.0", "0x060000", Ids(0x8086, 0x0D57));
    Add("0000:00:01.0", "garbage", Ids(0x1AF4, 0x1000));
    // A marker value, to show that a failed search leaves the output alone.
    std::uint16_t loc = 0xABCD;
    EXPECT_EQ(Bios().FindClassCode(0x020000, 0, loc), platform::kPciDeviceNotFound);
    EXPECT_EQ(loc, 0xABCD);
    EXPECT_EQ(PciBios((root_ / "missing").string()).FindClassCode(0x020000, 0, loc), platform::kPciDeviceNotFound);
}

TEST_F(FakePciTree, ReadsLittleEndianConfigurationWords) {
    Add("0000:00:03.0", "0x020000", Ids(0x1AF4, 0x1041));
    Add("0000:00:05.0", "0x020000", {0xEC, 0x10});  // space cut short after the vendor ID
    PciBios bios = Bios();
    const std::uint16_t at3 = PciLocation(0, 3, 0), at5 = PciLocation(0, 5, 0);
    struct Case {
        std::uint16_t loc, reg;
        platform::PciStatus status;
        std::uint16_t value;
    };
    // Register 62 is the last whole word of a 64-byte space, and odd registers are refused. An
    // empty slot still succeeds, reading all ones as on a real PCI bus.
    const Case cases[] = {
        {at3, 0, platform::kPciSuccessful, 0x1AF4},
        {at3, 2, platform::kPciSuccessful, 0x1041},
        {at3, 62, platform::kPciSuccessful, 0},
        {at3, 1, platform::kPciBadRegisterNumber, 0},
        {at3, 64, platform::kPciBadRegisterNumber, 0},  // beyond what the file holds
        {at3, 0x100, platform::kPciBadRegisterNumber, 0},
        {at5, 0, platform::kPciSuccessful, 0x10EC},
        {at5, 2, platform::kPciBadRegisterNumber, 0},
        {PciLocation(0, 9, 0), 0, platform::kPciSuccessful, 0xFFFF},  // empty slot
    };
    for (const Case& c : cases) {
        std::uint16_t v = 0;
        EXPECT_EQ(bios.ReadConfigWord(c.loc, c.reg, v), c.status) << c.loc << "/" << c.reg;
        if (c.status == platform::kPciSuccessful) {
            EXPECT_EQ(v, c.value) << c.loc << "/" << c.reg;
        }
    }
}

// Bus in the high byte, device in bits 3 to 7, function in bits 0 to 2: 0x1f << 3 | 7 gives 0xFF.
TEST(PciLocation, PacksBusDeviceFunction) {
    EXPECT_EQ(PciLocation(0, 3, 0), 0x0018);
    EXPECT_EQ(PciLocation(0x12, 0x1f, 7), 0x12FF);
    EXPECT_EQ(PciLocation(1, 0, 1), 0x0101);
}

// On the real tree, whatever the first Ethernet controller is, its IDs agree with sysfs's own files.
TEST(PciRealTree, FirstEthernetControllerMatchesSysfs) {
    PciBios bios;
    std::uint16_t loc = 0;
    if (bios.FindClassCode(0x020000, 0, loc) != platform::kPciSuccessful) GTEST_SKIP() << "no Ethernet controller";
    char name[32];
    // Undoes the packing: 0x00FE becomes 0000:00:1f.6. The domain is fixed at 0000 because the
    // 16-bit location has no room for one.
    std::snprintf(name, sizeof name, "0000:%02x:%02x.%x", loc >> 8, (loc >> 3) & 0x1F, loc & 7);
    auto read_hex = [&](const char* file) {
        std::ifstream in(fs::path("/sys/bus/pci/devices") / name / file);
        std::string t;
        in >> t;
        // Base 16 accepts the 0x prefix; empty text makes stoul throw, which fails the test.
        return static_cast<std::uint16_t>(std::stoul(t, nullptr, 16));
    };
    std::uint16_t vendor = 0, device = 0;
    ASSERT_EQ(bios.ReadConfigWord(loc, 0, vendor), platform::kPciSuccessful);
    ASSERT_EQ(bios.ReadConfigWord(loc, 2, device), platform::kPciSuccessful);
    EXPECT_EQ(vendor, read_hex("vendor"));
    EXPECT_EQ(device, read_hex("device"));
}

}  // namespace
