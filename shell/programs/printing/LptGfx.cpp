/*
 * Turns a text into a print file of ESC/P commands, either as characters for the printer's own
 * fonts or as graphic lines drawn from a RAF font. DumpTextFile drives it: it reads the text and
 * the settings, loads the raster font and writes out what PrintFileOf builds. PrintFileOf passes
 * the text to TextModeBody, which wraps by characters, or to RasterBody, which wraps by dots and
 * gets each line from RenderRafLine or LineToGfxDumpJst. The loaded font is shared state and must
 * stay loaded until PrintFileOf returns, because rendering reads glyphs straight from its image.
 */
#include "shell/programs/printing/LptGfx.h"

#include <vector>

#include "platform/Cp866.h"
#include "platform/DosFs.h"
#include "shell/graphics/Helpers.h"
#include "shell/graphics/Ini.h"
#include "shell/graphics/Log.h"
#include "shell/graphics/Notices.h"
#include "shell/kernel/Kernel.h"
#include "shell/kernel/ResourceCache.h"

namespace kemra {

using namespace platform::literals;

namespace {

constexpr char ESC = 0x1B, CR = 0x0D, LF = 0x0A, FF = 0x0C;
constexpr std::string_view kCrLf = "\r\n";

// The parts of a RAF image raster printing reads (the layout of the font unit).
struct TRaf {
    const uint8_t* Img;
    int Cols, Rows;
    // The header bytes are read at once, so FontKindOf must have confirmed a RAF image before a
    // TRaf is made.
    explicit TRaf(TFontImage f) : Img(reinterpret_cast<const uint8_t*>(f.data())), Cols(Img[4]), Rows(Img[5]) {}
    // One width byte for each of the 256 codes fills offsets 7 to 262, which is why the glyphs
    // start at 263.
    int Width(uint8_t c) const { return Img[7 + c]; }
    // One blank column follows each glyph. TextWidth and the cursor in RenderRafLine both rely on
    // it, so the columns reserved match the columns drawn.
    int Advance(uint8_t c) const { return Width(c) + 1; }
    int TextWidth(std::string_view s) const {
        int n = 0;
        for (char c : s) n += Advance(uint8_t(c));
        return n;
    }
    // Code 0 has no glyph: the table starts with code 1.
    const uint8_t* Glyph(uint8_t c) const { return c ? Img + 263 + (c - 1) * Cols * Rows : nullptr; }
};

// The braces build the string byte by byte, so the 0x00 of FastDraft is kept. These bytes must
// follow the draft, one-way setup in PrintFileOf, parts of which they override.
std::string PrinterFontBytes(TPrinterFont f) {
    switch (f) {
        case TPrinterFont::FastDraft: return {ESC, 0x55, 0x00};  // two-way printing
        case TPrinterFont::Draft: return {};                     // draft is set up already
        case TPrinterFont::Emphasized: return {ESC, 0x45};
        case TPrinterFont::Proportional: return {ESC, 0x70, 0x01};
        case TPrinterFont::Nlq: break;
    }
    return {ESC, 0x78, 0x01};
}

// Wraps as soon as more than L characters are pending. With L = 68 the 69th character forces a
// cut: a blank at index 60 gives a piece of 61 characters and leaves 8 pending, while no blank at
// all gives 68 and leaves 1.
void TextModeBody(std::string& out, std::string_view text, int L, bool justify) {
    std::string pending;
    for (char c : text) {
        pending.push_back(c);
        if (c == LF) {
            // A line ends at LF, with or without a CR before it; the printer always gets CR LF.
            if (pending.size() < 2 || pending[pending.size() - 2] != CR) pending.insert(pending.size() - 1, 1, CR);
            out += pending;
            pending.clear();
        }
        if (int(pending.size()) > L) {
            const std::size_t blank = pending.rfind(' ');
            const std::size_t len = blank == std::string::npos ? std::size_t(L) : blank + 1;
            std::string piece = pending.substr(0, len);
            if (justify) JustifyLine(piece, L);
            out += piece;
            out += kCrLf;
            pending.erase(0, len);
        }
    }
    if (!pending.empty()) out.append(pending).append(kCrLf);
}

// Drops up to two CR or LF characters from the end.
void StripLineEnd(std::string& s) {
    for (int i = 0; i < 2 && !s.empty() && (s.back() == CR || s.back() == LF); ++i) s.pop_back();
}

class RasterBody {
public:
    RasterBody(std::string& out, TFontImage font, int W, bool justify)
        : out_(out), font_(font), raf_(font), W_(W), justify_(justify) {}

