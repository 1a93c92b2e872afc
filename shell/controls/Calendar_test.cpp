#include "shell/controls/Calendar.h"

#include <gtest/gtest.h>

#include "platform/DosFs.h"
#include "shell/graphics/Effects.h"
#include "shell/controls/CtlTestSupport.h"

namespace kemra {
namespace {

PCtl& TheCal() {
    static PCtl c;
    return c;
}

// A calendar at (10, 10) of the client area showing 1 March 2026 (a Sunday), focused.
class CalendarCtl : public testing::Controls {
protected:
    void SetUp() override {
        testing::Controls::SetUp();
        testing::Prog().Init = [](PProg me) { TheCal() = Calendar_Create(me, 2026, 3, 1); };
        testing::Prog().Paint = [](PProg) { Calendar_Paint(TheCal(), 10, 10); };
    }
    static const TCalendarData& D() { return KindOf<TCalendarData>(TheCal()); }
    // The top-left corner of the cell in week column Col and weekday row Row (both from 0).
    static int CellX(int Col) { return TheCal()->Rect.X1 + 24 + 21 * Col; }
    static int CellY(int Row) { return TheCal()->Rect.Y1 + 3 + 16 * Row; }
    // The cell of a day, from the grid the last drawing computed.
    static void CellOf(int Day, int& Col, int& Row) {
        const int i = D().FirstRow - 1 + Day - 1;
        Col = i / 7;
        Row = i % 7;
    }
    // Some pixel of the cell is in the colour (the day's number, or its bar).
    static bool CellHas(int Col, int Row, uint8_t Colour) {
        for (int y = CellY(Row); y < CellY(Row) + 16; ++y)
            for (int x = CellX(Col); x < CellX(Col) + 21; ++x)
                if (Px(x, y) == Colour) return true;
        return false;
    }
    static int Day() {
        int y, m, d;
        Calendar_GetDate(TheCal(), y, m, d);
        return d;
    }
};

TEST_F(CalendarCtl, MonthGridsFollowTheGregorianCalendar) {
    struct Case {
        int year, month, firstRow, length, weekColumns, lastRow;
    } cases[] = {
        {1900, 2, 4, 28, 5, 3},  // a century year that is not a leap year
        {2000, 2, 2, 29, 5, 2},  // divisible by 400: a leap year
        {2100, 2, 1, 28, 4, 7},  // four full weeks
        {2004, 2, 7, 29, 5, 7},
        {2004, 3, 1, 31, 5, 3},
        // A month starting on each weekday, Monday to Sunday.
        {2026, 6, 1, 30, 5, 2},
        {2026, 9, 2, 30, 5, 3},
        {2026, 4, 3, 30, 5, 4},
        {2026, 1, 4, 31, 5, 6},
        {2026, 5, 5, 31, 5, 7},
        {2026, 8, 6, 31, 6, 1},
        {2026, 3, 7, 31, 6, 2},
    };
    PProg p = Open();
    ASSERT_NE(ListSel, ListBG);
    for (const Case& k : cases) {
        Calendar_SetDate(TheCal(), k.year, k.month, 1);
        RepaintWindow(p);
        const std::string at = std::to_string(k.year) + "-" + std::to_string(k.month);
        EXPECT_EQ(MonthLength(k.year, k.month), k.length) << at;
        EXPECT_EQ(D().FirstRow, k.firstRow) << at;
        EXPECT_EQ(D().WeekColumns, k.weekColumns) << at;
        EXPECT_EQ(D().LastRow, k.lastRow) << at;
        // Day 1 carries the bar in the first column at its weekday; the cells before it are empty.
        EXPECT_EQ(Px(CellX(0) + 1, CellY(k.firstRow - 1) + 1), ListSel) << at;
        for (int row = 0; row < k.firstRow - 1; ++row) EXPECT_FALSE(CellHas(0, row, ListFont)) << at << " " << row;
        // The last day has its number, the cell after it none.
        int col, row;
        CellOf(k.length, col, row);
        const uint8_t ink = row < 5 ? ListFont : MixColors(ListFont, 176, 50);
        EXPECT_TRUE(CellHas(col, row, ink)) << at;
        if (row < 6) {
            EXPECT_FALSE(CellHas(col, row + 1, ink)) << at;
        }
        EXPECT_FALSE(CellHas(k.weekColumns, 0, ListFont)) << at;
    }
}

TEST_F(CalendarCtl, SetDateClampsTheDayToTheMonth) {
    Open();
    struct Case {
        int year, month, day, stored;
    } cases[] = {{2003, 2, 31, 28}, {1900, 2, 29, 28}, {2000, 2, 30, 29}, {2026, 4, 0, 1}, {2026, 12, 31, 31}};
    for (const Case& k : cases) {
        Calendar_SetDate(TheCal(), k.year, k.month, k.day);
        EXPECT_EQ(Day(), k.stored) << k.year << "-" << k.month << "-" << k.day;
    }
}

TEST_F(CalendarCtl, KeysMoveTheChosenDayWithinTheMonth) {
    PProg p = Open();
    p->FocusCtl = TheCal();
    struct Case {
        int from;
        uint8_t ext;
        int to;
    } cases[] = {
        {1, 72, 1}, {5, 72, 4},   {31, 80, 31}, {5, 80, 6},  {7, 75, 7},
        {8, 75, 1}, {25, 77, 25}, {24, 77, 31}, {20, 71, 1}, {3, 79, 31},
    };
    for (const Case& k : cases) {
        Calendar_SetDate(TheCal(), 2026, 3, k.from);
        DispatchKey(0, char(k.ext), 0);
        EXPECT_EQ(Day(), k.to) << k.from << " key " << int(k.ext);
        int col, row;
        CellOf(k.to, col, row);
        EXPECT_EQ(Px(CellX(col) + 1, CellY(row) + 1), ListSel) << k.from << " key " << int(k.ext);
    }
    // Right on 25 does nothing; End then picks 31.
    Calendar_SetDate(TheCal(), 2026, 3, 25);
    DispatchKey(0, 77, 0);
    DispatchKey(0, 79, 0);
    EXPECT_EQ(Day(), 31);
    // A plain key or another extended key is not the calendar's.
    PCtl cal = TheCal();
    EXPECT_FALSE(cal->OnKey(cal, 'a', 0));
    EXPECT_FALSE(cal->OnKey(cal, 0, 0x3B));
    EXPECT_TRUE(cal->OnKey(cal, 0, 71));
}

TEST_F(CalendarCtl, AClickPicksTheDayUnderThePointerAndNeverSetsTheClock) {
    Open();
    const platform::dos::DateTime before = platform::dos::Now();
    // March 2026: day 1 is a Sunday (column 0, row 6), day 31 a Tuesday (column 5, row 1).
    struct Case {
        int col, row, day;  // day 0: the click changes nothing
    } cases[] = {{0, 6, 1}, {2, 6, 15}, {5, 1, 31}, {1, 3, 5}, {0, 0, 0}, {0, 5, 0}, {5, 2, 0}, {6, 0, 0}};
    for (const Case& k : cases) {
        Calendar_SetDate(TheCal(), 2026, 3, 20);
        Press(CellX(k.col) + 10, CellY(k.row) + 8);
        EXPECT_EQ(Day(), k.day ? k.day : 20) << k.col << "/" << k.row;
    }
    // Clicks on the weekday labels change nothing either.
    Press(TheCal()->Rect.X1 + 5, CellY(2) + 5);
    EXPECT_EQ(Day(), 20);
    const platform::dos::DateTime after = platform::dos::Now();
    EXPECT_EQ(after.Year * 10000 + after.Month * 100 + after.Day,
              before.Year * 10000 + before.Month * 100 + before.Day);
    int y, m, d;
    Calendar_GetDate(TheCal(), y, m, d);
    EXPECT_EQ(y * 100 + m, 202603);
}

TEST_F(CalendarCtl, AnUnplacedCalendarDrawsNothingAndTakesNoClick) {
    testing::Prog().Paint = nullptr;
    Open();
    const std::vector<uint8_t> screen = Snapshot();
    Calendar_SetDate(TheCal(), 2026, 3, 5);
    TheCal()->OnMouse(TheCal(), 1, 1);
    EXPECT_EQ(Snapshot(), screen);
    EXPECT_EQ(Day(), 5);
}

}  // namespace
}  // namespace kemra
