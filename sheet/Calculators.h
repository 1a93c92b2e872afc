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
