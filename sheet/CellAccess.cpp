/*
 * Turns positions given as numbers, letters or addresses into 0-based ones and applies a small
 * write or read to the cells found there. The lookups yield a Pos, the with_ helpers run a
 * callback on a cell, block, column or row, and the public setters supply that callback. Cells
 * come from the global grid; the Spreadsheet argument serves for the sheet's size, column widths
 * and row heights. Numbers are stored as text: number writers format the value first, and number
 * readers parse the text again on each call.
 */
#include "sheet/CellAccess.h"

#include "sheet/Cells.h"
#include "sheet/Formats.h"
#include "sheet/Spreadsheet.h"

#include <cstdio>
#include <cstdlib>

namespace {

// A 0-based position inside the grid, or none for a position below it.
struct Pos {
    // The -1 defaults make an empty Pos{} mean "none", so a failed lookup can return {} and fail
    // ok().
    long row = -1, col = -1;
    bool ok() const { return row >= 0 && col >= 0; }
};

Pos by_numbers(long row, long col) { return row >= 1 && col >= 1 ? Pos{row - 1, col - 1} : Pos{}; }

// The column comes back clamped to 0 .. grid.columns(), so only the row and an empty text need a
// test here. Row 12 with "ab" gives {11, 27}.
Pos by_letters(long row, const std::string& letters) {
    if (row < 1 || letters.empty()) return {};
    return {row - 1, col_from_letters(letters)};
}

// "a0" splits well but gives row 0, which by_letters turns into none.
Pos by_address(const std::string& address) {
    if (!split_address(address)) return {};
    // split_address leaves its parts in two globals that the next successful split overwrites, so
    // they are used up here, before another address is parsed. That lets with_block look up two
    // addresses in a row.
    return by_letters(to_long(address_digits), address_letters);
}

// True means the position was valid, not that it lay inside the grid: grid.at takes a row or
// column past the end as the last one.
template <typename F>
bool with_cell(Pos p, F f) {
    if (!p.ok()) return false;
    f(grid.at(p.row, p.col));
    return true;
}

// Both corners are included and must come as top left, then bottom right. With "c3" to "b2" the
// loops run zero times and the result is still true; false is kept for a corner that gives no
// position.
template <typename F>
bool with_block(const std::string& from, const std::string& to, F f) {
    Pos a = by_address(from), b = by_address(to);
    if (!a.ok() || !b.ok()) return false;
    // The ends are not cut to the grid, so f may meet a cell more than once. With 50 columns, "zz"
    // becomes 50 and the last column is visited for c = 49 and again for c = 50. A callback must
    // therefore be repeatable, as storing a fixed value or setting a bit is.
    for (long r = a.row; r <= b.row; ++r)
        for (long c = a.col; c <= b.col; ++c) f(grid.at(r, c));
    return true;
}

// Runs f on the column in each of the sheet's rows. Letters past the last column reach the last
// column through grid.at.
template <typename F>
void with_column(Spreadsheet& s, const std::string& letters, F f) {
    if (letters.empty()) return;
    long c = col_from_letters(letters);
    for (int r = 0; r < s.rows(); ++r) f(grid.at(r, c));
}

template <typename F>
void with_row(Spreadsheet& s, const std::string& row, F f) {
    // A text without a leading number reads as 0, so r becomes -1 and the call does nothing. A
    // number past the last row works on the last row.
    long r = to_long(row) - 1;
    if (r < 0) return;
    for (int c = 0; c < s.cols(); ++c) f(grid.at(r, c));
}

// Fixed notation with 18 decimals, trailing zeros included: 2.5 becomes "2.500000000000000000".
// The largest finite double needs 309 digits before the point, so sign, point, decimals and end
// mark still fit in the buffer.
std::string double_text(double v) {
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.*f", 18, v);
    return buf;
}

const std::string& text_at(Pos p) {
    // Static, because the function returns a reference and a local string would be gone by the
    // time the caller reads it.
    static const std::string empty;
    return p.ok() ? grid.at(p.row, p.col).text : empty;
}

}  // namespace

