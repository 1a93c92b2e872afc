// The notepad as a user meets it: a text file opened by its type, changed and saved back in its own
// code page; a new text saved through the file dialog as typed and saved again with F2; Esc, the
// shell's exit and a second open with changes asking first; a text printed through the spooler to
// LPT1's capture file;
// and the window on the screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Cp866.h"
#include "tests/ShellShots.h"

using kemra::testing::Px;
using kemra::testing::ReadFile;
using kemra::testing::ShellRun;

namespace {

// The notepad's window at (20, 40), 560 x 300: its memo's text starts at (28, 124).
// Its file dialog, 440 x 300, puts its name line at (300, 338).
const std::string kPlaced = "Notepad\r\n20 40\r\n560 300\r\n\r\nFileDlg\r\n100 60\r\n440 300\r\n\r\n";
constexpr int kTextX = 28, kTextY = 124, kEditBG = 15, kEditFont = 224;

// UTF-8 into a code page: 866 writes the Ukrainian i as the Latin one, as DOS texts do.
std::string Cp866(const std::string& Utf8) { return platform::Utf8ToCp866(Utf8, 'i'); }
std::string Cp1251(const std::string& Utf8) {
    std::string out;
    for (std::size_t i = 0; i < Utf8.size();) {
        const unsigned char c = Utf8[i];
        if (c < 0x80) {
            out += char(c);
            ++i;
            continue;
        }
        const unsigned cp = ((c & 0x1F) << 6) | (Utf8[i + 1] & 0x3F);
        i += 2;
        if (cp >= 0x410 && cp <= 0x44F) out += char(0xC0 + cp - 0x410);
        else if (cp == 0x404) out += char(0xAA);
        else if (cp == 0x454) out += char(0xBA);
        else if (cp == 0x406) out += char(0xB2);
        else if (cp == 0x456) out += char(0xB3);
        else if (cp == 0x407) out += char(0xAF);
        else if (cp == 0x457) out += char(0xBF);
        else if (cp == 0x490) out += char(0xA5);
        else if (cp == 0x491) out += char(0xB4);
        else out += '?';
    }
    return out;
}

const std::string kLetter = "Шановний пане Іване!\r\nЗапрошуємо Вас до Києва на свято.\r\nЇжак і єнот теж будуть.\r\n";

class NotepadRun : public ::testing::Test {
protected:
    ShellRun shell;
    void SetUp() override {
        std::ofstream(shell.dir / "winpos.dat", std::ios::binary) << kPlaced;
        std::filesystem::create_directories(shell.dir / "DOCS");
    }
    void Put(const std::string& Rel, const std::string& Bytes) const {
        std::ofstream(shell.dir / Rel, std::ios::binary) << Bytes;
    }
    bool Open() const { return shell.read("autoexec.dat").find("Notepad") != std::string::npos; }
};

TEST_F(NotepadRun, AFileOpenedByItsTypeIsSavedBackInItsCodePage) {
    // The 1251 text also holds a letter 866 lacks (ґ), which goes back as it came; an empty file
    // keeps its name too.
    struct Case {
        const char* name;
        std::string (*encode)(const std::string&);
        std::string letter;
    } cases[] = {{"866", Cp866, kLetter}, {"1251", Cp1251, kLetter + "Ґанок.\r\n"}, {"empty", Cp866, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put("DOCS/letter.txt", c.encode(c.letter));
        // Typed at the start of the text; Ctrl+S writes the named file at once.
        ASSERT_EQ(
            shell.run("tick 3\nopen C:\\DOCS\\letter.txt\ntick 5\ntype Нове: \ntick 5\nkey Ctrl+S\ntick 3\nexit\n"), 1)
            << shell.stderrText;
        EXPECT_EQ(shell.read("DOCS/letter.txt"), c.encode("Нове: " + c.letter));
        EXPECT_EQ(shell.read("DOCS/letter.bak"), c.encode(c.letter));
        EXPECT_TRUE(Open());
        std::filesystem::remove(shell.dir / "autoexec.dat");
    }
}

TEST_F(NotepadRun, ANewTextIsSavedThroughTheDialogAsTypedAndF2SavesThereAgain) {
    const std::string para =
        "Довгий абзац, який у вiкнi записника розбито на кiлька рядкiв, а у файлi вiн лишається одним рядком.";
    ASSERT_EQ(shell.run("tick 3\nrun Notepad\ntick 5\ntype " + para + "\ntick 200\nkey Ctrl+S\ntick 5\n" +
                        "click 300 338\ntick 2\nkey Ctrl+A\ntype DOCS\\new.txt\n" +
                        // The first Enter shows the folder the name leads to, the second saves there.
                        "key Enter\ntick 5\nkey Enter\ntick 5\ntype Кiнець.\ntick 5\nkey F2\ntick 3\nexit\n"),
              1)
        << shell.stderrText;
    EXPECT_EQ(shell.read("DOCS/new.txt"), Cp866(para + "Кiнець."));
    EXPECT_EQ(shell.read("DOCS/new.bak"), Cp866(para));
    // The window took the file's name.
    EXPECT_NE(shell.read("kemra.log").find("RenameWin"), std::string::npos);
}

TEST_F(NotepadRun, ClosingOrClearingATextWithChangesAsksAndEachAnswerDoesWhatItSays) {
    // The window's close button lies at (577, 50).
    struct Case {
        const char* name;
        const char* change;   // typed first
        const char* trigger;  // the keys or click that would lose the change
        const char* answer;   // keys in the question
        bool saved, open;
    } cases[] = {
        {"Esc, save", "Нове ", "key Esc\n", "key Enter\n", true, false},
        {"Esc, drop", "Нове ", "key Esc\n", "key Tab\nkey Space\n", false, false},
        {"Esc, stay", "Нове ", "key Esc\n", "key Esc\n", false, true},
        {"Esc, nothing changed", "", "key Esc\n", "", false, false},
        {"close button, save", "Нове ", "click 577 50\n", "key Enter\n", true, false},
        {"Alt+F5, stay", "Нове ", "key Alt+F5\n", "key Esc\n", false, true},
        {"new text, drop", "Нове ", "key Ctrl+N\n", "key Tab\nkey Space\n", false, true},
        // The mode button at (440, 85) makes the memo a viewer: typing changes nothing.
        {"viewer", "", "click 440 85\ntick 2\ntype Нове \ntick 3\nkey Esc\n", "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put("DOCS/letter.txt", Cp866(kLetter));
        const std::string type = *c.change ? std::string("type ") + c.change + "\ntick 3\n" : "";
        ASSERT_EQ(shell.run("tick 3\nopen C:\\DOCS\\letter.txt\ntick 5\n" + type + c.trigger + "tick 5\n" + c.answer +
                            "tick 5\nexit\n"),
                  1)
            << shell.stderrText;
        EXPECT_EQ(shell.read("DOCS/letter.txt"), Cp866(c.saved ? std::string(c.change) + kLetter : kLetter));
        EXPECT_EQ(Open(), c.open);
        EXPECT_EQ(kemra::testing::CountOf(shell.read("kemra.log"), "Starting built-in program: Notepad dialog"),
                  *c.change ? 1 : 0);
        std::filesystem::remove(shell.dir / "autoexec.dat");
    }
}

TEST_F(NotepadRun, ANewTextClosedWithChangesIsSavedThroughTheDialogAndThenCloses) {
    ASSERT_EQ(
        shell.run("tick 3\nrun Notepad\ntick 5\ntype abc\ntick 3\nkey Esc\ntick 5\nkey Enter\ntick 5\n"
                  "click 300 338\ntick 2\nkey Ctrl+A\ntype DOCS\\x.txt\nkey Enter\ntick 5\nkey Enter\ntick 5\nexit\n"),
        1)
        << shell.stderrText;
    EXPECT_EQ(shell.read("DOCS/x.txt"), "abc");
    EXPECT_FALSE(Open());
    EXPECT_EQ(shell.read("kemra.log").find("Program not found"), std::string::npos);
}

TEST_F(NotepadRun, TheShellsExitAsksForATextWithChangesAndGoesOnOnceAnswered) {
    Put("DOCS/letter.txt", Cp866(kLetter));
    // Alt+F9 opens the main menu; Up from its top reaches its last item, the exit.
    const std::string toExit = "key Alt+F9\ntick 3\nkey Up\nkey Enter\ntick 5\n";
    // The question stops the exit (the script goes on); "No" lets it go on, and the shell ends
    // before the script's last lines with the notepad recorded as open.
    ASSERT_EQ(shell.run("tick 3\nopen C:\\DOCS\\letter.txt\ntick 5\ntype Нове \ntick 3\n" + toExit +
                        "key F9\ntick 2\n" + "key Tab\nkey Space\ntick 10\nrun Notepad\ntick 5\nkey F9\nexit\n"),
              1)
        << shell.stderrText;
    EXPECT_TRUE(std::filesystem::exists(shell.dir / "shot0001.pcx"));
    EXPECT_FALSE(std::filesystem::exists(shell.dir / "shot0002.pcx"));
    EXPECT_EQ(shell.read("DOCS/letter.txt"), Cp866(kLetter));
    EXPECT_TRUE(Open());
}

TEST_F(NotepadRun, PrintingSendsTheGoldenStreamToTheCaptureFile) {
    const std::string dir = KEMRA_PRINT_TESTDATA;
    std::filesystem::copy_file(dir + "/invitation.txt", shell.dir / "DOCS/invite.txt");
    // [Print] Port names the printer: the text mode goes to LPT2.
    struct Case {
        const char* mode;
        const char* port;
        const char* golden;
    } cases[] = {{"Kemra", "LPT1", "invitation-raster.prn"}, {"Printer", "LPT2", "invitation-text.prn"}};
    const std::string ini = shell.read("kemra.ini");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        std::string mine = ini;
        mine.replace(mine.find("TextMode=Kemra"), 14, std::string("TextMode=") + c.mode);
        mine.replace(mine.find("Port=LPT1"), 9, std::string("Port=") + c.port);
        Put("kemra.ini", mine);
        const std::string capture = (shell.dir / (std::string(c.mode) + ".prn")).string(),
                          other = (shell.dir / "other.prn").string();
        // The print spooler sends it in the background, its queue emptied in time.
        ASSERT_EQ(shell.run("tick 3\nopen C:\\DOCS\\invite.txt\ntick 5\nkey Ctrl+P\ntick 600\nexit\n",
                            {{std::string("KEMRA_") + c.port, "file:" + capture},
                             {std::string("KEMRA_") + (c.port[3] == '1' ? "LPT2" : "LPT1"), "file:" + other}}),
                  1)
            << shell.stderrText;
        EXPECT_EQ(ReadFile(capture), ReadFile(dir + "/" + c.golden));
        EXPECT_EQ(ReadFile(other), "");
    }
    Put("kemra.ini", ini);
    // Nothing of the conversion is left behind in the temporary folder.
    for (const auto& e : std::filesystem::recursive_directory_iterator(shell.dir))
        EXPECT_NE(e.path().extension(), ".tmp") << e.path();
    // A printer that is switched off takes nothing and the user hears of it from the spooler.
    const std::string capture = (shell.dir / "off.prn").string();
    ASSERT_EQ(shell.run("tick 3\nopen C:\\DOCS\\invite.txt\ntick 5\nkey Ctrl+P\ntick 200\nexit\n",
                        {{"KEMRA_LPT1", "file:" + capture}, {"KEMRA_LPT1_STATUS", "offline"}}),
              1);
    EXPECT_EQ(ReadFile(capture), "");
    EXPECT_NE(shell.read("kemra.log").find("PrnSpool: OnIdle - Printer not ready: LPT1"), std::string::npos);
}

TEST_F(NotepadRun, TheWindowShowsTheTextAndItsChanges) {
    Put("DOCS/letter.txt", Cp866(kLetter));
    ASSERT_EQ(shell.run("tick 3\nopen C:\\DOCS\\letter.txt\ntick 5\nkey F9\ntick 2\nkey Ctrl+A\nkey Del\ntick 3\n"
                        "key F9\ntick 2\nshot notepad.png\nexit\n"),
              1)
        << shell.stderrText;
    const auto full = kemra::testing::ShotOf(shell, "shot0001.pcx"),
               empty = kemra::testing::ShotOf(shell, "shot0002.pcx");
    // The first line's letters in the memo's ink on its background; gone once the text is cut.
    auto inked = [&](const kemra::PcxPicture& p) {
        int ink = 0, bg = 0;
        for (int x = kTextX + 6; x < kTextX + 150; ++x)  // right of the text cursor
            for (int y = kTextY; y < kTextY + 12; ++y) {
                ink += Px(p, x, y) == kEditFont;
                bg += Px(p, x, y) == kEditBG;
            }
        return std::pair(ink, bg);
    };
    const auto [ink, bg] = inked(full);
    EXPECT_GT(ink, 100);
    EXPECT_GT(bg, 600);
    EXPECT_EQ(inked(empty).first, 0);
    EXPECT_TRUE(std::filesystem::exists(shell.dir / "notepad.png"));
}

TEST_F(NotepadRun, ALongLineEndsWithEnterAndTheTitleDragsRightAfterAClickInTheText) {
    // The Enter after more letters than the key buffer holds still breaks the line; a press on the
    // title right after the click in the text, and the move that follows, drag the window by
    // (50, 50).
    ASSERT_EQ(shell.run("tick 3\nrun Notepad\ntick 5\nclick 300 200\ntype abcdefghijklmnopqr\nkey Enter\n"
                        "type second\ntick 5\nclick 300 200\nmove 300 47\ndown\nmove 350 97\nup\ntick 5\n"
                        "key F9\ntick 2\nexit\n"),
              1)
        << shell.stderrText;
    const std::string pos = shell.read("winpos.dat");
    const std::size_t at = pos.find("Notepad\r\n");
    ASSERT_NE(at, std::string::npos) << pos;
    int x = 0, y = 0;
    ASSERT_EQ(std::sscanf(pos.c_str() + at + 9, "%d %d", &x, &y), 2) << pos;
    EXPECT_NEAR(x, 70, 2) << pos;  // the pointer's steps are rounded
    EXPECT_NEAR(y, 90, 2) << pos;
    const auto shot = kemra::testing::ShotOf(shell, "shot0001.pcx");
    auto ink = [&](int y1) {
        int n = 0;
        for (int x = kTextX + 50; x < kTextX + 50 + 60; ++x)
            for (int y = y1; y < y1 + 12; ++y) n += Px(shot, x, y) == kEditFont;
        return n;
    };
    EXPECT_GT(ink(kTextY + 50), 30);       // the first line, in the moved window
    EXPECT_GT(ink(kTextY + 50 + 15), 30);  // "second", on a line of its own
}

TEST_F(NotepadRun, AWindowAtTheScreensEdgeShrinksWithoutATrace) {
    // Placed to reach the right edge at its least width; Ctrl+Alt resizes it from anywhere, twice.
    // Its width cannot shrink, its height does, and its old lower part gives way to the desktop.
    std::ofstream(shell.dir / "winpos.dat", std::ios::binary) << "Notepad\r\n73 60\r\n556 250\r\n\r\n";
    ASSERT_EQ(
        shell.run(
            "tick 3\nrun Notepad\ntick 5\nkey F9\ntick 2\nhold Ctrl Alt\ntick 1\nmove 300 200\ndown\n"
            "move 200 170\nup\ntick 2\nmove 201 170\ndown\nmove 100 100\nup\nhold\ntick 5\nkey F9\ntick 2\nexit\n"),
        1)
        << shell.stderrText;
    const auto before = kemra::testing::ShotOf(shell, "shot0001.pcx"),
               after = kemra::testing::ShotOf(shell, "shot0002.pcx");
    constexpr int kDesktop = 1;
    ASSERT_NE(Px(before, 100, 300), kDesktop);  // the window was there
    ASSERT_NE(Px(before, 639, 300), kDesktop) << "the window reaches the screen's edge";
    for (int x : {80, 300, 630}) EXPECT_EQ(Px(after, x, 300), kDesktop) << x;
    EXPECT_NE(Px(after, 300, 100), kDesktop);  // the window, shorter
}

}  // namespace
