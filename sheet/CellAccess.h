// Reading and writing cells by position, as the calculators do: rows and columns 1-based, by numbers, by
// row and column letters, by an address ("b12") or a block of two addresses. Address forms return false
// and change nothing for a text that is not an address; a position below the grid (row or column 0) is
// ignored by writers and reads as empty.
#pragma once

#include <string>

// The functions below take the sheet by reference only, so this declaration is enough and the full
// class need not be included.
class Spreadsheet;

// The text is stored as given: "=2+3" stays that text and is not worked out by the call. A true
// result can also mean that a position beyond the grid was written to its last row or column.
bool set_cell_text(Spreadsheet& s, int row, int col, const std::string& text);
bool set_cell_text(Spreadsheet& s, int row, const std::string& letters, const std::string& text);
bool set_cell_text(Spreadsheet& s, const std::string& address, const std::string& text);
// Give the top left corner first. Corners in the other order are still accepted with true, but no
// cell is written.
bool set_block_text(Spreadsheet& s, const std::string& from, const std::string& to, const std::string& text);
bool set_cell_int(Spreadsheet& s, int row, int col, long value);
// For positions held in long; with plain int arguments the overload above is the exact match.
bool set_cell_int(Spreadsheet& s, long row, long col, long value);
bool set_cell_int(Spreadsheet& s, const std::string& address, long value);
// Stored with 18 decimals whatever the cell's precision setting, which this call neither reads nor
// changes.
bool set_cell_double(Spreadsheet& s, int row, int col, double value);
bool set_cell_double(Spreadsheet& s, int row, const std::string& letters, double value);
bool set_cell_double(Spreadsheet& s, const std::string& address, double value);

// Colour, font, size, alignment and decimals are each kept in one byte, so values should lie in 0
// .. 255.
bool set_cell_textcolour(Spreadsheet& s, int row, const std::string& letters, int colour);
bool set_cell_textcolour(Spreadsheet& s, const std::string& address, int colour);
bool set_block_textcolour(Spreadsheet& s, const std::string& from, const std::string& to, int colour);
bool set_cell_fontsize(Spreadsheet& s, const std::string& address, int size);
bool set_cell_font(Spreadsheet& s, int row, const std::string& letters, int font);
bool set_cell_font_and_size(Spreadsheet& s, const std::string& address, int font, int size);
bool set_block_font(Spreadsheet& s, const std::string& from, const std::string& to, int font);
bool set_cell_align(Spreadsheet& s, int row, const std::string& letters, int align);
bool set_cell_align(Spreadsheet& s, const std::string& address, int align);
bool set_block_align(Spreadsheet& s, const std::string& from, const std::string& to, int align);
bool set_cell_precision(Spreadsheet& s, const std::string& address, int decimals);
bool set_block_precision(Spreadsheet& s, const std::string& from, const std::string& to, int decimals);
bool lock_cell(Spreadsheet& s, const std::string& address);
bool lock_block(Spreadsheet& s, const std::string& from, const std::string& to);
bool hide_cell(Spreadsheet& s, const std::string& address);

// The functions of this group return nothing, so a caller cannot learn that a column or row was
// ignored.
void set_column_widths(Spreadsheet& s, const std::string& first, const std::string& last, int width);
void set_column_width(Spreadsheet& s, const std::string& letters, int width);
// The row is a text holding the 1-based number: "2" sets the sheet's row with index 1.
void set_row_height(Spreadsheet& s, const std::string& row, int height);
void set_column_font(Spreadsheet& s, const std::string& letters, int font);
void set_row_font(Spreadsheet& s, const std::string& row, int font);
void set_column_align(Spreadsheet& s, const std::string& letters, int align);
void set_column_precision(Spreadsheet& s, const std::string& letters, int decimals);
void lock_column(Spreadsheet& s, const std::string& letters);
void lock_row(Spreadsheet& s, const std::string& row);
void clear_column_number_format(Spreadsheet& s, const std::string& letters);

// Replaces a format already recorded for the cell and clears the cell's FA_FORMAT flag.
bool set_cell_cformat(Spreadsheet& s, const std::string& address, const std::string& format);
void set_cell_cformat(Spreadsheet& s, int row0, int col0, const std::string& format);  // 0-based

// Returns a copy, which later writes do not alter. An empty result does not tell an empty cell
// from a position that was refused.
std::string get_cell_text(Spreadsheet& s, int row, int col);
std::string get_cell_text(Spreadsheet& s, const std::string& address);
double get_cell_double(Spreadsheet& s, int row, int col);
double get_cell_double(Spreadsheet& s, int row, const std::string& letters);
double get_cell_double(Spreadsheet& s, const std::string& address);
// Gives the whole number at the start of the text, held within long; a text without one gives 0.
long get_cell_int(Spreadsheet& s, int row, int col);
long get_cell_int(Spreadsheet& s, const std::string& address);

// Here row and col count from 0, unlike most functions above: 11 and 27 give "ab12".
std::string address_text(Spreadsheet& s, long row, long col);
