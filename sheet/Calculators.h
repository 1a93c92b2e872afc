// The calculators that live inside a sheet: the home loan and the single-pipe gas flow.
#pragma once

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
