// Sheet texts: writing the grid into a slot and reading it back, the run-length lines, and the messages of
// broken texts.
#include "sheet/Dialogs.h"
#include "sheet/Inserts.h"
#include "sheet/SheetText.h"
#include "sheet/SheetWidgetSupport.h"

#include <sstream>
#include <vector>

namespace {

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string l;
    while (std::getline(in, l)) out.push_back(l);
    return out;
}

class SheetTextTest : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        sheet_texts.resize(3);
        for (int i = 0; i < 3; ++i) sheet_texts.at(i).clear();
        save_in_rows = 0;
        active_rows = active_cols = 1;
        install_inserts();
        dwgmap.clear();
        messages.clear();
        show_message = [this](const std::string& m) { messages.push_back(m); };
    }
    void TearDown() override {
        use_toolkit_dialogs();
        WidgetFixture::TearDown();
    }
    // Clears the grid as loading a workbook does before reading a slot.
    void wipe() {
        clear_all(*sheet);
        sheet->row_height_all(25);
        sheet->col_width_all(80);
        active_rows = grid.rows();
        active_cols = grid.columns();
    }
    int read(const std::string& text) {
        sheet_texts.at(1) = text;
        return get_sheet_text(*sheet, 1);
    }
    // A text of a sheet of `rows` × `cols` with the given lines 4, 5 and 7 and default properties.
    static std::string text_with(int rows, int cols, const std::string& widths, const std::string& heights,
                                 const std::string& values, char order = '2') {
        std::string t = std::string(1, order) + "--------valid tvk\n";
        t += std::to_string(rows) + "`" + std::to_string(cols) + "`1` - active rows/cols/previous_function;\n";
        t += "95`255`255`45`?`25`80`40`18`.`c``5`11`100`?`?`?`?`?` - current settings \n";
        t += widths + "\n" + heights + "\ncell contents and properties\n" + values + "\n";
        const char* props[] = {"8", "0", "12", "136", "109", "0", "255", "2"};
        for (const char* p : props) t += std::string(p) + "`" + std::to_string(rows * cols) + "`\n";
        t += "C-formats - continuous\n0\ndrawings - one per line\n0\nend of data \n";
        return t;
    }
    std::vector<std::string> messages;
};

