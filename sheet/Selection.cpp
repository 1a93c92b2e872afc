/*
 * Carries out editing commands on the selected rectangle of the shared grid: cell attributes,
 * number and reference series, and inserting or deleting rows and columns. The selection bounds
 * count from 0 and include both ends, and a negative bound means there is no selection, in which
 * case these commands do nothing. Attribute setters all go through each_selected and do not
 * redraw, so their caller has to. Commands that shift or measure cells call used_extent first,
 * because last_used_row and last_used_col are only as fresh as its last run.
 */
#include "sheet/Selection.h"

#include "sheet/Cells.h"
#include "sheet/Formats.h"
#include "sheet/Formula.h"
#include "sheet/Settings.h"
#include "sheet/Spreadsheet.h"

#include <FL/fl_draw.H>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

int last_used_row = 0;
int last_used_col = 0;

bool has_selection() { return sel_top >= 0 && sel_left >= 0 && sel_bottom >= 0 && sel_right >= 0; }

// Hands f a reference into the grid, so changes made by f land in the cell directly.
template <typename F>
static void each_selected(F f) {
    if (!has_selection()) return;
    for (int r = sel_top; r <= sel_bottom; ++r)
        for (int c = sel_left; c <= sel_right; ++c) f(grid.at(r, c));
}

void set_sel_font(uint8_t v) {
    each_selected([&](Cells& c) { c.font = v; });
}
void set_sel_size(uint8_t v) {
    each_selected([&](Cells& c) { c.size = v; });
}
void set_sel_align(uint8_t v) {
    each_selected([&](Cells& c) { c.align = v; });
}
void set_sel_text_colour(uint8_t v) {
    each_selected([&](Cells& c) { c.text_colour = v; });
}
void set_sel_background(uint8_t v) {
    each_selected([&](Cells& c) { c.background = v; });
}
void set_sel_precision(uint8_t v) {
    each_selected([&](Cells& c) { c.precision = v; });
}

// bit is a position, not a mask: 3 flips the value 8. Each cell is flipped by itself, so a mixed
// selection stays mixed rather than becoming uniform.
static void toggle_a(unsigned bit) {
    each_selected([&](Cells& c) { c.flagsA ^= uint8_t(1u << bit); });
}
void toggle_sel_zeros() { toggle_a(FA_SHOW_ZEROS); }
void toggle_sel_plus() { toggle_a(FA_PLUS); }
void toggle_sel_negative_colour() { toggle_a(FA_RED_NEGATIVE); }
void toggle_sel_grouping() { toggle_a(FA_GROUPING); }
void toggle_sel_currency() { toggle_a(FA_CURRENCY); }
void toggle_sel_format() { toggle_a(FA_FORMAT); }
void toggle_sel_evaluation() { toggle_a(FA_EVALUATE); }
void toggle_sel_significant() { toggle_a(FA_SIGNIFICANT); }

void set_sel_lock() {
    each_selected([](Cells& c) { c.set_bitB(FB_LOCKED); });
}
void clear_sel_lock() {
    each_selected([](Cells& c) { c.clear_bitB(FB_LOCKED); });
}
void set_sel_hide() {
    each_selected([](Cells& c) { c.set_bitB(FB_HIDDEN); });
}
void clear_sel_hide() {
    each_selected([](Cells& c) { c.clear_bitB(FB_HIDDEN); });
}
void set_sel_nodraw() {
    each_selected([](Cells& c) { c.set_bitB(FB_NODRAW); });
}
void clear_sel_nodraw() {
    each_selected([](Cells& c) { c.clear_bitB(FB_NODRAW); });
}

// A cell with the anchor bit counts as used even when blank, so the used area reaches at least
// that far.
static bool used(const Cells& c) { return !c.blank() || c.bitB(FB_ANCHOR); }

// Both results are indices, not counts. An empty sheet gives 0 and 0, the same as a sheet with
// only its first cell used.
void used_extent() {
    last_used_row = 0;
    last_used_col = 0;
    bool found = false;
    for (int r = grid.rows() - 1; r >= 0 && !found; --r)
        for (int c = grid.columns() - 1; c >= 0; --c)
            if (used(grid.at(r, c))) {
                last_used_row = r;
                found = true;
                break;
            }
    // Each row is searched from the right only down to the column after the best one so far. With
    // last_used_col at 3, the search of the next row stops at 4.
    for (int r = last_used_row; r >= 0; --r)
        for (int c = grid.columns() - 1; c > last_used_col; --c)
            if (used(grid.at(r, c))) {
                last_used_col = c;
                break;
            }
}

