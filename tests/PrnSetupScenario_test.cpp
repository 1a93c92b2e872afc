// The printer set-up sheet as a user meets it, opened from the settings window's printer button: its
// test page reaches the printer's capture as the golden stream; the port, paper, text mode and
// printer font chosen reach kemra.ini [Print], and the notepad prints with them; "Закрити" keeps
// kemra.ini as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "tests/ShellShots.h"

using kemra::testing::Px;
using kemra::testing::ReadFile;
using kemra::testing::ShellRun;

namespace {

// The settings window at (14, 40); the sheet docks right of it, its client at (308, 83).
const std::string kPlace = "Settings\r\n14 40\r\n290 334\r\n\r\n";
std::string Click(int x, int y, int ticks = 10) {
    return "click " + std::to_string(x) + " " + std::to_string(y) + "\ntick " + std::to_string(ticks) + "\n";
}
// A drop-down opened and its N-th item chosen by the keys.
std::string Pick(int x, int y, int n) {
    std::string s = Click(x, y, 5);
    for (int i = 0; i < n; ++i) s += "key Down\n";
    return s + "key Enter\ntick 5\n";
}
const std::string kOpenSheet = "tick 10\nrun Settings\ntick 20\n" + Click(73, 328, 20);
const std::string kTest = Click(373, 293, 20), kAccept = Click(488, 293, 20), kClose = Click(588, 293, 20);
const std::string kTextsTab = Click(440, 97, 5), kPrinterRadio = Click(331, 162, 5);
// LPT2, A3 landscape, the printer's own font in draft quality.
const std::string kChanges = Pick(530, 162, 2) + Pick(530, 192, 4) + kTextsTab + kPrinterRadio + Pick(545, 162, 2);
const std::string kShot = "move 600 460\ntick 2\nkey F9\ntick 2\n";

class PrnSetup : public ::testing::Test {
protected:
    ShellRun shell;
    void SetUp() override {
        std::ofstream(shell.dir / "winpos.dat", std::ios::binary) << kPlace;
        std::filesystem::create_directories(shell.dir / "DOCS");
        std::filesystem::copy_file(std::string(KEMRA_PRINT_TESTDATA) + "/invitation.txt",
                                   shell.dir / "DOCS" / "one.txt");
    }
    std::string Capture(int port) const { return shell.read("lpt" + std::to_string(port) + ".prn"); }
    std::string Log() const { return shell.read("kemra.log"); }
    // The spool files left in the run's folder.
    int SpoolFiles() const { return kemra::testing::FilesWithExtension(shell, ".tmp"); }
};

const std::map<std::string, std::string> kPorts = {{"KEMRA_LPT1", "file:lpt1.prn"}, {"KEMRA_LPT2", "file:lpt2.prn"}};

TEST_F(PrnSetup, TheTestPageReachesThePrinterAsTheGoldenStream) {
    // A port the sheet does not offer shows, and is saved, as LPT1: "Тест" saves before it prints.
    std::string ini = shell.read("kemra.ini");
    ini.replace(ini.find("\nPort=LPT1"), 10, "\nPort=LPT4");
    std::ofstream(shell.dir / "kemra.ini", std::ios::binary) << ini;
    ASSERT_EQ(shell.run(kOpenSheet + kTest + "tick 3000\nexit\n", kPorts), 1) << shell.stderrText;
    EXPECT_EQ(Capture(1), ReadFile(std::string(KEMRA_GOLDEN_DIR) + "/prn_test.prn"));
    EXPECT_EQ(Capture(2), "");
    EXPECT_NE(shell.read("kemra.ini").find("\nPort=LPT1\r"), std::string::npos);
    const std::string log = Log();
    EXPECT_NE(log.find("PrnSetup: PrintTestPage - Spooled the test page"), std::string::npos) << log;
    EXPECT_NE(log.find("PrnSpool: OnIdle - Closed myself"), std::string::npos);
    EXPECT_EQ(SpoolFiles(), 0);
}

TEST_F(PrnSetup, WithoutItsTextTheTestPageIsNotSentEmpty) {
    std::filesystem::remove(shell.dir / "prn_test.txt");
    ASSERT_EQ(shell.run(kOpenSheet + kTest + "tick 100\nexit\n", kPorts), 1) << shell.stderrText;
    const std::string log = Log();
    EXPECT_NE(log.find("ERROR  PrnSetup: PrintTestPage - File not found: prn_test.txt"), std::string::npos) << log;
    EXPECT_EQ(log.find("Starting built-in program: PrnSpool"), std::string::npos);
    EXPECT_EQ(Capture(1), "");
    EXPECT_EQ(SpoolFiles(), 0);
}

TEST_F(PrnSetup, AcceptedSettingsAreWrittenAndTheNotepadPrintsWithThem) {
    ASSERT_EQ(shell.run(kOpenSheet + kChanges + kShot + kAccept +
                            "open C:\\DOCS\\one.txt\ntick 5\nkey Ctrl+P\ntick 1500\nexit\n",
                        kPorts),
              1)
        << shell.stderrText;
    const std::string ini = shell.read("kemra.ini");
    for (const char* line : {"\nPort=LPT2\r", "\nPaper=A3Landscape\r", "\nTextMode=Printer\r", "\nPrinterFont=Draft\r",
                             "\nKemraFont=Fonts\\Printer8.raf\r", "\nJustifyText=True\r"})
        EXPECT_NE(ini.find(line), std::string::npos) << line << ini;
    // The preview shows the draft sample in place of the raster font's.
    const auto shot = kemra::testing::ShotNumber(shell, 1);
    int ink = 0;
    for (int y = 185; y <= 222; ++y)
        for (int x = 395; x <= 555; ++x) ink += Px(shot, x, y) != Px(shot, 554, 200);
    EXPECT_GT(ink, 300);

    // On LPT2 in the printer's font: its set-up and no font bytes for draft, then the text in lines
    // of up to 136 letters (the long paragraph needs more than A4's 68).
    EXPECT_EQ(Capture(1), "");
    const std::string out = Capture(2);
    const std::string setUp = std::string("\x1b\x39\x1bm\x04\x1bx", 7) + std::string(1, '\0') + "\x1bU\x01\r\n";
    ASSERT_GT(out.size(), setUp.size());
    EXPECT_EQ(out.substr(0, setUp.size()), setUp);
    EXPECT_EQ(out[setUp.size()], ReadFile(std::string(KEMRA_PRINT_TESTDATA) + "/invitation.txt")[0]);
    EXPECT_EQ(out.back(), '\f');
    std::size_t longest = 0;
    for (std::size_t at = setUp.size(), end; (end = out.find("\r\n", at)) != std::string::npos; at = end + 2)
        longest = std::max(longest, end - at);
    EXPECT_GT(longest, 68u);
    EXPECT_LE(longest, 136u);
}

// Rows of the column at x below y that differ between the two shots: the height of a menu opened.
int MenuRows(const kemra::PcxPicture& open, const kemra::PcxPicture& shut, int x, int y) {
    int n = 0;
    for (; y < 480; ++y) n += Px(open, x, y) != Px(shut, x, y);
    return n;
}

TEST_F(PrnSetup, TheFontMenuOffersOnlyFontsOfEightRows) {
    // Two fonts of eight rows (printer8.raf and a copy) among the shell's taller ones: the font menu
    // is shorter than the port menu's three items.
    std::filesystem::copy_file(shell.dir / "fonts" / "printer8.raf", shell.dir / "fonts" / "zeta.raf");
    ASSERT_EQ(shell.run(kOpenSheet + kShot + Click(530, 162, 5) + kShot + "key Esc\ntick 5\n" + kTextsTab + kShot +
                        Click(545, 132, 5) + kShot + "exit\n"),
              1)
        << shell.stderrText;
    using kemra::testing::ShotNumber;
    const int port = MenuRows(ShotNumber(shell, 2), ShotNumber(shell, 1), 470, 172);
    const int fonts = MenuRows(ShotNumber(shell, 4), ShotNumber(shell, 3), 480, 142);
    EXPECT_GT(fonts, 20);
    EXPECT_LT(fonts, port);
}

TEST_F(PrnSetup, SettingsItDoesNotKnowShowAsItsDefaults) {
    // A stroked font where the raster one belongs, and a paper and a mode of no meaning.
    std::string ini = shell.read("kemra.ini");
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{"KemraFont=Fonts\\Printer8.raf", "KemraFont=Fonts\\dflt.chr"},
          {"Paper=A4Portrait", "Paper=Letter"},
          {"TextMode=Kemra", "TextMode=Braille"}})
        ini.replace(ini.find(from), from.size(), to);
    std::ofstream(shell.dir / "kemra.ini", std::ios::binary) << ini;
    ASSERT_EQ(shell.run(kOpenSheet + kTextsTab + kShot + kAccept + "exit\n"), 1) << shell.stderrText;
    // No preview of a font that is none: the box stays plain.
    const auto shot = kemra::testing::ShotNumber(shell, 1);
    for (int y = 185; y <= 222; ++y)
        for (int x = 393; x <= 554; ++x) ASSERT_EQ(Px(shot, x, y), Px(shot, 554, 200)) << x << "," << y;
    EXPECT_NE(Log().find("ERROR  PrnSetup: OnInit - No raster font: FONTS\\DFLT.CHR"), std::string::npos) << Log();
    const std::string saved = shell.read("kemra.ini");
    for (const char* line : {"\nPaper=A4Portrait\r", "\nTextMode=Kemra\r", "\nKemraFont=Fonts\\Dflt.raf\r"})
        EXPECT_NE(saved.find(line), std::string::npos) << line << saved;
}

TEST_F(PrnSetup, CloseLeavesKemraIniAsItWas) {
    const std::string before = shell.read("kemra.ini");
    ASSERT_EQ(shell.run(kOpenSheet + kChanges + kClose + "exit\n", kPorts), 1) << shell.stderrText;
    EXPECT_EQ(shell.read("kemra.ini"), before);
    const std::string log = Log();
    EXPECT_LT(log.find("Terminating program: PrnSetup"), log.find("Kernel shutdown sequence started")) << log;
    EXPECT_EQ(Capture(1) + Capture(2), "");
}

}  // namespace
