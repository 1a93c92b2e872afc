// The inserts map: making inserts from the selection, showing, hiding, deleting and editing them, and the
// insert pass drawn over the cells (checked on a screenshot).
#include "sheet/Dialogs.h"
#include "sheet/Inserts.h"
#include "sheet/Menus.h"
#include "sheet/SheetText.h"
#include "sheet/SheetWidgetSupport.h"

#include <FL/x.H>
#include <unistd.h>

#include <filesystem>

namespace t = tkdos::testing;

namespace {

class InsertsTest : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        install_inserts();
        dwgmap.clear();
        background_colour = 255;
        line_colour = 216;
        asked.clear();
        answers.clear();
        ask_text = [this](const std::string& prompt, const std::string& preset) -> std::optional<std::string> {
            asked.push_back(prompt + "|" + preset);
            if (answers.empty()) return std::nullopt;
            std::optional<std::string> a = answers.front();
            answers.erase(answers.begin());
            return a;
        };
        shown.clear();
        show_message = [this](const std::string& m) { shown.push_back(m); };
        choice = 0;
        ask_choice = [this](const std::string&, const std::string&, const std::string&) { return choice; };
        the_sheet = sheet;
    }
    void TearDown() override {
        the_sheet = nullptr;
        use_toolkit_dialogs();
        WidgetFixture::TearDown();
    }
    std::vector<std::string> keys() {
        std::vector<std::string> k;
        for (auto& [key, d] : dwgmap) k.push_back(key.text());
        return k;
    }
    void put(const char* key, int type, int active = 1) {
        Drawing d;
        d.type = int16_t(type);
        d.active = int16_t(active);
        d.norows = d.nocols = 1;
        dwgmap.emplace(CellKey(key), d);
    }
    std::vector<std::string> asked;
    std::vector<std::optional<std::string>> answers;
    std::vector<std::string> shown;
    int choice = 0;
};

TEST_F(InsertsTest, MergeTakesTheSelectedTextsAndFlagsTheStartCell) {
    grid.at(1, 1).text = "B2";
    grid.at(1, 2).text = " ";
    grid.at(2, 1).text = "B3";
    grid.at(2, 2).text = "C3";
    select(1, 1, 2, 2);
    run_command(501);
    ASSERT_EQ(dwgmap.size(), 1u);
    const auto& [key, d] = *dwgmap.begin();
    EXPECT_EQ(key.text(), "b2");
    EXPECT_EQ(d.norows, 2);
    EXPECT_EQ(d.nocols, 2);
    EXPECT_EQ(d.text, "B2 B3 C3 ");
    EXPECT_EQ(d.type, 501);
    EXPECT_EQ(d.boxtype, FL_FLAT_BOX);
    EXPECT_EQ(d.linecolour, 216);
    EXPECT_EQ(d.fill_colour, 255);
    EXPECT_EQ(d.textalign, 128);
    EXPECT_EQ(d.textcolour, 136);
    EXPECT_TRUE(grid.at(1, 1).bitB(FB_ANCHOR));
    EXPECT_TRUE(asked.empty());  // a text was there: no question
}

TEST_F(InsertsTest, CommentBoxAsksForItsTextAndLinesDoNot) {
    select(4, 0, 4, 0);
    answers = {std::string("remember")};
    run_command(512);
    ASSERT_EQ(asked, (std::vector<std::string>{"enter text|"}));
    ASSERT_EQ(dwgmap.size(), 1u);
    const Drawing& d = dwgmap.begin()->second;
    EXPECT_EQ(d.text, "remember");
    EXPECT_EQ(d.boxtype, _FL_RSHADOW_BOX);
    EXPECT_EQ(d.fill_colour, -16640);
    // A cancelled box leaves the text empty; a line asks nothing.
    run_command(508);
    EXPECT_EQ(std::prev(dwgmap.end())->second.text, "");
    asked.clear();
    run_command(520);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(dwgmap.size(), 3u);
    // Without a selection there is no start cell and nothing is made.
    select(-1, -1, -1, -1);
    run_command(501);
    EXPECT_EQ(dwgmap.size(), 3u);
}

