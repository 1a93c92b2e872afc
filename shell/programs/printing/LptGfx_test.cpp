#include "shell/programs/printing/LptGfx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Cp866.h"
#include "platform/Printer.h"
#include "shell/kernel/KernelTestSupport.h"
#include "shell/programs/printing/PrinterPort.h"

namespace kemra {
namespace {

using namespace platform::literals;

constexpr char ESC = 0x1B;
const std::string kStart = {ESC, 0x39};
const std::string kSetUp = {ESC, 0x6D, 0x04, ESC, 0x78, 0x00, ESC, 0x55, 0x01, '\r', '\n'};

std::string HostFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// A RAF image of H rows and one byte column: every code given a width in Widths, its glyph from
// Glyph(code, row). Widths of other codes are 0.
std::string MakeRaf(int rows, const std::map<int, int>& widths, uint8_t (*glyph)(int code, int row)) {
    std::string f = "\x03RAF";
    f += char(1);
    f += char(rows);
    f += char(0);
    for (int c = 0; c < 256; ++c) f += char(widths.count(c) ? widths.at(c) : 0);
    for (int c = 1; c < 256; ++c)
        for (int r = 0; r < rows; ++r) f += char(glyph(c, r));
    return f;
}

// Bit-image lines of a print file: the column bytes of each ESC L, empty for a bare CR LF.
std::vector<std::string> RasterLines(const std::string& file) {
    std::vector<std::string> lines;
    std::size_t at = kStart.size();
    while (at < file.size() && file[at] != 0x0C) {
        if (file.compare(at, 2, "\r\n") == 0) {
            lines.emplace_back();
            at += 2;
            continue;
        }
        EXPECT_EQ(file.compare(at, 2, "\x1BL"), 0) << "at " << at;
        const std::size_t n = uint8_t(file[at + 2]) + 256u * uint8_t(file[at + 3]);
        lines.push_back(file.substr(at + 4, n));
        EXPECT_EQ(file.compare(at + 4 + n, 2, "\r\n"), 0) << "line at " << at << " claims " << n << " columns";
        at += 4 + n + 2;
    }
    EXPECT_EQ(at + 1, file.size()) << "the form feed ends the file";
    return lines;
}

class Printing : public testing::Kernel {
protected:
    void SetUp() override {
        testing::Kernel::SetUp();
        drive.write("fonts/printer8.raf", HostFile(KEMRA_PRINTER_FONT));
    }
    void TearDown() override {
        LptGfx::FreePrinterFont();
        testing::Kernel::TearDown();
    }
    // kemra.ini with the given [Print] keys; the source text in C:\doc.txt, printed to C:\doc.prn.
    std::string Print(const std::string& printKeys, const std::string& text) {
        Ini::LoadText("kemra.ini", "[Print]\r\n" + printKeys);
        drive.write("doc.txt", text);
        DumpTextFile("doc.txt", "doc.prn");
        return drive.read("doc.prn");
    }
    static std::string Text(const std::string& keys) { return "TextMode=Printer\r\nJustifyText=No\r\n" + keys; }
};

// The invitation with Ukrainian letters (code page 866) printed on LPT1's capture file, against the
// streams checked by eye: the printer-font one by reading its bytes, the raster one decoded into a
// picture (tools/prnview). KEMRA_UPDATE_GOLDEN=1 writes the streams anew.
TEST_F(Printing, ATextFilePrintsAsTheGoldenStreamsInBothModes) {
    const std::string dir = KEMRA_PRINT_TESTDATA;
    const std::string text = HostFile(dir + "/invitation.txt");
    ASSERT_FALSE(text.empty());
    struct Case {
        const char* keys;
        const char* golden;
        std::size_t paperOutAt;  // the paper runs out after this many bytes (0: never)
    } cases[] = {
        {"TextMode=Printer\r\nJustifyText=True\r\nPaper=A4Portrait\r\nPrinterFont=NLQ\r\n", "invitation-text.prn", 0},
        {"TextMode=Kemra\r\nJustifyText=True\r\nPaper=A4Portrait\r\nKemraFont=Fonts\\Printer8.raf\r\n",
         "invitation-raster.prn", 1000},
    };
    std::string error;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        const std::string capture = drive.host(std::string(c.golden) + ".lpt1");
        ASSERT_TRUE(platform::printer::Configure(0, "file:" + capture, error)) << error;
        const std::string file = Print(c.keys, text);
        // Sent as the spooler sends: a byte whenever the printer is ready.
        PrinterPort::InitPrinter();
        for (std::size_t i = 0; i < file.size(); ++i) {
            if (i == c.paperOutAt && i > 0) {
                ASSERT_TRUE(platform::printer::ForceConditions(0, "paperout", error));
                EXPECT_FALSE(PrinterPort::Ready());
                EXPECT_FALSE(PrinterPort::NoError());
                PrinterPort::SendByte(uint8_t(file[i]));  // lost, as on a printer without paper
                platform::printer::EndJob(0);
                EXPECT_EQ(HostFile(capture), file.substr(0, i));
                ASSERT_TRUE(platform::printer::ForceConditions(0, "", error));
            }
            ASSERT_TRUE(PrinterPort::Ready());
            PrinterPort::SendByte(uint8_t(file[i]));
        }
        platform::printer::EndJob(0);
        const std::string got = HostFile(capture);
        if (std::getenv("KEMRA_UPDATE_GOLDEN")) std::ofstream(dir + "/" + c.golden, std::ios::binary) << got;
        EXPECT_TRUE(got == HostFile(dir + "/" + c.golden)) << "the stream differs from " << c.golden;
    }
    platform::printer::Reset();
    // Every bit-image line is exactly as wide as it says; the two broken lines of the paragraph fill
    // the paper's 800 dots, the others are narrower.
    int full = 0;
    for (const std::string& line : RasterLines(drive.read("doc.prn"))) {
        EXPECT_LE(line.size(), 800u);
        full += line.size() == 800u;
    }
    EXPECT_EQ(full, 2);
}

TEST_F(Printing, TheSetUpBytesFollowTextModePrinterFontAndPaper) {
    struct Case {
        std::string keys;
        std::string afterStart;  // what follows ESC 9 for an empty source
    } cases[] = {
        {Text("PrinterFont=FastDraft\r\n"), kSetUp + std::string{ESC, 0x55, 0x00}},
        {Text("PrinterFont=Draft\r\n"), kSetUp},
        {Text("PrinterFont=emphasized\r\n"), kSetUp + std::string{ESC, 0x45}},
        {Text("PrinterFont=Proportional\r\n"), kSetUp + std::string{ESC, 0x70, 0x01}},
        {Text("PrinterFont=NLQ\r\n"), kSetUp + std::string{ESC, 0x78, 0x01}},
        {Text("PrinterFont=Gothic\r\n"), kSetUp + std::string{ESC, 0x78, 0x01}},
        {Text(""), kSetUp + std::string{ESC, 0x78, 0x01}},  // NLQ by default
        {"TextMode=kemra\r\n", ""},                         // raster mode in any case: no set-up
        {"", ""},                                           // and raster mode by default
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        EXPECT_EQ(Print(c.keys, ""), kStart + c.afterStart + "\x0C");
    }
    // The defaults were written into kemra.ini as they were read.
    Print("", "");
    SetFileSection("kemra.ini", "Print");
    EXPECT_EQ(GetStr("KemraFont", "?"), "FONTS\\PRINTER8.RAF");
    EXPECT_EQ(GetStr("Paper", "?"), "A4PORTRAIT");
}

TEST_F(Printing, PrinterFontLinesBreakAtTheWidthOfThePaper) {
    const std::string head = kStart + kSetUp + std::string{ESC, 0x78, 0x01};
    const std::string a67(67, 'a'), b136(136, 'b');
    struct Case {
        std::string keys, text, body;
    } cases[] = {
        // Exactly 68 letters and CR LF: the CR makes 69, so the line breaks at its last blank.
        {Text(""), "w " + std::string(66, 'a') + "\r\n", "w \r\n" + std::string(66, 'a') + "\r\n"},
        // More than 68 letters without a blank are cut after exactly 68.
        {Text(""), std::string(70, 'z'), std::string(68, 'z') + "\r\nzz\r\n"},
        // A line ends at LF alone as at CR LF; the last line needs no line end.
        {Text(""), "one\ntwo\r\n\nthree", "one\r\ntwo\r\n\r\nthree\r\n"},
        // Landscape and A3 widths.
        {Text("Paper=A4Landscape\r\n"), std::string(97, 'q'), std::string(96, 'q') + "\r\nq\r\n"},
        {Text("Paper=A3Portrait\r\n"), std::string(97, 'q'), std::string(96, 'q') + "\r\nq\r\n"},
        {Text("Paper=a3landscape\r\n"), b136 + "b", b136 + "\r\nb\r\n"},
        {Text("Paper=Letter\r\n"), std::string(69, 'q'), std::string(68, 'q') + "\r\nq\r\n"},
        // Justified: the broken line is stretched to 68 by blanks before the words, left first.
        {"TextMode=Printer\r\nJustifyText=Yes\r\n", "aa bb cc " + std::string(62, 'd'),
         "aa" + std::string(31, ' ') + "bb" + std::string(31, ' ') + "cc\r\n" + std::string(62, 'd') + "\r\n"},
        // A piece without a word to stretch prints as it is, and the conversion ends.
        {"TextMode=Printer\r\nJustifyText=Yes\r\n", std::string(69, 'n'), std::string(68, 'n') + "\r\nn\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string got = Print(c.keys, c.text);
        if (c.keys.find("Paper") != std::string::npos) {
            EXPECT_EQ(got.substr(head.size()), c.body + "\x0C");
        } else {
            EXPECT_EQ(got, head + c.body + "\x0C");
        }
    }
}

// A font of 8 rows: code 'A' a solid block 8 wide, 'i' one column of ink with a blank column on
// each side (width 3), blank 2 wide, code 0 8 wide. Where code 0's glyph would lie, before the
// glyph area, are the widths of codes 248 to 255: 255, so that reading them would show as ink.
uint8_t TestGlyph(int code, int) { return code == 'A' ? 0xFF : code == 'i' ? 0x40 : 0; }

class RasterPrinting : public Printing {
protected:
    std::string font;
    void SetUp() override {
        Printing::SetUp();
        std::map<int, int> widths = {{0, 8}, {' ', 2}, {'A', 8}, {'i', 3}};
        for (int c = 248; c < 256; ++c) widths[c] = 255;
        font = MakeRaf(8, widths, TestGlyph);
        drive.write("fonts/test8.raf", font);
    }
    std::vector<std::string> Lines(const std::string& text, bool justify = false) {
        return RasterLines(Print(
            std::string("KemraFont=fonts\\test8.raf\r\nJustifyText=") + (justify ? "True" : "False") + "\r\n", text));
    }
    static std::string Cols(std::initializer_list<std::pair<int, uint8_t>> runs) {
        std::string s;
        for (auto [n, b] : runs) s.append(std::size_t(n), char(b));
        return s;
    }
};

TEST_F(RasterPrinting, LinesAreDrawnWithTheFontTheSettingNames) {
    // "Ai": 8 ink columns and the gap, then the blank, ink and blank of i and its gap.
    const auto lines = Lines("Ai\r\n\r\nA\nA");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], Cols({{8, 0xFF}, {2, 0}, {1, 0xFF}, {2, 0}}));
    EXPECT_EQ(lines[1], "");  // an empty line is CR LF alone
    EXPECT_EQ(lines[2], Cols({{8, 0xFF}, {1, 0}}));
    EXPECT_EQ(lines[3], lines[2]);  // LF alone ends a line; the last one needs no line end
}