void auto_width(Spreadsheet& sheet, int column) {
    used_extent();
    double w = 2.0;
    // fl_width measures in the current font, so this must come before the loop. The text is
    // measured at one normal size and scaled by each cell's own size.
    fl_font(FL_HELVETICA, FL_NORMAL_SIZE);
    for (int r = 0; r <= last_used_row; ++r) {
        std::string t = display_text(r, column);
        double x = grid.at(r, column).size * fl_width(t.c_str()) / width_scale;
        w = std::max(w, x);
    }
    sheet.col_width(column, int(std::lround(w)));
    sheet.redraw();
}

void auto_height(Spreadsheet& sheet, int row) {
    used_extent();
    double h = 2.0;
    fl_font(FL_HELVETICA, FL_NORMAL_SIZE);
    for (int c = 0; c <= last_used_col; ++c) {
        std::string t = display_text(row, c);
        // fl_measure takes the width as input as well as output, and 0 means no wrapping. Both
        // values must therefore start at 0 for every cell.
        int mw = 0, mh = 0;
        fl_measure(t.c_str(), mw, mh, 1);
        double y = grid.at(row, c).size * mh / height_scale;
        h = std::max(h, y);
    }
    sheet.row_height(row, int(std::lround(h)));
    sheet.redraw();
}

// strtod moves end forward only if it could read a number at the front, so "12 mm" passes and "mm
// 12" does not.
static bool starts_with_number(const std::string& t) {
    const char* s = t.c_str();
    char* end = nullptr;
    std::strtod(s, &end);
    return end != s;
}

// The last selected cell is filled as well: a series over a selection is expected to reach its end.
void fill_numbers_down(int row, int col, int last_row) {
    long step = 1, value = 0;
    if (starts_with_number(grid.at(row, col).text)) {
        value = to_int(grid.at(row, col).text);
        // The second cell sets the step: 5 and 7 give 2, and the cells from the second on become
        // 7, 9, 11. Without a number in the first cell the series runs 1, 2, 3 from the second
        // cell. The step must be read before the loop, which overwrites that cell.
        step = to_int(grid.at(row + 1, col).text) - value;
    }
    for (int r = row + 1; r <= last_row; ++r) {
        value += step;
        grid.at(r, col).text = int_text(value);
    }
}

void fill_numbers_across(int row, int col, int last_col) {
    long step = 1, value = 0;
    if (starts_with_number(grid.at(row, col).text)) {
        value = to_int(grid.at(row, col).text);
        step = to_int(grid.at(row, col + 1).text) - value;
    }
    for (int c = col + 1; c <= last_col; ++c) {
        value += step;
        grid.at(row, c).text = int_text(value);
    }
}

// Splits the text into runs ('V') and single delimiters ('D'). Nothing is dropped, so joining the
// tokens gives the text back: A1,B2 becomes A1, the comma and B2.
static std::vector<Token> reference_tokens(const std::string& text) {
    std::string delims = std::string(number_delimiters) + ",;: ";
    std::vector<Token> out;
    std::string run;
    for (char c : text) {
        // strchr also finds the terminating zero of delims, so a zero character in the text has to
        // be excluded explicitly.
        if (std::strchr(delims.c_str(), c) && c != '\0') {
            if (!run.empty()) out.push_back({run, 'V'});
            run.clear();
            out.push_back({std::string(1, c), 'D'});
        } else {
            run += c;
        }
    }
    if (!run.empty()) out.push_back({run, 'V'});
    return out;
}

static std::string shifted_text(const std::vector<Token>& tokens, long dr, long dc) {
    std::string s;
    for (const Token& t : tokens) s += t.type == 'D' ? t.text : shift_reference(t.text, dr, dc);
    return s;
}