TEST_F(InsertsTest, ShowHideAndDeleteWorkOnTheSelectedBlock) {
    for (const char* k : {"a1", "b1", "a2", "b2", "c1", "a10"}) put(k, 501);
    put("b2", 512);
    put("b2", 513);
    select(0, 0, 1, 1);
    run_command(550);
    for (auto& [key, d] : dwgmap) {
        bool inside = key.text() != "c1" && key.text() != "a10";
        EXPECT_EQ(d.active, inside ? 0 : 1) << key.text();
    }
    EXPECT_NE(trace_text().find("total found 6"), std::string::npos);
    run_command(552);  // display comments only
    for (auto& [key, d] : dwgmap)
        if (key.text() == "b2") EXPECT_EQ(d.active, d.type == 501 ? 0 : 1);
    grid.at(1, 1).set_bitB(FB_ANCHOR);
    select(1, 1, 1, 1);
    run_command(580);
    EXPECT_EQ(dwgmap.count(CellKey("b2")), 1u);  // the merge stays
    EXPECT_TRUE(grid.at(1, 1).bitB(FB_ANCHOR));
    grid.at(0, 0).set_bitB(FB_ANCHOR);
    select(0, 0, 1, 1);
    run_command(576);
    EXPECT_EQ(keys(), (std::vector<std::string>{"c1", "a10"}));
    EXPECT_FALSE(grid.at(0, 0).bitB(FB_ANCHOR));
    EXPECT_FALSE(grid.at(1, 1).bitB(FB_ANCHOR));
}

TEST_F(InsertsTest, EditDialogChangesRemovesMovesAndCopies) {
    add_drawing(*sheet, 1, 0, 0, 2, 3, 501, "t", 1, 0, 1, 255, 128, 12, 0, 136);
    select(0, 0, 3, 3);
    // Show mode: the description of the first entry of the block.
    run_command(598);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0],
              "startcell a1 norows 2 nocols 3 active 1 type 501 boxtype 1 linestyle 0 linewidth 1 "
              "linecolour 216 fill colour 255 textalign 128 textsize 12 textfont 0 textcolour 136\ntext t\n");
    run_command(597);
    EXPECT_NE(trace_text().find("a1`2`3`1`501`1`0`1`216`255`0`128`12`0`136`t`\n"), std::string::npos);

    struct Case {
        std::string answer;
        int keep_choice;
        std::vector<std::string> keys;
        int norows;
        std::string text;
    } cases[] = {
        // Same key: replaced in place; the type field is ignored, a nocols beyond the columns keeps the old one.
        {"a1`4`99`1`777`1`0`1`216`255`0`128`12`0`136`new`", 0, {"a1"}, 4, "new"},
        // Wrong number of fields: nothing changes.
        {"a1`5`", 0, {"a1"}, 4, "new"},
        // A key that names no cell is refused: the sheet text could not be read back.
        {"zz`4`1`1`501`1`0`1`216`255`0`128`12`0`136`x`", 0, {"a1"}, 4, "new"},
        // Another key, keep the original: a copy.
        {"b1`4`1`1`501`1`0`1`216`255`0`128`12`0`136`copy`", 0, {"a1", "b1"}, 4, "new"},
    };
    for (const auto& c : cases) {
        answers = {c.answer};
        choice = c.keep_choice;
        select(0, 0, 0, 0);
        run_command(599);
        EXPECT_EQ(keys(), c.keys) << c.answer;
        auto a1 = dwgmap.find(CellKey("a1"));
        ASSERT_NE(a1, dwgmap.end());
        EXPECT_EQ(a1->second.norows, c.norows) << c.answer;
        EXPECT_EQ(a1->second.nocols, 3) << c.answer;
        EXPECT_EQ(a1->second.type, 501) << c.answer;
        EXPECT_EQ(a1->second.text, c.text) << c.answer;
    }
    EXPECT_TRUE(grid.at(0, 1).bitB(FB_ANCHOR));
    // Another key with "No": moved.
    answers = {std::string("c3`1`1`1`501`1`0`1`216`255`0`128`12`0`136`moved`")};
    choice = 1;
    run_command(599);
    EXPECT_EQ(keys(), (std::vector<std::string>{"b1", "c3"}));
    // norows 0 removes the entry.
    select(2, 2, 2, 2);
    answers = {std::string("c3`0`1`1`501`1`0`1`216`255`0`128`12`0`136`moved`")};
    run_command(599);
    EXPECT_EQ(keys(), (std::vector<std::string>{"b1"}));
    dwgmap.clear();
    run_command(598);
    EXPECT_NE(trace_text().find("No multimap entries\n"), std::string::npos);
}

