// The calculators that live inside a sheet: the home loan and the single-pipe gas flow.
#pragma once

#include <string>

class Spreadsheet;

void homeloan(Spreadsheet& s);

// Sets the dispatcher's calculator hook (codes 800, 801, 810, 811).
void install_calculators();

// The single-pipe gas-flow calculator: the form on a cold start, then the solve for the clicked row.
void pipeflow_run(Spreadsheet& s);
void pipeflow_form(Spreadsheet& s);
void pipeflow_solve(Spreadsheet& s);

// The pipe-network solver's forms: the gas property table, the run controls and the pipe table, and the
// loading of pipe rows into the gas working values.
extern int pipe_first_row;  // 1-based row of the pipe table's first data row
extern int pipe_first_col;  // 1-based column of the "ident" column
void setup_Gas(Spreadsheet& s);
void setup_Pipe(Spreadsheet& s);
void load_pipe_row(Spreadsheet& s, int row);
void fill_pipe_table(Spreadsheet& s, int sections);
void pipenetwork_run(Spreadsheet& s);
// Brings sheet 1, where the network's forms belong, into the grid; when it holds other data, asks before
// the forms may be written over it. False when the user keeps the sheet.
bool take_network_sheet(Spreadsheet& s);

// The run array: one row per segment of the pipe table, below it in columns A to N.
extern int sections;
extern int segments;
extern int runarray_row;  // 1-based first segment row
std::string segment_key(const std::string& ident);
int count_sections(Spreadsheet& s);
int count_segments(Spreadsheet& s);
void place_runarray_titles(Spreadsheet& s);
int find_segments(Spreadsheet& s);
int analyse_runarray(Spreadsheet& s, int first_row);
// 0 when segments take their gas from each other in a circle (said in a message): no order exists.
int order_segments(Spreadsheet& s);
int find_ID_row(Spreadsheet& s, const std::string& text);
int find_which_segment(Spreadsheet& s, int row);
void print_runarray(Spreadsheet& s, int n);
