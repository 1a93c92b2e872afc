/*
 * Draws one month as a grid with a row for each weekday and a column for each week, and lets the
 * keys or the mouse move the chosen day. Calendar_Draw leaves the grid's shape (FirstRow, LastRow,
 * WeekColumns) in the control's data, and the mouse code reads it back, so a click is matched
 * against the grid last drawn. Keys, clicks and Calendar_SetDate store Day first and then have
 * Calendar_Draw show it.
 */
#include "shell/controls/Calendar.h"

#include <algorithm>
#include <string>

#include "platform/Cp866.h"
#include "platform/DosFs.h"
#include "shell/graphics/Effects.h"
#include "shell/graphics/Fonts.h"
#include "shell/graphics/Graphics.h"
#include "shell/graphics/Helpers.h"
#include "shell/graphics/Mouse.h"

namespace kemra {

using namespace platform::literals;

namespace {

TCalendarData& K(PCtl c) { return KindOf<TCalendarData>(c); }

constexpr int kCellW = 21, kCellH = 16;
constexpr uint8_t kWeekendMix = 176;  // weekend rows are blended half-way toward it

// Row 1..7 (Monday .. Sunday) of a day.
int RowOf(int year, int month, int day) {
    // DayOfWeek gives 0 for Sunday; turning it into 7 puts the weekend in the last two rows.
    const int dow = platform::dos::DayOfWeek(year, month, day);
    return dow == 0 ? 7 : dow;
}

// MonthLength is 0 for a bad month, and std::clamp must not get an upper bound below the lower
// one.
int ClampDay(int year, int month, int day) { return std::clamp(day, 1, std::max(1, MonthLength(year, month))); }

void Calendar_Draw(PCtl c) {
    if (!CtlMayDraw(c)) return;
    TCalendarData& d = K(c);
    const TRect& r = c->Rect;
    if (r.X2 - r.X1 < 150 || r.Y2 - r.Y1 < 115) return;  // not placed yet
    DefaultFontScope font;
    static const std::string kDays[7] = {"Пн"_cp866.str(), "Вт"_cp866.str(), "Ср"_cp866.str(), "Чт"_cp866.str(),
                                         "Пт"_cp866.str(), "Сб"_cp866.str(), "Нд"_cp866.str()};
    const uint8_t weekendLabel = MixColors(TextComment, kWeekendMix, 50);
    for (int row = 1; row <= 7; ++row)
        OutText(r.X1, r.Y1 + row * kCellH - 12, row <= 5 ? TextComment : weekendLabel, kDays[row - 1]);
    Line(r.X1 + 20, r.Y1, r.X2, r.Y1, ListDarker);
    Line(r.X1 + 20, r.Y1, r.X1 + 20, r.Y2, ListDarker);
    Line(r.X1 + 21, r.Y1 + 1, r.X2, r.Y1 + 1, ListDark);
    Line(r.X1 + 21, r.Y1 + 1, r.X1 + 21, r.Y2, ListDark);
    Bar(r.X1 + 22, r.Y1 + 2, r.X2, r.Y2, ListBG);

    const int length = MonthLength(d.Year, d.Month);
    d.FirstRow = uint8_t(RowOf(d.Year, d.Month, 1));
    const uint8_t weekendFont = MixColors(ListFont, kWeekendMix, 50);
    int column = 1, row = d.FirstRow;
    for (int day = 1; day <= length; ++day) {
        uint8_t colour = row <= 5 ? ListFont : weekendFont;
        if (day == d.Day) {
            // The bar covers the same 21 x 16 cell that DayCellAt and Outline compute. 10 March
            // 2026 is in column 3, row 2: the bar starts at X1 + 66, Y1 + 19.
            const int x = r.X1 + kCellW * (column - 1) + 24, y = r.Y1 + kCellH * row;
            Bar(x, y - 13, x + 20, y + 2, ListSel);
            colour = ListSelFont;
        }
        OutText(r.X1 + kCellW * column + 9, r.Y1 + kCellH * row - 12, colour, std::to_string(day));
        // Stored before the step to the next cell, so the last day's place remains. March 2026
        // starts in row 7 and has 31 days, which gives 6 columns and LastRow 2.
        d.WeekColumns = int16_t(column);
        d.LastRow = uint8_t(row);
        if (++row > 7) {
            row = 1;
            ++column;
        }
    }
}

bool Calendar_Key(PCtl c, char Key, char ExtKey) {
    if (Key != 0) return false;
    TCalendarData& d = K(c);
    const int length = MonthLength(d.Year, d.Month);
    int day = d.Day;
    switch (uint8_t(ExtKey)) {
        case 72: day = std::max(1, day - 1); break;
        case 80: day = std::min(length, day + 1); break;
        // A week's step that would leave the month is dropped, not clamped: with 31 days, Right
        // takes 24 to 31 but leaves 25 alone.
        case 75:
            if (day > 7) day -= 7;
            break;
        case 77:
            if (day + 7 <= length) day += 7;
            break;
        case 71: day = 1; break;
        case 79: day = length; break;
        default: return false;
    }
    d.Day = int16_t(day);
    RedrawCtl(c, Calendar_Draw);
    return true;
}

// ---- The mouse: a held button outlines the day cell under the pointer ------------------------------

struct Cell {
    // Both count from 0, while FirstRow and LastRow count from 1.
    int Column = -1, Row = -1;
    bool operator==(const Cell&) const = default;
};

// The tracking callbacks get only a position, so the pressed calendar is left here for them, with
// what CalAlive needs to check it.
PCtl gCal = nullptr;
PProg gCalOwner = nullptr;
uint32_t gCalSerial = 0;
Cell gOutlined;
uint8_t gUnderOutline = 0;

bool CalAlive() { return CtlAlive(gCalOwner, gCalSerial, gCal); }

// The day cell under (X, Y), or column -1 when the pointer is on no day.
Cell DayCellAt(PCtl c, int X, int Y) {
    const TCalendarData& d = K(c);
    const TRect& r = c->Rect;
    // Tested before the division, which rounds toward zero: a pointer 14 pixels left of the grid
    // would otherwise land in column 0.
    if (X < r.X1 + 24 || Y < r.Y1 + 3 || X > r.X2 || Y > r.Y2) return {};
    const Cell cell{(X - r.X1 - 24) / kCellW, (Y - r.Y1 - 3) / kCellH};
    if (cell.Column >= d.WeekColumns || cell.Row >= 7) return {};
    if (cell.Column == 0 && cell.Row < d.FirstRow - 1) return {};
    if (cell.Column == d.WeekColumns - 1 && cell.Row > d.LastRow - 1) return {};
    return cell;
}

void Outline(PCtl c, const Cell& cell, bool draw) {
    const int x = c->Rect.X1 + kCellW * cell.Column + 24, y = c->Rect.Y1 + kCellH * cell.Row + 3;
    // One corner pixel stands for the whole border and there is room for one colour, so an outline
    // must be erased before the next is drawn.
    if (draw) gUnderOutline = uint8_t(GetPixel(x, y));
    Rectangle(x, y, x + 20, y + 15, draw ? ListSel : gUnderOutline);
}

void FollowPointer() {
    const Cell cell = CalAlive() ? DayCellAt(gCal, MouseX, MouseY) : Cell{};
    if (cell == gOutlined) return;
    if (gOutlined.Column >= 0) Outline(gCal, gOutlined, false);
    gOutlined = cell;
    if (cell.Column >= 0) Outline(gCal, cell, true);
}

void CalBefore(int16_t& X, int16_t& Y) { ErasePointer(X, Y); }

void CalAfter(int16_t& X, int16_t& Y) {
    // The outline changes while the pointer is erased, so GetPixel reads the grid and not the
    // pointer.
    if (CalAlive()) FollowPointer();
    DrawPointer(X, Y);
}

void Calendar_Mouse(PCtl c, int16_t, int16_t) {
    gCal = c;
    gCalOwner = c->Owner;
    gCalSerial = c->Owner->Serial;
    gOutlined = Cell{};
    FollowPointer();
    if (GetMouseButtons() != 0) TrackCtlMouse(c, CalBefore, CalAfter, PointerOverlaps);
    // The window may have closed during tracking, so c is not touched before this check.
    if (!CalAlive()) return;
    const Cell cell = DayCellAt(c, MouseX, MouseY);
    if (gOutlined.Column >= 0) Outline(c, gOutlined, false);
    gOutlined = Cell{};
    if (cell.Column < 0) return;
    TCalendarData& d = K(c);
    // Undoes the layout of Calendar_Draw. With FirstRow 7, column 2 and row 6 give 14 + 6 - 7 + 2
    // = 15.
    d.Day = int16_t(7 * cell.Column + cell.Row - d.FirstRow + 2);
    RedrawCtl(c, Calendar_Draw);
}

void Calendar_Focus(PCtl c, bool Focused) {
    // The frame goes round the day grid only, not the weekday labels.
    c->Rect.X1 += 20;
    // The frame is drawn from the control's own rectangle, so X1 is moved for this call and must
    // be put back: drawing and hit testing start from it.
    DrawFocusFrame(c, Focused);
    c->Rect.X1 -= 20;
}

void Calendar_Destroy(PCtl c) { FreeKindData<TCalendarData>(c); }

}  // namespace

int MonthLength(int Year, int Month) {
    static const int16_t kLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (Month < 1 || Month > 12) return 0;
    const bool leap = (Year % 4 == 0 && Year % 100 != 0) || Year % 400 == 0;
    return kLengths[Month - 1] + (Month == 2 && leap ? 1 : 0);
}

PCtl Calendar_Create(PProg Me, int Year, int Month, int Day) {
    PCtl c = CreateKindCtl<TCalendarData>(Me, "Calendar_Create");
    if (!c) return nullptr;
    TCalendarData& d = K(c);
    d.Year = int16_t(Year);
    d.Month = int16_t(std::clamp(Month, 1, 12));
    d.Day = int16_t(Day);
    c->OnFocus = Calendar_Focus;
    c->OnMouse = Calendar_Mouse;
    c->OnKey = Calendar_Key;
    c->OnDestroy = Calendar_Destroy;
    return c;
}

void Calendar_Paint(PCtl Ctl, int X, int Y) {
    // Six columns of 21 after a margin of 24 make 150, and seven rows of 16 after 3 make 115.
    // Calendar_Draw refuses anything smaller.
    PlaceCtl(Ctl, X, Y, X + 150, Y + 115);
    Calendar_Draw(Ctl);
}

void Calendar_SetDate(PCtl Ctl, int Year, int Month, int Day) {
    TCalendarData& d = K(Ctl);
    d.Year = int16_t(Year);
    d.Month = int16_t(std::clamp(Month, 1, 12));
    // Uses the month already clamped: month 13 is stored as 12, so the day may go up to 31.
    d.Day = int16_t(ClampDay(Year, d.Month, Day));
    SetterRedraw(Ctl, Calendar_Draw);
}

void Calendar_GetDate(PCtl Ctl, int& Year, int& Month, int& Day) {
    const TCalendarData& d = K(Ctl);
    Year = d.Year;
    Month = d.Month;
    Day = d.Day;
}

}  // namespace kemra
