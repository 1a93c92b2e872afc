// Commands over the table's selection, the used extent, row and column insertion and deletion, and
// CLEAR ALL. Each selected cell is visited row by row, left to right; with no selection nothing changes.
#pragma once

#include <cstdint>
#include <string>

class Spreadsheet;

extern int last_used_row;
extern int last_used_col;

bool has_selection();

void set_sel_font(uint8_t font);
void set_sel_size(uint8_t size);
void set_sel_align(uint8_t align);
void set_sel_text_colour(uint8_t colour);
void set_sel_background(uint8_t colour);
void set_sel_precision(uint8_t precision);

void toggle_sel_zeros();
void toggle_sel_plus();
void toggle_sel_negative_colour();
void toggle_sel_grouping();
void toggle_sel_currency();
void toggle_sel_format();
void toggle_sel_evaluation();
void toggle_sel_significant();

void set_sel_lock();
void clear_sel_lock();
void set_sel_hide();
void clear_sel_hide();
void set_sel_nodraw();
void clear_sel_nodraw();

void used_extent();
void auto_width(Spreadsheet& sheet, int column);
void auto_height(Spreadsheet& sheet, int row);

// Fill series over a one-column or one-row selection of at least two cells: numbers (step from the first
// two cells) or references (every address of the first cell's formula shifted).
void fill_numbers(Spreadsheet& sheet);
void fill_references(Spreadsheet& sheet);
void fill_numbers_down(int row, int col, int last_row);
void fill_numbers_across(int row, int col, int last_col);
void fill_references_down(int row, int col, int last_row);
void fill_references_across(int row, int col, int last_col);
std::string shift_reference(const std::string& address, long rows, long columns);

void add_rows(Spreadsheet& sheet);
void add_columns(Spreadsheet& sheet);
void delete_rows(Spreadsheet& sheet);
void delete_columns(Spreadsheet& sheet);
void clear_all(Spreadsheet& sheet);

// The precision counter's value for every selected cell.
void set_selection_precision(Spreadsheet& sheet, double value);