    void Run(std::string_view text) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            pending_.push_back(c);
            width_ += raf_.Advance(uint8_t(c));
            if (c == LF || i + 1 == text.size()) {
                StripLineEnd(pending_);
                // The running width also counted the line end characters, so it is measured again
                // without them.
                width_ = raf_.TextWidth(pending_);
                // A last line without a line end may have run over the width with its last letter.
                while (width_ > W_) Break();
                out_ += pending_.empty() ? std::string(kCrLf) : LptGfx::RenderRafLine(pending_, font_);
                pending_.clear();
                width_ = 0;
            }
            if (width_ > W_) Break();
        }
    }

private:
    // One piece off the front of the pending line, up to its last blank, printed as a line.
    void Break() {
        // Trailing blanks are set aside so that the search finds the blank before the last word,
        // and one is put back afterwards: "one two " prints "one " and leaves "two " pending.
        // Without an inner blank the whole pending text is printed.
        const bool endsBlank = !pending_.empty() && pending_.back() == ' ';
        while (!pending_.empty() && pending_.back() == ' ') pending_.pop_back();
        const std::size_t blank = pending_.rfind(' ');
        const std::size_t len = blank == std::string::npos ? pending_.size() : blank + 1;
        const std::string piece = pending_.substr(0, len);
        out_ += justify_ ? LptGfx::LineToGfxDumpJst(piece, W_, font_) : LptGfx::RenderRafLine(piece, font_);
        pending_.erase(0, len);
        if (endsBlank) pending_.push_back(' ');
        width_ = raf_.TextWidth(pending_);
    }

    std::string& out_;
    TFontImage font_;
    TRaf raf_;
    int W_;
    bool justify_;
    std::string pending_;
    int width_ = 0;
};

// ESC L announces n graphic columns, low byte first: 1132 becomes 0x6C, 0x04. Exactly n column
// bytes must follow, or the printer takes text for dots or dots for text.
std::string Header(int n) { return {ESC, 'L', char(n & 0xFF), char(n >> 8)}; }

}  // namespace

int TextLineChars(int Paper) { return Paper == 2 ? 136 : Paper == 1 ? 96 : 68; }
int RasterLineDots(int Paper) { return Paper == 2 ? 1600 : Paper == 1 ? 1132 : 800; }

TPrintSettings ReadPrintSettings() {
    // SetFileSection moves the global ini position, so the caller's file and section are kept here
    // and put back at the end.
    TIniFile* file = CurFile;
    TIniSection* section = file ? file->CurSection : nullptr;
    SetFileSection("kemra.ini", "Print");
    TPrintSettings s;
    s.Justify = GetBool("JustifyText", true);
    s.Raster = UpperCase(GetStr("TextMode", "Kemra")) == "KEMRA";
    const std::string paper = UpperCase(GetStr("Paper", "A4Portrait"));
    // A3 portrait is as wide as A4 landscape, so both share code 1. An unknown paper name counts
    // as A4 portrait.
    s.Paper = paper == "A4LANDSCAPE" || paper == "A3PORTRAIT" ? 1 : paper == "A3LANDSCAPE" ? 2 : 0;
    const std::string port = UpperCase(GetStr("Port", "LPT1"));
    s.Port = port == "LPT2" ? 1 : port == "LPT3" ? 2 : 0;
    // Only the chosen mode's font is read. The other field keeps its initial value, which is what
    // DumpTextFile prints with after it turns Raster off.
    if (s.Raster) {
        s.KemraFont = GetStr("KemraFont", "Fonts\\Printer8.raf");
    } else {
        const std::string f = UpperCase(GetStr("PrinterFont", "NLQ"));
        s.PrinterFont = f == "FASTDRAFT"      ? TPrinterFont::FastDraft
                        : f == "DRAFT"        ? TPrinterFont::Draft
                        : f == "EMPHASIZED"   ? TPrinterFont::Emphasized
                        : f == "PROPORTIONAL" ? TPrinterFont::Proportional
                                              : TPrinterFont::Nlq;
    }
    if (file) {
        CurFile = file;
        file->CurSection = section;
    }
    return s;
}