TEST_F(RasterPrinting, CodeZeroHasNoGlyphAndOnlyAdvances) {
    // Code 0's "glyph" would lie in the width table before the glyph area.
    EXPECT_EQ(Lines(std::string("\0A", 2)), std::vector<std::string>{Cols({{9, 0}, {8, 0xFF}, {1, 0}})});
}

TEST_F(RasterPrinting, LongLinesBreakAtBlanksAndJustifiedOnesFillTheLine) {
    // 130 words "i" of 3 + 1 + 2 + 1 = 7 columns each: 114 fit in 800, so the text breaks once.
    std::string text;
    for (int i = 0; i < 130; ++i) text += "i ";
    const auto plain = Lines(text);
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_LE(plain[0].size(), 800u);
    const auto justified = Lines(text, true);
    ASSERT_EQ(justified.size(), 2u);
    EXPECT_EQ(justified[0].size(), 800u);
    EXPECT_EQ(justified[1], plain[1]);  // the end of the paragraph is not stretched
    // Only blank columns were added, and the last ink moved out to the right margin: the blank
    // columns after it (the end of its glyph, its gap and the blank with its gap) stayed as they were.
    EXPECT_EQ(std::count(justified[0].begin(), justified[0].end(), char(0xFF)),
              std::count(plain[0].begin(), plain[0].end(), char(0xFF)));
    EXPECT_EQ(justified[0].find_last_not_of('\0'), 800u - 6u);
    EXPECT_EQ(plain[0].size() - plain[0].find_last_not_of('\0'), 6u);
}