// Only the text changes; font, colour, precision and flags of the cell stay as they were. The int
// and double writers all end in one of the three set_cell_text overloads.
bool set_cell_text(Spreadsheet&, int row, int col, const std::string& t) {
    return with_cell(by_numbers(row, col), [&](Cells& c) { c.text = t; });
}
bool set_cell_text(Spreadsheet&, int row, const std::string& letters, const std::string& t) {
    return with_cell(by_letters(row, letters), [&](Cells& c) { c.text = t; });
}
bool set_cell_text(Spreadsheet&, const std::string& address, const std::string& t) {
    return with_cell(by_address(address), [&](Cells& c) { c.text = t; });
}
bool set_block_text(Spreadsheet&, const std::string& from, const std::string& to, const std::string& t) {
    return with_block(from, to, [&](Cells& c) { c.text = t; });
}
bool set_cell_int(Spreadsheet& s, int row, int col, long v) { return set_cell_text(s, row, col, int_text(v)); }
bool set_cell_int(Spreadsheet& s, long row, long col, long v) {
    // The position is narrowed before the lookup, so row and col must fit in an int.
    return set_cell_text(s, int(row), int(col), int_text(v));
}
bool set_cell_int(Spreadsheet& s, const std::string& address, long v) { return set_cell_text(s, address, int_text(v)); }
bool set_cell_double(Spreadsheet& s, int row, int col, double v) { return set_cell_text(s, row, col, double_text(v)); }
bool set_cell_double(Spreadsheet& s, int row, const std::string& letters, double v) {
    return set_cell_text(s, row, letters, double_text(v));
}
bool set_cell_double(Spreadsheet& s, const std::string& address, double v) {
    return set_cell_text(s, address, double_text(v));
}

bool set_cell_textcolour(Spreadsheet&, int row, const std::string& letters, int v) {
    // The cast keeps the low 8 bits, here and in the other setting writers: 300 would be stored as
    // 44.
    return with_cell(by_letters(row, letters), [&](Cells& c) { c.text_colour = uint8_t(v); });
}
bool set_cell_textcolour(Spreadsheet&, const std::string& address, int v) {
    return with_cell(by_address(address), [&](Cells& c) { c.text_colour = uint8_t(v); });
}
bool set_block_textcolour(Spreadsheet&, const std::string& from, const std::string& to, int v) {
    return with_block(from, to, [&](Cells& c) { c.text_colour = uint8_t(v); });
}
bool set_cell_fontsize(Spreadsheet&, const std::string& address, int v) {
    return with_cell(by_address(address), [&](Cells& c) { c.size = uint8_t(v); });
}
bool set_cell_font(Spreadsheet&, int row, const std::string& letters, int v) {
    return with_cell(by_letters(row, letters), [&](Cells& c) { c.font = uint8_t(v); });
}
bool set_cell_font_and_size(Spreadsheet&, const std::string& address, int font, int size) {
    return with_cell(by_address(address), [&](Cells& c) {
        c.font = uint8_t(font);
        c.size = uint8_t(size);
    });
}
bool set_block_font(Spreadsheet&, const std::string& from, const std::string& to, int v) {
    return with_block(from, to, [&](Cells& c) { c.font = uint8_t(v); });
}
bool set_cell_align(Spreadsheet&, int row, const std::string& letters, int v) {
    return with_cell(by_letters(row, letters), [&](Cells& c) { c.align = uint8_t(v); });
}
bool set_cell_align(Spreadsheet&, const std::string& address, int v) {
    return with_cell(by_address(address), [&](Cells& c) { c.align = uint8_t(v); });
}
bool set_block_align(Spreadsheet&, const std::string& from, const std::string& to, int v) {
    return with_block(from, to, [&](Cells& c) { c.align = uint8_t(v); });
}
bool set_cell_precision(Spreadsheet&, const std::string& address, int v) {
    return with_cell(by_address(address), [&](Cells& c) { c.precision = uint8_t(v); });
}
bool set_block_precision(Spreadsheet&, const std::string& from, const std::string& to, int v) {
    return with_block(from, to, [&](Cells& c) { c.precision = uint8_t(v); });
}
bool lock_cell(Spreadsheet&, const std::string& address) {
    // Sets one bit of flagsB and leaves the others, so a hidden cell that gets locked stays
    // hidden.
    return with_cell(by_address(address), [](Cells& c) { c.set_bitB(FB_LOCKED); });
}
bool lock_block(Spreadsheet&, const std::string& from, const std::string& to) {
    return with_block(from, to, [](Cells& c) { c.set_bitB(FB_LOCKED); });
}
bool hide_cell(Spreadsheet&, const std::string& address) {
    return with_cell(by_address(address), [](Cells& c) { c.set_bitB(FB_HIDDEN); });
}