void fill_references_down(int row, int col, int last_row) {
    auto tokens = reference_tokens(grid.at(row, col).text);
    // The cell below holds the row step and the cell to the right the column step. A row step of 0
    // becomes 1, so that the references move on at all. The loop overwrites the cell below, so it
    // has to be read here.
    long dr = to_int(grid.at(row + 1, col).text);
    if (dr == 0) dr = 1;
    long dc = to_int(grid.at(row, col + 1).text);
    // Every cell is worked out from the original tokens with k times the step, not from its
    // neighbour. A1 with a row step of 2 gives A3, then A5.
    for (int r = row + 1, k = 1; r <= last_row; ++r, ++k) grid.at(r, col).text = shifted_text(tokens, dr * k, dc * k);
}

void fill_references_across(int row, int col, int last_col) {
    auto tokens = reference_tokens(grid.at(row, col).text);
    // The steps change roles compared with filling down: the column step falls back to 1, while
    // the row step may stay 0.
    long dc = to_int(grid.at(row, col + 1).text);
    if (dc == 0) dc = 1;
    long dr = to_int(grid.at(row + 1, col).text);
    for (int c = col + 1, k = 1; c <= last_col; ++c, ++k) grid.at(row, c).text = shifted_text(tokens, dr * k, dc * k);
}

// Text that is_address does not accept as an address comes back unchanged. B3 with dr 2 and dc 1
// becomes C5. The case of the first letter decides the case of the whole column name.
std::string shift_reference(const std::string& address, long dr, long dc) {
    if (is_address(address) <= 1) return address;
    bool upper = std::isupper((unsigned char)address[0]);
    // address_letters and address_digits are shared and belong to the is_address call above;
    // another such call in between would replace them.
    long col = col_from_letters(address_letters) + dc;
    long row = to_long(address_digits) + dr;
    return col_letters(col < 0 ? 0 : col, upper ? 'A' : 'a') + std::to_string(row);
}

void fill_numbers(Spreadsheet& sheet) {
    if (!has_selection()) return;
    // Only a single column or a single row of at least two cells is filled. A block or a single
    // cell is left as it is.
    if (sel_left == sel_right && sel_bottom > sel_top) fill_numbers_down(sel_top, sel_left, sel_bottom);
    else if (sel_top == sel_bottom && sel_right > sel_left) fill_numbers_across(sel_top, sel_left, sel_right);
    sheet.redraw();
}

void fill_references(Spreadsheet& sheet) {
    if (!has_selection()) return;
    if (sel_left == sel_right && sel_bottom > sel_top) fill_references_down(sel_top, sel_left, sel_bottom);
    else if (sel_top == sel_bottom && sel_right > sel_left) fill_references_across(sel_top, sel_left, sel_right);
    sheet.redraw();
}

// The source is emptied after the copy, so source and target must differ; callers move by n, which
// is at least 1.
static void move_cell(int r0, int c0, int r1, int c1) {
    grid.at(r1, c1) = grid.at(r0, c0);
    Cells& from = grid.at(r0, c0);
    from.clear_text();
    from.reset();
}

// The editor takes the selection's first cell, so that its text lands in that cell and in no other (the
// edited cell may lie anywhere, e.g. where a selection dragged upwards began).
static void show_in_editor(Spreadsheet& sheet, int row, int col) {
    sheet.edit_row = row;
    sheet.edit_col = col;
    sheet.set_edit_text(grid.at(row, col).text);
}

void add_rows(Spreadsheet& sheet) {
    if (!has_selection()) return;
    used_extent();
    int n = sel_bottom - sel_top + 1;
    // With 10 rows and last_used_row 8 one row is free, so inserting 3 rows adds 2 to the grid.
    int free_rows = grid.rows() - (last_used_row + 1);
    if (free_rows < n) {
        int more = n - free_rows;
        // Tested before anything is moved, so a refused insertion leaves the cells unchanged.
        if (long(grid.rows() + more) * grid.columns() > max_grid_cells) return;  // would pass the sheet's size
        grid.resize_rows(grid.rows() + more);
        sheet.rows(grid.rows());
        trace("resizing spreadsheet by adding %dadditional rows\n", more);
    }
    // Works upwards from the bottom so that no row is overwritten before it has moved. Inserting 2
    // rows at row 2 with last used row 5 moves 5 to 7, 4 to 6, 3 to 5 and 2 to 4.
    for (int r = last_used_row; r >= sel_top; --r)
        for (int c = 0; c <= last_used_col; ++c) move_cell(r, c, r + n, c);
    sheet.clear_editor();
}

