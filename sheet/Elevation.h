// The elevation profile of the pipe network: for each segment of the run array the elevations at its
// inlet, its measured points and its end, the rows between interpolated by pipe length, written into
// "el calc" (S) with the rise to the next row in "deltah" (T).
#pragma once

class Spreadsheet;

// Fills S and T of every segment's rows; always 1.
int elevation_profile(Spreadsheet& s);
// Loads the pipe rows from Start to End of run-array segment i (0-based) into the working values.
void load_segment_rows(Spreadsheet& s, int i);
