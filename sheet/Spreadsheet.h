// The sheet on screen: a table that draws the grid's cells and edits one cell at a time through a text field.
#pragma once

#include "sheet/Cells.h"

#include <FL/Fl_Input.H>
#include <FL/Fl_Table.H>

#include <deque>
#include <functional>
#include <string>

extern int sel_top, sel_left, sel_bottom, sel_right;  // 0-based, inclusive; -1 when nothing is selected
extern int click_row, click_col;
extern std::deque<std::string> input_history;  // newest first, at most ten
extern int column_letters;
extern int header_text_colour;
extern int selection_colour;
extern int background_colour;
extern int header_colour;
extern int zoom;
extern Cells default_cell;
extern double width_scale;  // auto cell size factors (Preferences menu)
extern double height_scale;

// Drawn over the cells at the end of every page (the inserts); empty until inserts exist.
extern std::function<void(class Spreadsheet&)> draw_inserts;
// Empties the inserts (CLEAR ALL, a new sheet widget).
extern std::function<void()> clear_inserts;

class Spreadsheet : public Fl_Table {
public:
    Spreadsheet(int x, int y, int w, int h, const char* label = nullptr);
    ~Spreadsheet() override;

    Fl_Input* editor;
    int edit_row = 0;
    int edit_col = 0;

    void rows(int n) override;
    void cols(int n) override;
    int rows() { return Fl_Table::rows(); }
    int cols() { return Fl_Table::cols(); }

    void accept_edit();
    void set_edit_text(const std::string& text);
    void clear_editor();
    void on_cell_event();
    // Stores the pending edit and opens the editor on the cell down rows and right columns away (kept inside
    // the grid), selected and scrolled into view.
    void commit_and_move(int down, int right);
    void undo_input();
    void redo_input();

    void set_zoom(int percent);
    void default_zoom();

    // Lets the pending edit reach its cell (a click elsewhere, a resize, a command that needs the text).
    void store_pending_edit();

    int font_count() const { return font_count_; }
    // The part of the widget that shows cells (the inserts are clipped to it).
    void data_area(int& X, int& Y, int& W, int& H) const { X = tix, Y = tiy, W = tiw, H = tih; }
    // The box of a cell (or header) on screen, as the table reports it; the inserts draw over cells with it.
    int cell_area(TableContext context, int row, int col, int& X, int& Y, int& W, int& H) {
        return find_cell(context, row, col, X, Y, W, H);
    }

    int handle(int event) override;

protected:
    void draw_cell(TableContext context, int R, int C, int X, int Y, int W, int H) override;

private:
    static void cell_event_cb(Fl_Widget*, void* sheet);
    static void editor_cb(Fl_Widget*, void* sheet);
    void draw_text_cell(int R, int C, int X, int Y, int W, int H);
    void begin_edit(int row, int col);
    void tip_for_cell_under_pointer();
    std::string tip_;
    int font_count_ = 16;
};
