// listbox_bench [ROWS]: the shell started headless in a scratch copy of its run tree, one window
// with a list box of ROWS rows (default 10,000) of three columns. It times building the list by
// appending and by adding in order, sorting it on each column, and scrolling through it as a user
// does: Down row by row to the end, PgUp and PgDn page by page, the wheel, End, Home and type-ahead,
// every key through the kernel's dispatch with the log written as the shell writes it. Each line
// gives the whole time, the mean and the slowest single step.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/Bios.h"
#include "platform/Cp866.h"
#include "platform/DosFs.h"
#include "shell/controls/Controls.h"
#include "shell/controls/ListBox.h"
#include "shell/graphics/Fonts.h"
#include "shell/graphics/Ini.h"
#include "shell/graphics/Pic.h"
#include "shell/graphics/Vesa.h"
#include "shell/kernel/Kernel.h"
#include "shell/kernel/KernelCore.h"
#include "shell/kernel/KernelOps.h"

using namespace kemra;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

int gRows = 10000;
PCtl gList = nullptr;

// Times Steps calls of Step; prints the total, the mean and the slowest one.
template <class F>
void Measure(const char* what, int Steps, F&& Step) {
    double total = 0, worst = 0;
    for (int i = 0; i < Steps; ++i) {
        const auto t0 = Clock::now();
        Step(i);
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        total += s;
        worst = std::max(worst, s);
    }
    std::printf("  %-44s %6d steps %9.1f ms   mean %8.1f us   slowest %8.1f us\n", what, Steps, total * 1e3,
                total * 1e6 / std::max(1, Steps), worst * 1e6);
}

// A name, a size and a date for row I, spread over the alphabet of code page 866.
std::string RowName(int i) {
    static const char* const kStems[] = {"Документ", "звiт", "Лист",    "малюнок", "Програма", "таблиця",
                                         "Їжак",     "єнот", "Archive", "notes",   "Iгри",     "фото"};
    const unsigned h = unsigned(i) * 2654435761u;
    return platform::Utf8ToCp866(std::string(kStems[h % 12]) + " " + std::to_string(h % 100000));
}
std::string RowSize(int i) { return std::to_string((unsigned(i) * 40503u) % 10000000u); }
std::string RowDate(int i) {
    return std::to_string(1 + i % 28) + "/" + std::to_string(1 + i % 12) + "/" + std::to_string(1990 + i % 30);
}

int gColumn = 1;
bool ByNumber(PProg, const TListItem* A, const TListItem* B) {
    return std::atol(std::string(ListBox_CellText(A, gColumn)).c_str()) <
           std::atol(std::string(ListBox_CellText(B, gColumn)).c_str());
}
bool ByText(PProg, const TListItem* A, const TListItem* B) {
    return ListBox_CellText(A, gColumn) < ListBox_CellText(B, gColumn);
}

void Fill(bool Sorted) {
    ListBox_Clear(gList);
    for (int i = 0; i < gRows; ++i) {
        if (Sorted) ListBox_AddSorted(gList, RowName(i), nullptr, 0);
        else ListBox_AddItem(gList, RowName(i), nullptr, 0);
        ListBox_AddColumn(gList, RowSize(i), nullptr);
        ListBox_AddColumn(gList, RowDate(i), nullptr);
    }
}

void Key(char ExtKey) { DispatchKey(0, ExtKey, 0); }

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) gRows = std::clamp(std::atoi(argv[1]), 1, kListMaxItems);
    std::string tmpl = (fs::temp_directory_path() / "kemra-listbox-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return 1;
    const fs::path dir = tmpl;
    fs::copy(KEMRA_RUN_TREE, dir, fs::copy_options::recursive);
    setenv("KEMRA_SPEED", "1000", 0);
    platform::dos::UnmapAllDrives();
    platform::dos::MapDrive('C', dir.string());
    platform::dos::SetCurrentDrive('C');
    platform::dos::ChDir("C:\\");
    platform::bios::UseVirtualClock(true);

    IniUpCase = true;
    VesaUnitInit();
    PicUnitInit();
    FontUnitInit();
    InitControlsUnit();
    InitKernelUnit();

    RegBuiltIn("Bench", "", "", [](PProg me) {
        me->MinX = 400;
        me->MinY = 360;
        me->OnPaint = [](PProg p) {
            const TRect& c = p->ClientRect;
            ListBox_Paint(gList, 8, 8, c.X2 - c.X1 - 8, c.Y2 - c.Y1 - 8);
        };
        InitWindow(me, "BlueWin", wbClose);
        gList = ListBox_Create(me, true);
        ListBox_SetColumn(gList, 2, lcRightFixed, true);
        DrawWindow(me);
    });
    PProg p = RunBuiltInInt("Bench", "", nullptr);
    if (!p || !gList) {
        std::fprintf(stderr, "listbox_bench: the window could not be opened\n");
        return 1;
    }
    const TListData& d = KindOf<TListData>(gList);
    std::printf("listbox_bench: %d rows of three columns, %d rows visible\n", gRows,
                (gList->Rect.Y2 - gList->Rect.Y1 - 4) / kListRowHeight);

    gList->AutoRedraw = 0;  // as programs fill their lists
    Measure("fill by appending (one step = all rows)", 1, [](int) { Fill(false); });
    Measure("fill adding in order (one step = all rows)", 1, [](int) { Fill(true); });
    gList->AutoRedraw = 1;
    ListBox_Redraw(gList);
    Measure("sort on column 1, the names", 1, [](int) {
        ListBox_SetCompare(gList, nullptr);
        ListBox_Sort(gList);
    });
    Measure("sort on column 2, the sizes by value", 1, [](int) {
        gColumn = 2;
        ListBox_SetCompare(gList, ByNumber);
        ListBox_Sort(gList);
    });
    Measure("sort on column 3, the dates as texts", 1, [](int) {
        gColumn = 3;
        ListBox_SetCompare(gList, ByText);
        ListBox_Sort(gList);
    });
    Key(71);
    Measure("Down, row by row to the end", gRows - 1, [](int) { Key(80); });
    Measure("PgUp, page by page to the start", gRows / std::max<int>(1, d.VisibleRows - 1), [](int) { Key(73); });
    Measure("PgDn, page by page to the end", gRows / std::max<int>(1, d.VisibleRows - 1), [](int) { Key(81); });
    Measure("Home and End in turn", 200, [](int i) { Key(i % 2 ? 79 : 71); });
    Key(71);
    Measure("Ins, tagging row by row", std::min(gRows, 2000), [](int) { Key(82); });
    Measure("type-ahead, a letter", 200, [](int i) { DispatchKey("adlmpt"[i % 6], 0, 0); });
    Measure("the wheel, three rows a step, down and back", 2 * (gRows / 3),
            [](int i) { gList->OnWheel(gList, int16_t(i < gRows / 3 ? 1 : -1)); });
    Measure("redraw of the whole list", 500, [](int) { ListBox_Redraw(gList); });
    Measure("item N by number, across the list", 100000, [](int i) {
        static volatile uintptr_t sink;
        sink = reinterpret_cast<uintptr_t>(ListBox_GetItem(gList, 1 + (i * 7919) % gRows));
    });
    std::printf("  at the end: item %d of %d selected, %d tagged\n", d.ItemIndex, d.Count, d.TagCount);
    Measure("clear (one step = all rows)", 1, [](int) { ListBox_Clear(gList); });

    CloseAllPrograms();
    std::error_code ec;
    fs::remove_all(dir, ec);
    return 0;
}