void add_columns(Spreadsheet& sheet) {
    if (!has_selection()) return;
    used_extent();
    int n = sel_right - sel_left + 1;
    int free_cols = grid.columns() - (last_used_col + 1);
    if (free_cols >= n) {
        // Goes from right to left for the same reason that add_rows goes from the bottom up.
        for (int c = last_used_col; c >= sel_left; --c)
            for (int r = 0; r <= last_used_row; ++r) move_cell(r, c, r, c + n);
    } else {
        int more = n - free_cols;
        if (long(grid.columns() + more) * grid.rows() > max_grid_cells) return;
        // clip_grid serves as the temporary store here, so whatever it held before is lost.
        clip_grid.reshape(last_used_row + 1, last_used_col + 1);
        for (int r = 0; r <= last_used_row; ++r)
            for (int c = 0; c <= last_used_col; ++c) {
                clip_grid.at(r, c) = grid.at(r, c);
                grid.at(r, c).clear_text();
            }
        // Every cell keeps its row (a plain widening would move cells in the storage); the used area then
        // comes back from the copy, n columns further right from sel_left.
        int old_cols = grid.columns();
        CellGrid wider(grid.rows(), old_cols + more);
        for (int r = 0; r < grid.rows(); ++r)
            for (int c = 0; c < old_cols; ++c) wider.at(r, c < sel_left ? c : c + n) = grid.at(r, c);
        grid = std::move(wider);
        // The table widget keeps its own column count, which has to follow the grid's.
        sheet.cols(grid.columns());
        trace("resizing spreadsheet by adding %dadditional columns\n", more);
        for (int r = 0; r <= last_used_row; ++r)
            for (int c = 0; c <= last_used_col; ++c) grid.at(r, c < sel_left ? c : c + n) = clip_grid.at(r, c);
    }
    sheet.clear_editor();
}

void delete_rows(Spreadsheet& sheet) {
    if (!has_selection()) return;
    used_extent();
    int n = sel_bottom - sel_top + 1;
    // Goes downwards, the reverse of add_rows: each row is read before it becomes a target itself.
    // Deleting rows 2 and 3 copies 4 to 2, then 5 to 3, then 6 to 4.
    for (int r = sel_top; r <= last_used_row; ++r)
        for (int c = 0; c <= last_used_col; ++c) {
            grid.at(r, c) = grid.at(r + n, c);
            // The vacated row loses its text but, unlike in move_cell, is not reset.
            if (r + n < grid.rows()) grid.at(r + n, c).clear_text();
        }
    show_in_editor(sheet, sel_top, sel_left);
}

// Same scheme as delete_rows, working from left to right.
void delete_columns(Spreadsheet& sheet) {
    if (!has_selection()) return;
    used_extent();
    int n = sel_right - sel_left + 1;
    for (int c = sel_left; c <= last_used_col; ++c)
        for (int r = 0; r <= last_used_row; ++r) {
            grid.at(r, c) = grid.at(r, c + n);
            if (c + n < grid.columns()) grid.at(r, c + n).clear_text();
        }
    show_in_editor(sheet, sel_top, sel_left);
}

void clear_all(Spreadsheet& sheet) {
    for (int r = 0; r < sheet.rows(); ++r)
        for (int c = 0; c < sheet.cols(); ++c) {
            Cells& cell = grid.at(r, c);
            cell.clear_text();
            cell.reset();
        }
    // State kept outside the cells has to go too, or it would remain attached to an empty sheet.
    fmtmap.clear();
    if (clear_inserts) clear_inserts();
    input_history.clear();
    sheet.default_zoom();
    sheet.clear_editor();
    sheet_names.at(selected_sheet) = "Sheet " + std::to_string(selected_sheet);
}

void set_selection_precision(Spreadsheet& sheet, double value) {
    // The fraction is cut off, so 3.9 gives 3. Limiting to 0 to 62 has to happen while p is still
    // an int: narrowed to uint8_t first, -1 would turn into 255 and end up as 62.
    int p = int(value);
    if (p < 0) p = 0;
    if (p > 62) p = 62;
    set_sel_precision(uint8_t(p));
    sheet.redraw();
}
