// The pressure run of the pipe network: every segment of the run array computed row by row with the gas-flow
// equations, the flows of pressure-defined segments, loops, ring mains and free connections found by root
// finding, and whole passes repeated until the run check finds the network consistent.
#pragma once

#include <functional>
#include <optional>
#include <string>

class Spreadsheet;

// A pressure difference in kPa as a function of a flow.
using Residual = std::function<double(double)>;

// Iterations of the last zbrent that found its bracket.
extern int iteration_count;

// Widens [x1, x2] (each end kept inside [lo, hi]) until f changes sign across it: 1 when it does within 50
// widenings, else 0.
int zbrac(const Residual& f, double& x1, double& x2, double lo, double hi);
// Brent's method on a bracketing [x1, x2]: the root, or nothing when [x1, x2] brackets no sign change, when
// f has no value, or when 100 iterations do not settle.
std::optional<double> zbrent(const Residual& f, double x1, double x2, double tol);

// Passes of the last pressure run (51 when a failure stopped it).
extern int runs;
// Why the last pressure run stopped early; empty when it did not.
extern std::string run_stop_reason;
void mainpressrun(Spreadsheet& s);
// 1 when every segment starts at the pressure of its source, has continuous pressures and balanced flows.
int check_run(Spreadsheet& s);
