// Process-wide settings of the spreadsheet and its running trace on standard output.
#pragma once

#include "sheet/ClampedArray.h"

#include <cstdio>
#include <string>

extern int sheet_count;
extern int row_count;
extern int col_count;
extern int window_w;
extern int window_h;
extern int current_function;
extern int cold_start;
extern int selected_sheet;
extern int grid_sheet;
extern std::string file_name;
extern std::string csv_name;
extern std::string user_function_label;
extern std::string example_workbook;

// The texts and names of the workbook's sheets (the sheet in the grid is held in the grid itself).
extern ClampedArray<std::string> sheet_texts;
extern ClampedArray<std::string> sheet_names;

// What the command line asked for.
struct Options {
    bool usage = false;     // no argument at all: show the usage text
    bool defaults = false;  // "-d" stopped the reading
    int start_program = 0;  // 1 pipe flow, 2 pipe network, 3 pipe-network example
};
// Reads the option pairs into the settings above; sheet_count is clamped to 1..16 and rows × columns to
// max_grid_cells.
Options read_options(int argc, const char* const* argv);
extern const char usage_text[];

// The trace: every diagnostic line goes here (standard output unless a test or a benchmark moves it).
extern FILE* trace_out;
void trace(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void ansi_colour(int attribute, int foreground, int background);
