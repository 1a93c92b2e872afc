// The sheet texts: every sheet not in the grid lives as a line-oriented text, fields ended by the grave
// accent. put_sheet writes the grid into a slot's text, get_sheet rebuilds the grid from one.
#pragma once

#include <string>
#include <vector>

class Spreadsheet;

constexpr char sheet_sep = '`';
extern const char empty_sheet_text[];  // "0--------valid tvk\n"

// 1: cells stored row by row; 0: column by column. The last sheet read decides how the next one is written.
extern int save_in_rows;
// The area the last put_sheet found in use: the next get_sheet clears it.
extern int active_rows;
extern int active_cols;
// Settings carried by sheet texts that the display does not use.
extern char decimal_point;
extern char grouping_char;

// Fields of a line: each separator ends one; the text after the last separator counts only when not empty.
int split_line(const std::string& line, char sep);
extern std::vector<std::string> split_tokens;
// Field n (1-based) of the last split; an absent field reads as the empty text.
const std::string& nth_token(int n);

// Number of the separator characters in a line.
int count_sep(const std::string& line, char sep = sheet_sep);

// 1 when the grid was written in full, 0 when it was empty.
int put_sheet_text(Spreadsheet& s, int slot);
// -1 when the text was read to its end (or was an empty sheet), else the index of the message shown.
int get_sheet_text(Spreadsheet& s, int slot);
extern const char* const sheet_messages[15];

// Sets the put_sheet and get_sheet hooks of the dispatcher.
void install_sheet_texts();
