// Workbook files (every sheet slot in one text file, gzip-compressed ones unpacked by gunzip into memory) and the CSV
// copy of the sheet in the grid.
#pragma once

#include <functional>
#include <string>

class Spreadsheet;

// 1: save quietly; 0: report the saved name and size on standard output.
extern int quiet_save;

// Writes bytes to a temporary file beside path and renames it over path; false (and the old file intact)
// on any failure.
bool write_file_replacing(const std::string& path, const std::string& bytes);

// 1 when saved with the quiet flag set, 0 otherwise or when the file could not be written.
int save_workbook(Spreadsheet& s);
// Remembers the sheets as they are now as the saved state (at start-up; loads and saves do it themselves).
void mark_workbook_saved(Spreadsheet& s);
// Whether the sheets (a pending edit included, which is stored first) differ from the last load or save.
bool workbook_changed(Spreadsheet& s);
// slot < 0: every sheet of the file; otherwise the file's first sheet into the selected slot.
void load_workbook_file(Spreadsheet& s, int slot);
bool choose_workbook_file();
void open_workbook(Spreadsheet& s, int slot);
void save_workbook_as(Spreadsheet& s);
void print_csv(Spreadsheet& s);
long report_file_size(const std::string& name);
// The largest workbook file read, packed or plain; a larger one is refused with a message.
constexpr long max_workbook_bytes = 64L << 20;
// run_gunzip's status when the unpacked text would pass the limit.
constexpr int kTooLarge = -2;
// Runs "gunzip -c -- name" (no shell) and gathers the unpacked text, stopping gunzip once the text would pass
// limit bytes; gunzip's exit status, kTooLarge, or -1 when it could not run. The compressed file is left as it is.
int run_gunzip(const std::string& name, std::string& text, long limit);
// Called when the current file name was loaded or saved (the program puts it in the window title).
extern std::function<void()> file_name_shown;

// The File-menu codes (20 to 50, 152, 153).
void workbook_command(Spreadsheet& s, int code);
// What Quit does after saving (the program ends; tests put their own).
extern void (*quit_program)();

// Sets the file_command and load_workbook hooks of the dispatcher.
void install_workbooks();
