// memo_bench [MB ...]: a Windows-1251 text file of each size (default 1, 5 and 10 MB) loaded into a
// memo on a 640 x 480 screen, scrolled to its end page by page with PgDn and in one jump, edited
// once at the end and saved. Every step must grow with the size of the file, not with its square:
// the figures per megabyte stay about the same from one size to the next.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/Cp866.h"
#include "platform/DosFs.h"
#include "platform/Memory.h"
#include "platform/Vesa.h"
#include "shell/controls/Memo.h"
#include "shell/graphics/Graphics.h"
#include "shell/graphics/Ini.h"
#include "shell/graphics/Vesa.h"
#include "shell/kernel/CodePage.h"

namespace fs = std::filesystem;
using namespace platform::literals;

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

std::string ReadHost(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// Paragraphs of Ukrainian words in code page 866 (translated to Windows-1251 below), of 20 to
// 400 characters, the text growing to Bytes.
std::string Text866(std::size_t bytes) {
    const std::string words[] = {"слово"_cp866.str(), "рядок"_cp866.str(), "їжак"_cp866.str(),   "вода"_cp866.str(),
                                 "небо"_cp866.str(),  "осiнь"_cp866.str(), "єнот"_cp866.str(),   "поїзд"_cp866.str(),
                                 "щастя"_cp866.str(), "вiтер"_cp866.str(), "яблуко"_cp866.str(), "дорога"_cp866.str()};
    std::string out;
    out.reserve(bytes + 512);
    unsigned seed = 7;
    while (out.size() < bytes) {
        seed = seed * 1103515245u + 12345u;
        const std::size_t len = 20 + (seed >> 8) % 380;
        std::size_t para = 0;
        while (para < len) {
            seed = seed * 1103515245u + 12345u;
            const std::string& w = words[(seed >> 10) % 12];
            out += w;
            out += ' ';
            para += w.size() + 1;
        }
        out += "\r\n";
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kemra;
    std::vector<double> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atof(argv[i]));
    if (sizes.empty()) sizes = {1, 5, 10};

    std::string tmpl = (fs::temp_directory_path() / "kemra-memo-XXXXXX").string();
    const fs::path dir = mkdtemp(tmpl.data());
    platform::dos::UnmapAllDrives();
    platform::dos::MapDrive('C', dir.string());
    platform::dos::SetCurrentDrive('C');
    platform::dos::ChDir("C:\\");
    const fs::path tree = KEMRA_RUN_TREE;
    for (const char* f : {"win1251.kod", "koi8.kod"}) fs::copy(tree / f, dir / f);
    const std::string font = ReadHost(tree / "fonts" / "default.raf");
    if (font.empty()) {
        std::fprintf(stderr, "memo_bench: no fonts/default.raf in %s\n", KEMRA_RUN_TREE);
        return 2;
    }
    platform::mem::SetBudget(std::size_t(2) << 30);
    Ini::LoadText("kemra.ini", "[Controls]\r\nCursorBlinkPeriod=0\r\n");
    platform::vesa::Reset();
    SetVesaMode(0x101);
    SetScreenSize(640, 480, 8);
    LoadCodePages();
    DefaultFont = font;

    std::printf("%8s %10s %10s %8s %12s %10s %10s %10s\n", "MB", "lines", "load ms", "pages", "PgDn ms/pg", "jump ms",
                "edit ms", "save ms");
    for (double mb : sizes) {
        const std::string text = Text866(std::size_t(mb * 1024 * 1024));
        std::string win(text);
        for (char& ch : win) ch = char(RecodeForSave(uint8_t(ch), cpWin1251));
        platform::dos::WriteFileAtomic("BIG.TXT", win);

        TProg prog;
        ActiveProg = &prog;
        PCtl memo = Memo_Create(&prog, mkEditable);
        TMemoData& d = MemoOf(memo);
        d.ScrollBar->Exposed = 0;  // no control skin here: the bar is kept, not drawn
        SetRect(10, 10, 610, 470, memo->Rect);
        memo->Exposed = 1;

        auto t = Clock::now();
        Memo_LoadFile(memo, "BIG.TXT", true);
        Memo_Draw(memo, true);
        const double load = Ms(t);

        t = Clock::now();
        int pages = 0;
        while (d.CurLine < d.LineCount) {
            Memo_OnKey(memo, 0, 81);
            ++pages;
        }
        const double paging = Ms(t);

        Memo_Scroll(memo, -d.LineCount, true);
        t = Clock::now();
        Memo_Scroll(memo, d.LineCount, true);
        const double jump = Ms(t);

        static constexpr auto kWord = "Кiнець"_cp866;
        t = Clock::now();
        for (char ch : kWord.view()) Memo_OnKey(memo, ch, 0);
        const double edit = Ms(t);

        t = Clock::now();
        const bool saved = Memo_SaveFile(memo, "BIG.TXT", false, true, true);
        const double save = Ms(t);
        const std::string back = ReadHost(dir / "BIG.TXT");
        const bool whole = saved && back.size() == win.size() + 6 && back.compare(0, win.size(), win) == 0;

        std::printf("%8.1f %10d %10.1f %8d %12.4f %10.2f %10.2f %10.1f%s\n", mb, int(d.LineCount), load, pages,
                    pages ? paging / pages : 0.0, jump, edit, save, whole ? "" : "  (saved file differs!)");
        DestroyCtl(&prog, d.ScrollBar);
        DestroyCtl(&prog, memo);
        ActiveProg = nullptr;
    }
    VesaRestoreMode();
    fs::remove_all(dir);
    return 0;
}