TEST_F(InsertsTest, InsertsAreDrawnOverTheCells) {
    window->show();
    background_colour = 88;  // the fill of new merges
    select(1, 1, 2, 2);
    grid.at(1, 1).text = "merged";
    run_command(501);
    background_colour = 255;
    add_drawing(*sheet, 1, 5, 3, 3, 2, 513, "note", _FL_RSHADOW_BOX, 0, 1, -16640, 4, 12, 0, 140);
    add_drawing(*sheet, 0, 0, 5, 1, 1, 501, "hidden", 1, 0, 1, 88, 128, 12, 0, 136);
    select(-1, -1, -1, -1);
    sheet->redraw();
    // Cell (r, c) on screen: the sheet at (20, 55) in the window, headers 40 and 18, cells 80 × 25.
    auto cx = [](int col) { return 20 + 40 + col * 80; };
    auto cy = [](int row) { return 55 + 18 + row * 25; };
    const unsigned red = Fl::get_color(Fl_Color(88)) >> 8;
    t::Shot shot;
    std::string png =
        (std::filesystem::temp_directory_path() / ("tavrek-inserts-" + std::to_string(getpid()) + ".png")).string();
    // Poll until the window's content is on the screen (the server may still be mapping it); the shot is
    // of the window alone, so positions are the window's own.
    for (int tries = 0; tries < 100; ++tries) {
        Fl::check();
        char id[32];
        std::snprintf(id, sizeof id, "0x%lx", static_cast<unsigned long>(fl_xid(window.get())));
        if (window->shown() && t::run({"import", "-window", id, png}) == 0) {
            shot = t::read_shot(png);
            if (shot.ok() && shot.px(cx(1) + 6, cy(1) + 4) == red) break;
        }
        usleep(100000);
    }
    ASSERT_TRUE(shot.ok());
    const int wx = 0, wy = 0;
    // Points away from the centred text: corners, and where the dotted cell lines would run.
    EXPECT_EQ(shot.px(wx + cx(1) + 6, wy + cy(1) + 4), red);
    EXPECT_EQ(shot.px(wx + cx(2) - 1, wy + cy(1) + 4), red);
    EXPECT_EQ(shot.px(wx + cx(1) + 6, wy + cy(2) - 1), red);
    EXPECT_EQ(shot.px(wx + cx(3) - 6, wy + cy(3) - 6), red);
    EXPECT_NE(shot.px(wx + cx(3) + 6, wy + cy(1) + 4), red);
    // The note box: 3 × 80 wide, 2 × 40 high, at 20 right of and 20 above its start cell, pale yellow.
    EXPECT_EQ(shot.px(wx + cx(3) + 20 + 200, wy + cy(5) - 20 + 60), 0xFFFFBFu);
    // The hidden merge is not drawn: its cell stays white.
    EXPECT_EQ(shot.px(wx + cx(5) + 40, wy + cy(0) + 12), 0xFFFFFFu);
    if (!HasFailure()) std::remove(png.c_str());
}

}  // namespace