TEST(SplitLine, FieldsEndAtEverySeparator) {
    struct Case {
        std::string line;
        std::vector<std::string> fields;
    } cases[] = {
        {"ab`", {"ab"}}, {"ab", {"ab"}},           {"`x`", {"", "x"}},
        {"", {}},        {"a``b", {"a", "", "b"}}, {"1`2`3` - tail", {"1", "2", "3", " - tail"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(split_line(c.line, '`'), int(c.fields.size())) << c.line;
        EXPECT_EQ(split_tokens, c.fields) << c.line;
    }
    split_line("p`q`", '`');
    EXPECT_EQ(nth_token(2), "q");
    EXPECT_EQ(nth_token(3), "");  // asking past the end gives nothing, not a crash
}

TEST_F(SheetTextTest, EmptySheetIsOneLineAndReadingItKeepsTheSizes) {
    EXPECT_EQ(put_sheet_text(*sheet, 1), 0);
    EXPECT_EQ(sheet_texts.at(1), "0--------valid tvk\n");
    sheet->col_width(2, 130);
    grid.at(0, 0).text = "gone";
    EXPECT_EQ(get_sheet_text(*sheet, 1), -1);
    EXPECT_EQ(text(0, 0), "");
    EXPECT_EQ(sheet->col_width(2), 130);
    EXPECT_NE(trace_text().find("empty sheet! - nothing more to do."), std::string::npos);
    // A never written slot and a first line without a number read as empty sheets too.
    for (const char* t : {"", "hello\nmore\n"}) {
        EXPECT_EQ(read(t), -1);
        EXPECT_TRUE(messages.empty()) << t;
    }
}

TEST_F(SheetTextTest, OnlyA1InUseIsWrittenInFull) {
    grid.at(0, 0).text = "x";
    EXPECT_EQ(put_sheet_text(*sheet, 1), 1);
    auto l = lines_of(sheet_texts.at(1));
    ASSERT_EQ(l.size(), 20u);
    EXPECT_EQ(l[0], "2--------valid tvk");
    EXPECT_EQ(l[1], "1`1`1` - active rows/cols/previous_function;");
    EXPECT_EQ(l[2], "95`255`255`45`?`25`80`40`18`.`c``5`11`100`?`?`?`?`?` - current settings ");
    EXPECT_EQ(l[3], "80`1`");
    EXPECT_EQ(l[6], "x`1`");
    EXPECT_EQ(l[7], "8`1`");
    EXPECT_EQ(l.back(), "end of data ");
    EXPECT_EQ(sheet_texts.at(1).back(), '\n');
}

TEST_F(SheetTextTest, RunsOfWidthsAndTexts) {
    grid.at(0, 7).text = "end";
    sheet->col_width(3, 120);
    put_sheet_text(*sheet, 1);
    auto l = lines_of(sheet_texts.at(1));
    EXPECT_EQ(l[3], "80`3`120`1`80`4`");
    EXPECT_EQ(l[4], "25`1`");
    // Column order: seven empty cells of row 0, then "end".
    EXPECT_EQ(l[6], "`7`end`1`");
}

// The separator (and a line break, which a paste can bring) cannot stand in a written cell text: typed
// into a cell it becomes a stand-in, so the sheet reads back whole instead of losing the cells after it.
TEST_F(SheetTextTest, TypedSeparatorsAndLineBreaksNeverBreakTheSheet) {
    const char* typed[] = {"a`b,c;d", "two\nlines", "after"};
    for (int c = 0; c < 3; ++c) {
        open_cell(0, c);
        sheet->editor->value(typed[c]);
        sheet->editor->do_callback();
    }
    EXPECT_EQ(text(0, 0), "a'b,c;d");
    EXPECT_EQ(text(0, 1), "two lines");
    active_rows = 1;
    active_cols = 3;
    put_sheet_text(*sheet, 1);
    wipe();
    EXPECT_EQ(get_sheet_text(*sheet, 1), -1);  // read to its end
    EXPECT_EQ(text(0, 0), "a'b,c;d");
    EXPECT_EQ(text(0, 1), "two lines");
    EXPECT_EQ(text(0, 2), "after");
}

TEST_F(SheetTextTest, RowAndColumnOrderReadBackTheSameGrid) {
    for (int order : {1, 0}) {
        wipe();
        grid.at(0, 0).text = "a";
        grid.at(2, 1).text = "=a1*2";
        grid.at(1, 3).text = "7.5";
        grid.at(1, 3).precision = 4;
        grid.at(2, 1).text_colour = 88;
        grid.at(0, 0).set_bitB(FB_LOCKED);
        sheet->col_width(1, 140);
        sheet->row_height(2, 40);
        fmtmap["d2"] = "%5.1f";
        add_drawing(*sheet, 1, 1, 1, 2, 2, INSERT_MERGE, "m", 1, 0, 1, 255, 128, 12, 0, 136);
        add_drawing(*sheet, 0, 1, 1, 1, 1, INSERT_NOTE, "n", 19, 0, 1, -16640, 4, 12, 0, 140);
        grid.at(1, 1).set_bitB(FB_ANCHOR);
        save_in_rows = order;
        ASSERT_EQ(put_sheet_text(*sheet, 1), 1);
        EXPECT_EQ(sheet_texts.at(1)[0], order ? '1' : '2');
        std::string written = sheet_texts.at(1);
        save_in_rows = 1 - order;
        wipe();
        ASSERT_EQ(get_sheet_text(*sheet, 1), -1) << written;
        EXPECT_EQ(save_in_rows, order);
        EXPECT_EQ(text(0, 0), "a");
        EXPECT_EQ(text(2, 1), "=a1*2");
        EXPECT_EQ(text(1, 3), "7.5");
        EXPECT_EQ(grid.at(1, 3).precision, 4);
        EXPECT_EQ(grid.at(2, 1).text_colour, 88);
        EXPECT_TRUE(grid.at(0, 0).bitB(FB_LOCKED));
        EXPECT_TRUE(grid.at(1, 1).bitB(FB_ANCHOR));
        EXPECT_EQ(grid.at(2, 2).precision, 2);
        EXPECT_EQ(sheet->col_width(1), 140);
        EXPECT_EQ(sheet->row_height(2), 40);
        EXPECT_EQ(sheet->col_width(5), 80);
        EXPECT_EQ(fmtmap["d2"], "%5.1f");
        ASSERT_EQ(dwgmap.size(), 2u);  // two inserts at one start cell are both kept
        EXPECT_EQ(dwgmap.begin()->first.text(), "b2");
        std::vector<std::string> texts;
        for (auto& [k, d] : dwgmap) texts.push_back(d.text);
        EXPECT_EQ(texts, (std::vector<std::string>{"m", "n"}));
        EXPECT_EQ(std::prev(dwgmap.end())->second.fill_colour, -16640);
        // Writing again gives the same text.
        put_sheet_text(*sheet, 2);
        EXPECT_EQ(sheet_texts.at(2), written);
    }
}

TEST_F(SheetTextTest, ReadingRunsPlacesCellsByTheAreaOfLineTwo) {
    wipe();
    // Widths 100 × 3 of a 5-column sheet: the other two keep the 80 of the settings line.
    sheet->col_width_all(55);
    ASSERT_EQ(read(text_with(1, 5, "100`3`", "25`1`", "`5`")), -1);
    EXPECT_EQ(sheet->col_width(0), 100);
    EXPECT_EQ(sheet->col_width(2), 100);
    EXPECT_EQ(sheet->col_width(3), 80);
    EXPECT_EQ(sheet->col_width(7), 80);
    // Row order, 13 columns (wider than the grid's 8): only row 0, column 12 would get x, and it is outside.
    wipe();
    ASSERT_EQ(read(text_with(2, 13, "80`13`", "25`2`", "`12`x`1`y`1`", '1')), -1);
    for (int r = 0; r < grid.rows(); ++r)
        for (int c = 0; c < grid.columns(); ++c)
            if (!(r == 1 && c == 0)) EXPECT_EQ(text(r, c), "") << r << "," << c;
    EXPECT_EQ(text(1, 0), "y");  // index 13 is row 1, column 0
    // A run far past the grid stops at its edge instead of wrapping onto other cells.
    wipe();
    ASSERT_EQ(read(text_with(40, 3, "80`3`", "25`40`", "z`120`")), -1);
    EXPECT_EQ(text(grid.rows() - 1, 2), "z");
    EXPECT_EQ(text(0, 3), "");
}

TEST_F(SheetTextTest, SettingsLineIsReadBack) {
    struct Case {
        const char* field;
        char grouping;
    } cases[] = {{"c", ','}, {"p", '.'}, {"x", 'x'}};
    for (const auto& c : cases) {
        std::string t = text_with(1, 1, "80`1`", "25`1`", "q`1`");
        t.replace(t.find("`c`"), 3, std::string("`") + c.field + "`");
        t.replace(t.find("`25`80`40`18`"), 13, "`30`90`44`20`");
        wipe();
        ASSERT_EQ(read(t), -1);
        EXPECT_EQ(grouping_char, c.grouping) << c.field;
        EXPECT_EQ(sheet->row_height(5), 30);
        EXPECT_EQ(sheet->col_width(5), 90);
        EXPECT_EQ(sheet->row_header_width(), 44);
        EXPECT_EQ(sheet->col_header_height(), 20);
    }
    grouping_char = ',';
}

TEST_F(SheetTextTest, BrokenTextsGiveTheirMessageAndKeepWhatWasRead) {
    std::string good = text_with(1, 1, "80`1`", "25`1`", "kept`1`");
    auto with = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    struct Case {
        std::string text;
        int index;
    } cases[] = {
        {with("C-formats - continuous\n0\n", "C-formats - continuous\n1\na1`%5.1f\n"), 6},
        {with("drawings - one per line\n0\n",
              "drawings - one per line\n1\na1`1`1`1`501`1`0`1`216`255`0`128`12`0`136\n"),
         11},
        {with("drawings - one per line\n0\n",
              "drawings - one per line\n1\n12a`1`1`1`501`1`0`1`216`255`0`128`12`0`136`t`\n"),
         12},
        {with("drawings - one per line\n0\n",
              "drawings - one per line\n1\nabcdefgh1`1`1`1`501`1`0`1`216`255`0`128`12`0`136`t`\n"),
         12},  // longer than a key holds
        {with("C-formats - continuous\n0\n", "C-formats - continuous\n4611686018427387904\na1`%5.1f`\n"), 6},
        {with("C-formats - continuous\n0\n", "C-formats - continuous\n9223372036854775807\na1`%5.1f`\n"), 6},
        {with("C-formats - continuous\n0\n", "C-formats - continuous\n1\na1`%5.1f`b1`\n"), 6},
        {with("2--------valid tvk", "2xxxxx"), 10},
        {with("1`1`1` - active", "x` - active"), 14},
        {with("95`255`255`45`?`25`80`40`18`.`c``5`11`100`?`?`?`?`?`", "95`255`"), 8},
    };
    for (const auto& c : cases) {
        wipe();
        messages.clear();
        EXPECT_EQ(read(c.text), c.index) << c.text;
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], sheet_messages[c.index]);
        if (c.index == 6 || c.index >= 11 && c.index <= 12) EXPECT_EQ(text(0, 0), "kept");
    }
    // A key as long as a key holds is read and written back whole.
    wipe();
    const std::string eight = with("drawings - one per line\n0\n",
                                   "drawings - one per line\n1\na1000000`1`1`1`501`1`0`1`216`255`0`128`12`0`136`t`\n");
    EXPECT_EQ(read(eight), -1);
    put_sheet_text(*sheet, 0);
    EXPECT_NE(sheet_texts.at(0).find("\na1000000`1`1`1`501`"), std::string::npos) << sheet_texts.at(0);
    // One dash at either position is enough; CR LF line ends read like LF.
    wipe();
    EXPECT_EQ(read(with("2--------valid tvk", "2x-valid")), -1);
    std::string crlf;
    for (char ch : good) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    wipe();
    EXPECT_EQ(read(crlf), -1);
    EXPECT_EQ(text(0, 0), "kept");
}

