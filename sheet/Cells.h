// One cell of the sheet, the grid of cells, column letters and cell addresses.
#pragma once

#include "sheet/ClampedArray.h"

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

// flagsA: how numbers are shown.
enum : unsigned {
    FA_SHOW_ZEROS = 0,
    FA_PLUS = 1,
    FA_RED_NEGATIVE = 2,
    FA_GROUPING = 3,
    FA_CURRENCY = 4,
    FA_FORMAT = 5,
    FA_EVALUATE = 6,
    FA_SIGNIFICANT = 7,
};
// flagsB: protection and state.
enum : unsigned {
    FB_LOCKED = 0,
    FB_HIDDEN = 1,
    FB_NEGATIVE = 2,
    FB_ANCHOR = 4,
    FB_NODRAW = 5,
};

struct Cells {
    std::string text;
    uint8_t align = 8;
    uint8_t font = 0;
    uint8_t size = 12;
    uint8_t text_colour = 136;
    uint8_t flagsA = default_flagsA;
    uint8_t flagsB = 0;
    uint8_t background = 255;
    uint8_t precision = 2;

    static constexpr uint8_t default_flagsA = (1 << 0) | (1 << 2) | (1 << 3) | (1 << 5) | (1 << 6);

    void set_text(std::string t) { text = std::move(t); }
    const std::string& get_text() const { return text; }
    void clear_text() { text.clear(); }
    // All settings back to their defaults; the text stays.
    void reset();
    bool blank() const { return text.empty() || text == " "; }
    bool is_formula() const { return !text.empty() && text[0] == '='; }

    // The eight setting bytes by index, in the order align, font, size, text colour, flagsA, flagsB,
    // background, precision (the sheet file stores them that way).
    uint8_t byte(int i) const;
    void set_byte(int i, uint8_t v);

    bool bitA(unsigned b) const { return (flagsA >> b) & 1; }
    bool bitB(unsigned b) const { return (flagsB >> b) & 1; }
    void set_bitA(unsigned b) { flagsA |= uint8_t(1u << b); }
    void clear_bitA(unsigned b) { flagsA &= uint8_t(~(1u << b)); }
    void set_bitB(unsigned b) { flagsB |= uint8_t(1u << b); }
    void clear_bitB(unsigned b) { flagsB &= uint8_t(~(1u << b)); }
};

using CellGrid = ClampedMatrix<Cells>;

extern CellGrid grid;       // the sheet now in the window
extern CellGrid clip_grid;  // Cut/Copy clipboard, also scratch space for adding columns

// The largest number of cells the grid may hold: the row and column commands and the start-up keep to it.
constexpr long max_grid_cells = 1000000;

// Letters of a column (bijective base 26 of index + 1): base 'A' for what the user sees, 'a' for keys.
std::string col_letters(long index, char base = 'A');
// Letters (either case, one to three) back to a column, clamped to 0 .. grid.columns().
int col_from_letters(std::string_view letters);

// Letters followed by digits ("b12", "AB7"): returns the text's length and fills address_letters and
// address_digits; anything else returns 0 and leaves them as they were.
extern std::string address_letters;
extern std::string address_digits;
int split_address(std::string_view text);
int is_address(std::string_view text);

// Decimal number at the start of a text, as atoi reads it, but held within int (no overflow).
int to_int(std::string_view text);
long to_long(std::string_view text);

// The cell key of a position: lower-case column letters and the 1-based row ("b12").
std::string address_text(long row, long col);
