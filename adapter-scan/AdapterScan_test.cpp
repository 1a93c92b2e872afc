/*
 * Checks the scan at three levels: the key and lookup functions on given bytes, the whole Scan on
 * a made-up device tree, and the built program against lspci on the real bus. The fixture writes
 * small class and config files under a temporary folder and points PciBios at it, so the expected
 * output can be compared to the last character. The final test depends on the machine it runs on
 * and accepts a machine without an Ethernet controller if lspci finds none either.
 */
#include "adapter-scan/AdapterScan.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace adapterscan;

namespace {

TEST(AdapterKeys, UpperCaseAndPaddedToFourDigits) {
    struct Case {
        std::uint16_t vendor, device;
        const char* hex;
        const char* vkey;
        const char* dkey;
    };
    // The short IDs show the two forms side by side: 0x01A0 prints as "1A0" but is padded to
    // "01A0" inside the keys.
    const Case cases[] = {
        {0x10EC, 0x8139, "10EC", "v 10EC", "d 10EC8139"},
        {0x01A0, 0x0001, "1A0", "v 01A0", "d 01A00001"},
        {0x000A, 0xBEEF, "A", "v 000A", "d 000ABEEF"},
        {0xFFFF, 0x0000, "FFFF", "v FFFF", "d FFFF0000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HexId(c.vendor), c.hex);
        EXPECT_EQ(VendorKey(c.vendor), c.vkey);
        EXPECT_EQ(DeviceKey(c.vendor, c.device), c.dkey);
        // LookUpNames cuts exactly 6 and 10 characters from each line to compare, so a key of
        // another length would never match.
        EXPECT_EQ(VendorKey(c.vendor).size(), 6u);
        EXPECT_EQ(DeviceKey(c.vendor, c.device).size(), 10u);
    }
}

std::string TestDatabase() {
    std::string error;
    auto dbn = ReadFile(ADAPTER_TESTDATA "/pci.dbn", error);
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and does not
    // compile in a function that returns a string.
    EXPECT_TRUE(dbn.has_value()) << error;
    return dbn.value_or("");
}

TEST(AdapterNames, LookUpInTheDatabase) {
    const std::string dbn = TestDatabase();
    struct Case {
        std::uint16_t vendor, device;
        const char* vname;
        const char* dname;
    };
    const Case cases[] = {
        {0x10EC, 0x8139, "Realtek Semiconductor Co., Ltd.", "RTL-8100/8101L/8139 PCI Fast Ethernet Adapter"},
        // the upper-case line with a DOS line end wins; the lower-case key never matches
        {0x10EC, 0x8168, "Realtek Semiconductor Co., Ltd.",
         "RTL8111/8168/8411 PCI Express Gigabit Ethernet Controller"},
        {0x01A0, 0x0001, "Vendor With A Short ID", "Short-ID Ethernet"},
        {0x8086, 0x1234, "Intel Corporation (renamed later)", ""},  // later line replaces; no device
        {0x1AF4, 0x8139, "Red Hat, Inc.", ""},                      // device key is per vendor
        {0x1234, 0x5678, "", ""},
    };
    for (const Case& c : cases) {
        AdapterNames n = LookUpNames(dbn, c.vendor, c.device);
        EXPECT_EQ(n.vendor, c.vname) << HexId(c.vendor);
        EXPECT_EQ(n.device, c.dname) << HexId(c.vendor) << ":" << HexId(c.device);
    }
}

TEST(AdapterNames, OddLinesNameNothingAndNeverOverrun) {
    // The bare keys give empty names, and "v 10" and "d 10EC813" are too short to match. The last
    // line matches again and replaces the empty vendor; only one blank is skipped after the key,
    // so the second stays in the name.
    const std::string dbn = "v 10EC\nd 10EC8139\nv 10\n\n\nd 10EC813\nv 10EC  two blanks\n";
    AdapterNames n = LookUpNames(dbn, 0x10EC, 0x8139);
    EXPECT_EQ(n.vendor, " two blanks");
    EXPECT_EQ(n.device, "");
    EXPECT_EQ(LookUpNames("", 0x10EC, 0x8139).vendor, "");
}

// Sysfs-shaped trees for the scan.
class ScanOnFakeTree : public ::testing::Test {
protected:
    void SetUp() override {
        // The process ID and test name keep tests that run at the same time out of each other's
        // folders.
        root_ = fs::temp_directory_path() / ("voldrak-" + std::to_string(getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short may have left a folder of the same name, and its devices would
        // be found too.
        fs::remove_all(root_);
        fs::create_directories(root_ / "devices");
    }
    void TearDown() override { fs::remove_all(root_); }

    // Makes one device folder with its class text and configuration bytes. A smaller config_size
    // cuts the file short to provoke read errors; it must not exceed the 64 bytes of the buffer.
    void Add(const std::string& addr, const std::string& cls, unsigned vendor, unsigned device,
             std::size_t config_size = 64) {
        fs::path d = root_ / "devices" / addr;
        fs::create_directories(d);
        std::ofstream(d / "class") << cls << "\n";
        std::vector<char> c(64, 0);
        // Configuration words are stored low byte first, so 0x10EC becomes EC 10.
        c[0] = char(vendor & 0xFF);
        c[1] = char(vendor >> 8);
        c[2] = char(device & 0xFF);
        c[3] = char(device >> 8);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a scan can read it.
        std::ofstream(d / "config", std::ios::binary).write(c.data(), static_cast<std::streamsize>(config_size));
    }
    // The default reason matters only when dbn is empty; Scan ignores it otherwise.
    ExitStatus Run(const std::optional<std::string>& dbn, std::string& out,
                   const std::string& dbn_error = "No such file or directory") {
        std::ostringstream s;
        ExitStatus st = Scan(platform::PciBios(root_.string()), dbn, dbn_error, s);
        out = s.str();
        return st;
    }
    fs::path root_;
};

// Written out here in full, so a change to the wording in Scan makes these tests fail.
const char* kHeader = "\nVOLDRAK has determined the following network adapter from reading the PCI bus:\n\n";

TEST_F(ScanOnFakeTree, FoundAndNamed) {
    // A device of another class comes first in the tree and must be passed over.
    Add("0000:00:00.0", "0x060000", 0x8086, 0x0D57);
    Add("0000:02:05.1", "0x020000", 0x10EC, 0x8139);
    std::string out;
    EXPECT_EQ(Run(TestDatabase(), out), kFound);
    EXPECT_EQ(out, std::string(kHeader) +
                       "Bus: 2 Device: 5 Function: 1\n\n\n"
                       "PCI vendor: 10EC = Realtek Semiconductor Co., Ltd.\n"
                       "PCI device: 8139 = RTL-8100/8101L/8139 PCI Fast Ethernet Adapter\n");
}

TEST_F(ScanOnFakeTree, VendorOnlyAndShortIds) {
    struct Case {
        unsigned vendor, device;
        const char* tail;
    };
    const Case cases[] = {
        {0x8086, 0x10D3, "PCI vendor: 8086 = Intel Corporation (renamed later)\nPCI device: 10D3 = \n"},
        {0x01A0, 0x0001, "PCI vendor: 1A0 = Vendor With A Short ID\nPCI device: 1 = Short-ID Ethernet\n"},
        {0x4242, 0x0042, "PCI vendor: 4242 = \nPCI device: 42 = \n"},
    };
    for (const Case& c : cases) {
        // The device of the previous case has to go, or the scan could find it instead of the new
        // one.
        fs::remove_all(root_ / "devices");
        Add("0000:00:03.0", "0x020000", c.vendor, c.device);
        std::string out;
        EXPECT_EQ(Run(TestDatabase(), out), kFound);
        EXPECT_EQ(out, std::string(kHeader) + "Bus: 0 Device: 3 Function: 0\n\n\n" + c.tail);
    }
}

TEST_F(ScanOnFakeTree, FailuresEndWithTheirMessages) {
    struct Case {
        const char* cls;
        unsigned vendor, device;
        std::size_t config;
        const char* out;
    };
    const std::string cannot = std::string(kCannotFind) + "\n";
    // A config file of 1 byte breaks off inside the vendor word; one of 3 bytes holds the vendor
    // whole but only half of the device word.
    const Case cases[] = {
        {"0x028000", 0x8086, 0x2723, 64, ""},  // only a wireless controller: no adapter
        {"0x020000", 0x10EC, 0x8139, 1, "Error reading vendor ID\n"},
        {"0x020000", 0x10EC, 0x8139, 3, "Error reading device ID\n"},
        {"0x020000", 0x0000, 0x0000, 64, ""},  // all zero at bus 0, device 0
    };
    for (const Case& c : cases) {
        fs::remove_all(root_ / "devices");
        fs::create_directories(root_ / "devices");
        Add("0000:00:00.0", c.cls, c.vendor, c.device, c.config);
        std::string out;
        EXPECT_EQ(Run(TestDatabase(), out), kNotFound) << c.cls << " " << c.config;
        std::string want = c.out;
        // An empty text in the table stands for a message built on kCannotFind. The wireless case
        // adds the class code error, while the all-zero case passes the class search and gets the
        // bare message.
        if (want.empty())
            want = std::string(c.cls) == "0x028000" ? cannot + "Error reading PCI class code: 86 = device not found \n"
                                                    : cannot;
        EXPECT_EQ(out, want) << c.cls << " " << c.config;
    }
}

TEST_F(ScanOnFakeTree, MissingOrUnreadableDatabaseIsReportedNotFatal) {
    Add("0000:00:03.0", "0x020000", 0x1AF4, 0x1041);
    // A folder under the database's name can be opened but not read, which gives a different
    // reason from a missing file.
    fs::create_directories(root_ / "folder.dbn");
    struct Case {
        fs::path dbn;
        const char* reason;
    };
    const Case cases[] = {{root_ / "missing.dbn", "No such file or directory"},
                          {root_ / "folder.dbn", "Is a directory"}};
    for (const Case& c : cases) {
        std::string error, out;
        std::optional<std::string> dbn = ReadFile(c.dbn.string(), error);
        EXPECT_FALSE(dbn.has_value()) << c.dbn;
        // The reason from ReadFile is handed on as the main program does, so its text must turn up
        // in the brackets.
        EXPECT_EQ(Run(dbn, out, error), kNoDatabase) << c.dbn;
        EXPECT_EQ(out, std::string(kHeader) +
                           "Bus: 0 Device: 3 Function: 0\n\n\n"
                           "PCI vendor: 1AF4\nPCI device: 1041\n"
                           "Cannot name the adapter: pci.dbn cannot be read (" +
                           c.reason + ").\n");
    }
}

// Returns what the command printed, and its wait status in status. If the pipe cannot be opened,
// the result is empty and status keeps the caller's value.
std::string RunCommand(const std::string& cmd, int& status) {
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return {};
    std::string out;
    std::array<char, 4096> buf;
    std::size_t n;
    while ((n = std::fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    // Called after the output has been read to its end, so the command is not cut off while still
    // writing. The value needs WEXITSTATUS to give the exit code.
    status = pclose(p);
    return out;
}

// The program on this machine's own bus, beside the generated database, names what lspci names.
TEST(VoldrakProgram, NamesTheSameControllerAsLspci) {
    int status = 0;
    // The program opens pci.dbn by its bare name, so it has to start in the folder that holds it.
    std::string out = RunCommand("cd '" VOLDRAK_DIR "' && '" VOLDRAK_PATH "'", status);
    int lspci_status = 0;
    // Class 0200 is Ethernet, and head keeps the first match. The shell reports head's status, not
    // lspci's, so the checks below go by the text alone.
    std::string lspci = RunCommand("lspci -nn -d ::0200 2>/dev/null | head -1", lspci_status);
    // True when the output begins with the message; finding no adapter is right as long as lspci
    // lists none.
    if (out.rfind(kCannotFind, 0) == 0) {
        EXPECT_NE(WEXITSTATUS(status), 0);
        EXPECT_EQ(lspci, "") << "lspci sees an Ethernet controller that VOLDRAK missed";
        return;
    }
    // Status 0 also means the database was read, so both ID lines carry the " = " that the cuts
    // below rely on.
    ASSERT_EQ(WEXITSTATUS(status), 0) << out;
    ASSERT_NE(out.find("Bus: "), std::string::npos) << out;
    std::size_t v = out.find("PCI vendor: "), d = out.find("PCI device: ");
    ASSERT_NE(v, std::string::npos);
    ASSERT_NE(d, std::string::npos);
    // Both labels are 12 characters long, so "PCI vendor: 10EC = Name" leaves "10EC = Name".
    const std::string vline = out.substr(v + 12, out.find('\n', v) - v - 12);
    const std::string dline = out.substr(d + 12, out.find('\n', d) - d - 12);
    const std::string vname = vline.substr(vline.find(" = ") + 3), dname = dline.substr(dline.find(" = ") + 3);
    ASSERT_FALSE(lspci.empty()) << "lspci (pciutils) is part of the set-up; VOLDRAK said:\n" << out;
    EXPECT_FALSE(vname.empty());
    EXPECT_NE(lspci.find(vname), std::string::npos) << lspci << " vs " << vname;
    // The database may know the vendor but not the device, so an empty device name is accepted.
    if (!dname.empty()) {
        EXPECT_NE(lspci.find(dname), std::string::npos) << lspci << " vs " << dname;
    }
    // lspci -nn shows [vvvv:dddd] in lower case
    std::string ids = vline.substr(0, vline.find(' ')) + ":" + dline.substr(0, dline.find(' '));
    for (char& c : ids) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_NE(lspci.find(ids), std::string::npos) << lspci << " vs " << ids;
}

}  // namespace
