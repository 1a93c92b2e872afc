#include "sheet/Settings.h"

#include "sheet/Cells.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>

int sheet_count = 5;
int row_count = 100;
int col_count = 50;
int window_w = 1200;
int window_h = 680;
int current_function = 1;
int cold_start = 1;
int selected_sheet = 0;
int grid_sheet = 0;
std::string file_name = "default.tvk";
std::string csv_name = "export.csv";
std::string user_function_label = "12345678";
std::string example_workbook = "data/example.tvk.gz";

ClampedArray<std::string> sheet_texts(1);
ClampedArray<std::string> sheet_names(1);

FILE* trace_out = stdout;

const char usage_text[] =
    "usage:  tavrek  -<switches> number (nn) or string ss\n"
    "\t-d    :  accept all defaults\n"
    "\t-S nn :  number of sheets (1 to 16)    -    [5]\n"
    "\t-r nn :  number of rows                -  [100]\n"
    "\t-c nn :  number of cols                -   [50]\n"
    "\t-W nn :  window width                  - [1200]\n"
    "\t-H nn :  window height                 -  [680]\n"
    "\t-p nn :\t start program nn              -    [0]\n"
    "\twhere    1 : pipeflow\n"
    "\t         2 : pipenetwork\n"
    " \t         3 : pipenetwork example\n"
    "\t\n"
    "\n"
    "                            Press enter to continue....\t";

void trace(const char* fmt, ...) {
    if (!trace_out) return;
    va_list ap;
    va_start(ap, fmt);
    std::vfprintf(trace_out, fmt, ap);
    va_end(ap);
}

void ansi_colour(int attribute, int foreground, int background) {
    trace("%c[%d;%d;%dm", 27, attribute, 30 + foreground, 40 + background);
}

Options read_options(int argc, const char* const* argv) {
    Options o;
    if (argc <= 1) o.usage = true;
    // Pairs of an option word and a number; only the word's second character is looked at.
    for (int i = 1; i + 1 < argc; i += 2) {
        const char* word = argv[i];
        char letter = std::strlen(word) > 1 ? word[1] : '\0';
        if (letter == 'd') {
            o.defaults = true;
            trace("using defaults\n");
            break;
        }
        int n = std::atoi(argv[i + 1]);
        // "-p nn" selects the start program; the other letters set their sizes.
        if (letter == 'p') o.start_program = n;
        if (n <= 0) continue;
        switch (letter) {
            case 'S': sheet_count = n; break;
            case 'r': row_count = n; break;
            case 'c': col_count = n; break;
            case 'W': window_w = n; break;
            case 'H': window_h = n; break;
            default: break;
        }
    }
    if (sheet_count < 1) sheet_count = 1;
    if (sheet_count > 16) sheet_count = 16;
    // A grid beyond the size the row and column commands allow would not fit in memory (or overflow the
    // cell count): keep the columns and fit the rows.
    if (col_count > max_grid_cells) col_count = int(max_grid_cells);
    if (long(row_count) * col_count > max_grid_cells) row_count = int(max_grid_cells / col_count);
    return o;
}