std::string PrintFileOf(std::string_view Text, const TPrintSettings& S, TFontImage RasterFont) {
    std::string out = {ESC, 0x39};  // paper-out detector on
    if (S.Raster && FontKindOf(RasterFont) == fkRaf) {
        RasterBody(out, RasterFont, RasterLineDots(S.Paper), S.Justify).Run(Text);
    } else {
        // Codes 80-9F print as letters, draft quality, one-way printing.
        out += {ESC, 0x6D, 0x04, ESC, 0x78, 0x00, ESC, 0x55, 0x01, CR, LF};
        out += PrinterFontBytes(S.PrinterFont);
        TextModeBody(out, Text, TextLineChars(S.Paper), S.Justify);
    }
    out.push_back(FF);
    return out;
}

// Failures are only logged, as nothing is returned. A source that is missing or unreadable leaves
// the destination untouched.
void DumpTextFile(std::string_view Source, std::string_view Destination) {
    if (!FileExists(Source)) {
        LogError("LptGfx", "DumpTextFile", "File not found: " + std::string(Source));
        return;
    }
    const auto text = platform::dos::ReadFile(Source);
    if (!text) {
        LogError("LptGfx", "DumpTextFile", "Cannot read: " + std::string(Source));
        return;
    }
    TPrintSettings s = ReadPrintSettings();
    if (s.Raster && !LptGfx::LoadPrinterFont(s.KemraFont)) {
        const bool missing = !FileExists(s.KemraFont);
        LogError("LptGfx", "DumpTextFile",
                 (missing ? "Printer font not found: " : "Printer font damaged: ") + s.KemraFont);
        LogCont("Printing with the printer's own font");
        NoticeOnce("file:" + UpperCase(s.KemraFont),
                   (missing ? "Файл не знайдено: "_cp866.str() : "Файл пошкоджено: "_cp866.str()) + s.KemraFont);
        s.Raster = false;
    }
    const std::string file = PrintFileOf(*text, s, LptGfx::PrinterRafFont);
    LptGfx::FreePrinterFont();
    if (!platform::dos::WriteFileAtomic(Destination, file))
        LogError("LptGfx", "DumpTextFile", "Cannot write: " + std::string(Destination));
}

std::string NewPrintFile() {
    std::string dir = TempDir;
    // The directory calls get the path without its final backslash, but the result is joined to
    // TempDir itself, which therefore has to end in one.
    if (!dir.empty() && dir.back() == '\\') dir.pop_back();
    if (!dir.empty() && !DirExists(dir)) platform::dos::MakeDir(dir);
    const std::string name = TempFileName(dir);
    return name.empty() ? std::string() : TempDir + name;
}