void set_column_widths(Spreadsheet& s, const std::string& first, const std::string& last, int width) {
    if (first.empty() || last.empty()) return;
    int a = col_from_letters(first), b = col_from_letters(last);
    // Both ends are included, and a first column right of the last changes nothing. The test
    // against s.cols() ends the loop at the sheet's edge, so letters beyond it are not turned into
    // the last column as cell writes are.
    for (int c = a; c <= b && c < s.cols(); ++c) s.col_width(c, width);
}
void set_column_width(Spreadsheet& s, const std::string& letters, int width) {
    set_column_widths(s, letters, letters, width);
}
void set_row_height(Spreadsheet& s, const std::string& row, int height) {
    long r = to_long(row) - 1;
    // A row past the sheet is ignored here, while with_row would fall back to the last row.
    if (r >= 0 && r < s.rows()) s.row_height(int(r), height);
}
void set_column_font(Spreadsheet& s, const std::string& l, int v) {
    with_column(s, l, [&](Cells& c) { c.font = uint8_t(v); });
}
void set_row_font(Spreadsheet& s, const std::string& row, int v) {
    with_row(s, row, [&](Cells& c) { c.font = uint8_t(v); });
}
void set_column_align(Spreadsheet& s, const std::string& l, int v) {
    with_column(s, l, [&](Cells& c) { c.align = uint8_t(v); });
}
void set_column_precision(Spreadsheet& s, const std::string& l, int v) {
    with_column(s, l, [&](Cells& c) { c.precision = uint8_t(v); });
}
void lock_column(Spreadsheet& s, const std::string& l) {
    with_column(s, l, [](Cells& c) { c.set_bitB(FB_LOCKED); });
}
void lock_row(Spreadsheet& s, const std::string& row) {
    with_row(s, row, [](Cells& c) { c.set_bitB(FB_LOCKED); });
}
void clear_column_number_format(Spreadsheet& s, const std::string& l) {
    // Only the flag in each cell is cleared; entries in fmtmap stay.
    with_column(s, l, [](Cells& c) { c.clear_bitA(FA_FORMAT); });
}

bool set_cell_cformat(Spreadsheet& s, const std::string& address, const std::string& format) {
    Pos p = by_address(address);
    if (!p.ok()) return false;
    grid.at(p.row, p.col).clear_bitA(FA_FORMAT);
    // The key is rebuilt from the position instead of taken from the address as typed, so "B02"
    // and "b2" share the entry "b2".
    fmtmap[CellKey(address_text(s, p.row, p.col))] = format;
    return true;
}
// Unlike the address form, this one leaves FA_FORMAT of the cell untouched and only records the
// format.
void set_cell_cformat(Spreadsheet& s, int row0, int col0, const std::string& format) {
    if (row0 < 0 || col0 < 0) return;
    fmtmap[CellKey(address_text(s, row0, col0))] = format;
}

std::string get_cell_text(Spreadsheet&, int row, int col) { return text_at(by_numbers(row, col)); }
std::string get_cell_text(Spreadsheet&, const std::string& address) { return text_at(by_address(address)); }
// atof reads a number at the start of the text and gives 0 if there is none, so an empty cell, a
// word and a formula such as "=2+3" all read as 0.
double get_cell_double(Spreadsheet&, int row, int col) { return std::atof(text_at(by_numbers(row, col)).c_str()); }
double get_cell_double(Spreadsheet&, int row, const std::string& letters) {
    return std::atof(text_at(by_letters(row, letters)).c_str());
}
double get_cell_double(Spreadsheet&, const std::string& address) {
    return std::atof(text_at(by_address(address)).c_str());
}
// Reading stops at the first character that is not a digit, so a cell holding
// "2.500000000000000000" gives 2.
long get_cell_int(Spreadsheet&, int row, int col) { return to_long(text_at(by_numbers(row, col))); }
long get_cell_int(Spreadsheet&, const std::string& address) { return to_long(text_at(by_address(address))); }

// Forwards to the two-argument address_text of the cell code; the sheet plays no part in the
// result.
std::string address_text(Spreadsheet&, long row, long col) { return address_text(row, col); }