TEST_F(SheetTextTest, CellKeysOrderAsLittleEndianNumbers) {
    std::vector<std::string> order;
    for (const char* k : {"a10", "a2", "b1", "c1", "b2"}) fmtmap[k] = "%g";
    for (auto& [k, v] : fmtmap) order.push_back(k.text());
    EXPECT_EQ(order, (std::vector<std::string>{"b1", "c1", "a2", "b2", "a10"}));
}

}  // namespace

namespace {

// Run executes the code after the one a sheet text names: a text may set a calculator for it to continue,
// never a command of its own (49 would make Run quit, 19 start File/New).
TEST_F(SheetTextTest, AStoredFunctionNeverBecomesACommand) {
    struct Case {
        const char* stored;
        int before, after;
    } cases[] = {{"49", 1, 1}, {"19", 810, 810}, {"-1", 1, 1}, {"812", 1, 812}, {"800", 1, 800}, {"5000", 1, 1}};
    for (const auto& c : cases) {
        std::string text = text_with(1, 1, "80`1`", "25`1`", "x`1`");
        text.replace(text.find("`1` - active"), 3, std::string("`") + c.stored + "`");
        current_function = c.before;
        read(text);
        EXPECT_EQ(current_function, c.after) << c.stored;
        EXPECT_EQ(grid.at(0, 0).text, "x") << c.stored;
    }
    current_function = 1;
}

}  // namespace