namespace LptGfx {

TFontImage PrinterRafFont;

namespace {
std::string gFontName;  // the name PrinterRafFont was loaded by
}

// Asking again for the loaded font, in whatever letter case, costs nothing. Another name releases
// the old font first, so after a failure none is loaded.
bool LoadPrinterFont(std::string_view FileName) {
    if (!PrinterRafFont.empty() && gFontName == UpperCase(FileName)) return true;
    FreePrinterFont();
    const TFontImage f = LoadFontRes(FileName);
    if (f.empty()) return false;
    if (FontKindOf(f) != fkRaf) {
        FreeRes(FileName);
        return false;
    }
    PrinterRafFont = f;
    gFontName = UpperCase(FileName);
    return true;
}

void FreePrinterFont() {
    if (PrinterRafFont.empty()) return;
    FreeRes(gFontName);
    PrinterRafFont = {};
    gFontName.clear();
}

// The result is 4 header bytes, n column bytes and CR LF. Glyph bytes hold eight dots side by
// side, whereas a printer byte holds eight dots one below another, so each dot is moved: byte
// column 1, bit 1, row 2 of a glyph sets 0x20 in its column 9.
std::string RenderRafLine(std::string_view S, TFontImage Font) {
    if (FontKindOf(Font) != fkRaf) return std::string(kCrLf);
    const TRaf raf(Font);
    const int n = raf.TextWidth(S);
    if (n == 0) return std::string(kCrLf);
    std::string line = Header(n);
    line.append(std::size_t(n), '\0');
    line += kCrLf;
    // Taken only after the last append, which could have moved the buffer.
    uint8_t* cols = reinterpret_cast<uint8_t*>(line.data()) + 4;
    const int rows = Min(raf.Rows, 8);  // the print head has eight pins
    int cursor = 0;
    for (char ch : S) {
        const uint8_t c = uint8_t(ch);
        if (const uint8_t* g = raf.Glyph(c)) {
            const int used = Min(raf.Cols, (raf.Width(c) + 7) / 8);
            for (int k = 0; k < used; ++k)
                for (int r = 0; r < rows; ++r) {
                    const uint8_t b = g[k * raf.Rows + r];
                    for (int bit = 0; b && bit < 8; ++bit) {
                        const int x = cursor + k * 8 + bit;
                        if ((b & (0x80 >> bit)) && x < n) cols[x] |= uint8_t(0x80 >> r);
                    }
                }
        }
        // Code 0 draws nothing but still advances, as TextWidth counted it.
        cursor += raf.Advance(c);
    }
    return line;
}

std::string LineToGfxDumpJst(std::string_view S, int Width, TFontImage Font) {
    std::string line = RenderRafLine(S, Font);
    if (FontKindOf(Font) != fkRaf) return line;
    const int n = TRaf(Font).TextWidth(S);
    if (Width < n) {
        LogDebug("LptGfx", "LineToGfxDumpJst", "Line is wider that preferred width");
        LogCont("NewWidth=" + IntToStr(Width) + ", CurWidth=" + IntToStr(n));
        LogCont("S=\"" + std::string(S) + "\"");
        return line;
    }
    // An empty line is only CR LF, too short for the header skipped below.
    if (n == 0) return line;
    std::vector<uint8_t> cols(line.begin() + 4, line.begin() + 4 + n);
    auto gap = [&](std::size_t j) { return cols[j] == 0 && cols[j + 1] != 0; };
    // Only a blank column before ink can grow; a line without one (a single solid glyph, say) would
    // never reach the width, and prints as it is.
    bool any = false;
    for (std::size_t j = 0; j + 1 < cols.size() && !any; ++j) any = gap(j);
    if (!any) return line;
    // Each pass widens each gap by one column until Width is reached, so gaps further left get the
    // remainder. The extra j++ steps past the gap just widened; without it the first gap would
    // take all the columns. For Width 5, ink-blank-ink grows to 4 columns in the first pass and 5
    // in the second.
    while (int(cols.size()) < Width)
        for (std::size_t j = 0; j + 1 < cols.size() && int(cols.size()) < Width; ++j)
            if (gap(j)) cols.insert(cols.begin() + std::ptrdiff_t(j++), 0);
    // The column count has changed, so the old header cannot be reused.
    std::string out = Header(Width);
    out.append(cols.begin(), cols.end());
    return out += kCrLf;
}

}  // namespace LptGfx

}  // namespace kemra
