/*
 * Checks that the menu bar and popup tables carry the expected command codes, and that running
 * such codes changes the cells, the clipboard and the sheet menu as intended. The table test walks
 * the static menu arrays through find_code and needs no sheet. The command tests point the global
 * the_sheet at the fixture's sheet, select a block, call run_command and read the grid back, then
 * reset the pointer to null so that it does not outlast the fixture's widget.
 */
#include "sheet/Menus.h"
#include "sheet/SheetWidgetSupport.h"

#include <FL/Fl_Menu_Bar.H>

#include <cstdint>

using MenusTest = WidgetFixture;

namespace {
// The code is stored in the user data pointer itself, so the pointer is converted, not followed;
// intptr_t is wide enough to hold it before the cut to int.
int code_of(const Fl_Menu_Item& it) { return int(reinterpret_cast<intptr_t>(it.user_data())); }

// The code of the first item with this label inside the submenu with this title (depth-first).
int find_code(const Fl_Menu_Item* table, const std::string& submenu, const std::string& label) {
    // An FLTK table is flat: a null label closes the current submenu. The terminator of the whole
    // table takes depth from 0 to -1, which ends the loop.
    int depth = 0;
    bool inside = false;
    int inside_depth = 0;
    for (const Fl_Menu_Item* it = table; depth >= 0; ++it) {
        if (!it->label()) {
            // Terminators of deeper submenus have a larger depth, so only the end of the matched
            // submenu itself clears the flag.
            if (inside && depth == inside_depth) inside = false;
            --depth;
            continue;
        }
        if (inside && label == it->label()) return code_of(*it);
        if (it->submenu()) {
            ++depth;
            if (submenu == it->label()) {
                inside = true;
                inside_depth = depth;
            }
        }
    }
    // Stands for "not found"; it differs from every code expected below, so a missing item fails
    // the comparison.
    return -100;
}
}  // namespace

TEST_F(MenusTest, BothTablesCarryTheSameCodesForTheSameCommands) {
    struct {
        const char* submenu;
        const char* label;
        int code;
    } cases[] = {
        {"Font size", "22", 277},
        {"Font size", "24", 278},
        {"Font size", " 8", 270},
        {"Precision", "12", 316},
        {"Precision", "custom", 317},
        {"Align", "align_bottom_right", 293},
        {"Standard fonts", "screen bold", 244},
    };
    for (auto c : cases) {
        EXPECT_EQ(find_code(menubar_table, c.submenu, c.label), c.code) << c.label;
        EXPECT_EQ(find_code(popup_table, c.submenu, c.label), c.code) << c.label;
    }
    EXPECT_EQ(find_code(menubar_table, "View", "formula evaluation"), 140);
    EXPECT_EQ(find_code(menubar_table, "Zoom", "120"), 77);
    EXPECT_EQ(find_code(popup_table, "Rows, Columns", "add rows "), 130);
}

TEST_F(MenusTest, CommandsSetTheSelectedCells) {
    the_sheet = sheet;
    select(0, 0, 1, 1);
    struct {
        int code;
        int Cells::*unused;
    } dummy{};
    (void)dummy;
    run_command(277);
    EXPECT_EQ(grid.at(1, 1).size, 22);
    run_command(278);
    EXPECT_EQ(grid.at(0, 0).size, 24);
    run_command(316);
    EXPECT_EQ(grid.at(0, 1).precision, 12);
    run_command(293);
    // FLTK's bottom (2) and right (8) alignment bits together make 10.
    EXPECT_EQ(grid.at(1, 0).align, 10);
    run_command(141);
    EXPECT_FALSE(grid.at(1, 0).bitA(FA_SHOW_ZEROS));
    run_command(402);
    run_command(233);
    EXPECT_TRUE(grid.at(0, 0).bitB(FB_LOCKED));
    EXPECT_EQ(grid.at(0, 0).font, 3);
    EXPECT_EQ(grid.at(2, 2).size, 12);  // outside the selection
    // Clear flags leaves locked cells alone.
    grid.at(0, 0).set_bitA(FA_PLUS);
    run_command(62);
    EXPECT_TRUE(grid.at(0, 0).bitA(FA_PLUS));
    the_sheet = nullptr;
}

TEST_F(MenusTest, CopyAndPasteAllIntoTheLastRow) {
    the_sheet = sheet;
    grid.at(0, 0).text = "a";
    grid.at(0, 1).text = "b";
    grid.at(1, 0).text = "c";
    grid.at(1, 1).text = "d";
    select(0, 0, 1, 1);
    run_command(110);
    select(grid.rows() - 1, 4, grid.rows() - 1, 4);
    run_command(120);
    int last = grid.rows() - 1;
    EXPECT_EQ(text(last, 4), "c");  // both clipboard rows fall on the last row; the second wins
    EXPECT_EQ(text(last, 5), "d");
    // The paste does not move up to make room for its second row.
    EXPECT_EQ(text(last - 1, 4), "");
    // A cut of a locked cell copies it and keeps its text.
    grid.at(3, 3).text = "locked";
    grid.at(3, 3).set_bitB(FB_LOCKED);
    select(3, 3, 3, 3);
    run_command(105);
    EXPECT_EQ(text(3, 3), "locked");
    EXPECT_EQ(clip_grid.at(0, 0).text, "locked");
    the_sheet = nullptr;
}

TEST_F(MenusTest, PasteRelativeValuesShiftsTheReferences) {
    the_sheet = sheet;
    grid.at(0, 0).text = "=a2+B3*sum(c1:c4)";
    select(0, 0, 0, 0);
    run_command(110);
    select(2, 1, 2, 1);
    run_command(112);
    // The formula moves from a1 to b3, one column right and two rows down: a2 becomes b4, and
    // c1:c4 becomes d3:d6. Upper and lower case are kept.
    EXPECT_EQ(text(2, 1), "=b4+C5*sum(d3:d6)");
    the_sheet = nullptr;
}

TEST_F(MenusTest, SheetMenuOfAThreeSheetStart) {
    sheet_count = 3;
    window->begin();
    Fl_Menu_Bar bar(0, 0, 300, 30);
    window->end();
    // copy gives the bar its own array, so the sheet items are not added to the shared
    // menubar_table.
    bar.copy(menubar_table);
    add_sheet_menu(*sheet, bar);
    std::vector<std::string> labels;
    std::vector<int> codes;
    int at = bar.find_index("Sheet");
    ASSERT_GE(at, 0);
    for (const Fl_Menu_Item* it = bar.menu() + at + 1; it->label(); ++it) {
        labels.push_back(it->label());
        codes.push_back(code_of(*it));
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"Change name", "Sheet 1", "Sheet 2", "Sheet 3"}));
    EXPECT_EQ(codes, (std::vector<int>{17, 1, 2, 3}));
    // at is the submenu title and at + 1 is "Change name", so at + 2 is "Sheet 1".
    EXPECT_TRUE(bar.menu()[at + 2].radio());
    // The bar lives on the stack, and a group deletes its remaining children, so it must leave the
    // window first.
    window->remove(bar);
    sheet_count = 5;
}