TEST_F(RasterPrinting, PiecesThatCannotBeStretchedStillPrintAndTheConversionEnds) {
    // Solid glyphs without a blank column before ink: 'A' then blanks, and a word longer than the line.
    const std::string blanks(400, ' ');
    const auto one = Lines("A" + blanks + "A", true);
    ASSERT_GE(one.size(), 2u);
    EXPECT_EQ(one[0], Cols({{8, 0xFF}, {1, 0}}));
    const auto word = Lines(std::string(100, 'A'), true);  // 900 columns, no blank anywhere
    ASSERT_EQ(word.size(), 2u);
    EXPECT_EQ(word[0].size(), 801u);  // 89 letters: the piece that ran over prints unstretched
    EXPECT_EQ(word[1].size(), 99u);
    EXPECT_TRUE(
        Logged("DEBUG  LptGfx: LineToGfxDumpJst - Line is wider that preferred width\r\n"
               "       NewWidth=800, CurWidth=801\r\n       S=\""));
}

TEST_F(Printing, FailuresAreLoggedAndTheTextStillPrintsWhereItCan) {
    // A missing source: the log line, and no print file.
    Ini::LoadText("kemra.ini", "[Print]\r\n");
    DumpTextFile("nothere.txt", "out.prn");
    EXPECT_TRUE(Logged("ERROR  LptGfx: DumpTextFile - File not found: nothere.txt"));
    EXPECT_FALSE(FileExists("out.prn"));
    // A raster font that is missing or no RAF font: the printer's own font, logged and said once.
    drive.write("fonts/broken.raf", "PK\x08\x08");
    for (const char* name : {"fonts\\gone.raf", "fonts\\broken.raf"}) {
        SCOPED_TRACE(name);
        const std::string got = Print(std::string("KemraFont=") + name + "\r\n", "Текст\r\n"_cp866.str());
        EXPECT_EQ(got, kStart + kSetUp + std::string({ESC, 0x78, 0x01}) + "Текст\r\n\x0C"_cp866.str());
    }
    EXPECT_TRUE(
        Logged("ERROR  LptGfx: DumpTextFile - Printer font not found: FONTS\\GONE.RAF\r\n"
               "       Printing with the printer's own font"));
    EXPECT_TRUE(Logged("Printer font damaged: FONTS\\BROKEN.RAF"));
    EXPECT_EQ(TakeNotices().size(), 2u);
    EXPECT_EQ(ResCount(), 0);  // the font is not held after the conversion
}

}  // namespace
}  // namespace kemra
